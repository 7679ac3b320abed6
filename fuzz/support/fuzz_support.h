// What the fuzz targets share: reporting a fault, drawing awkward numbers from the input,
// a file system held in memory, and a scratch directory of the process's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/files.h"

namespace septet::fuzz {

// Ends the run as a crash that names the fault. The message also goes out as the
// sanitizer's summary line, which libFuzzer keeps when it discards the targets' own
// standard error (-close_fd_mask, as fuzz/run.sh runs them).
[[noreturn]] void fault(const std::string& message);

// A coordinate or other single-precision value: mostly the awkward ones (not a number,
// the infinities, the largest values, values just past the integer limits, negative
// zero, denormals, halves), else any bit pattern or a small everyday number.
float awkward_float(FuzzedDataProvider& input);
double awkward_double(FuzzedDataProvider& input);
// An int that is often a limit, a screen size or one off it.
int awkward_int(FuzzedDataProvider& input);

// Files held in memory, behind the console's file-system seam: reads see the bytes
// given; a file opened for writing is a temporary one whose bytes are not kept. Names
// compare by their last component, so a file is found in the working directory and in
// a data directory alike.
class MemoryFileSystem final : public console::FileSystem {
 public:
  ~MemoryFileSystem() override;
  void set(std::string_view name, std::string bytes) { files_[std::string(name)] = std::move(bytes); }

  std::FILE* open(const std::filesystem::path& path, const char* mode) override;
  bool exists(const std::filesystem::path& path) override;
  bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool remove(const std::filesystem::path& path) override;

 private:
  std::map<std::string, std::string> files_;
};

// A directory of this process's own under the system's temporary directory, made on
// first use and removed at exit; empty_scratch_directory() empties it between runs.
const std::filesystem::path& scratch_directory();
void empty_scratch_directory();

}  // namespace septet::fuzz
