#include "console/host/data_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace console::host {
namespace {

// The environment variable for the length of a test, put back afterwards.
class DataDirectoryVariable {
 public:
  DataDirectoryVariable() {
    if (const char* value = std::getenv("SEPTET_DATA_DIR")) saved_ = value;
  }
  ~DataDirectoryVariable() {
    if (saved_) {
      setenv("SEPTET_DATA_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("SEPTET_DATA_DIR");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(DataLocation, TheBuildTreeFindsItsOwnDataAndTheVariableReplacesIt) {
  DataDirectoryVariable keep;
  unsetenv("SEPTET_DATA_DIR");
  // This test runs from the build tree.
  EXPECT_EQ(data_directories(), std::vector<std::filesystem::path>{SEPTET_BUILD_DATA_DIR});
  setenv("SEPTET_DATA_DIR", "/nowhere/septet", 1);
  EXPECT_EQ(data_directories(), std::vector<std::filesystem::path>{"/nowhere/septet"});
  setenv("SEPTET_DATA_DIR", "", 1);  // empty counts as unset
  EXPECT_EQ(data_directories(), std::vector<std::filesystem::path>{SEPTET_BUILD_DATA_DIR});
}

}  // namespace
}  // namespace console::host
