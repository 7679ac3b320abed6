// A fresh directory under the system's temporary one for a test, removed with its
// contents when the object goes: tests never write into the tree or the current
// directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace septet::testing {

class TemporaryDirectory {
 public:
  // `prefix` names the directory's owner: /tmp/septet-comets-XXXXXX.
  explicit TemporaryDirectory(std::string_view prefix = "septet") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  std::filesystem::path path;
};

}  // namespace septet::testing
