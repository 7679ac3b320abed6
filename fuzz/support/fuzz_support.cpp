/*
 * Gives fuzz targets a way to stop on a broken rule, numbers at the edges of their types, and two
 * places for files: a map in memory and a real directory on disk. The number functions draw only
 * from the provider passed in, so equal input gives equal values. The directory's path stays fixed
 * once it is made, while its contents can be cleared between runs.
 */
#include "support/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <sanitizer/common_interface_defs.h>

namespace septet::fuzz {

// Aborts instead of throwing, so a caller's catch blocks cannot swallow a fault raised inside
// their try.
void fault(const std::string& message) {
  std::fprintf(stderr, "fault: %s\n", message.c_str());
  __sanitizer_report_error_summary(("fault: " + message).c_str());
  std::abort();
}

float awkward_float(FuzzedDataProvider& input) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float largest = std::numeric_limits<float>::max();
  // A float cannot hold 2147483647, so the entry above the int range is 2^31 itself; -2^31 does
  // fit an int, so the entry below is the next float down, 256 further out.
  static constexpr float awkward[] = {
      std::numeric_limits<float>::quiet_NaN(),
      inf,
      -inf,
      largest,
      -largest,
      3e38f,
      1e20f,
      -1e20f,
      1.0995116e12f,  // 2^40, where the painter holds far-off coordinates
      -1.0995116e12f,
      2147483648.0f,  // just past the int range
      -2147483904.0f,
      9.2233720e18f,  // the long range
      -9.2233720e18f,
      32768.0f,
      -32769.0f,
      -0.0f,
      0.0f,
      std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::min(),
      1e-30f,
      0.5f,
      -0.5f,
      1.5f,
      2.5f,
      -2.5f,
      159.5f,
      319.5f,
      639.5f,
      199.5f,
      349.5f,
      -1.0f,
  };
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
    case 1: return awkward[input.ConsumeIntegralInRange<std::size_t>(0, std::size(awkward) - 1)];
    case 2: {
      const auto bits = input.ConsumeIntegral<std::uint32_t>();
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    default: return static_cast<float>(input.ConsumeIntegralInRange(-700, 700)) * 0.5f;
  }
}

// Half the draws are widened from awkward_float(). In the table, 2147483647.5 truncates to the
// largest int but rounds to a value past it.
double awkward_double(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      static constexpr double awkward[] = {std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::max(),
                                           -std::numeric_limits<double>::max(),
                                           9.2233720368547758e18,
                                           -9.2233720368547758e18,
                                           1e10,
                                           2147483647.5,
                                           -2147483648.5,
                                           0.5,
                                           -0.5,
                                           std::numeric_limits<double>::denorm_min()};
      return awkward[input.ConsumeIntegralInRange<std::size_t>(0, std::size(awkward) - 1)];
    }
    case 1: {
      const auto bits = input.ConsumeIntegral<std::uint64_t>();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    default: return static_cast<double>(awkward_float(input));
  }
}

// With no input left this gives the smallest int, whose negation does not fit an int.
int awkward_int(FuzzedDataProvider& input) {
  static constexpr int awkward[] = {std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max(),
                                    -32769,
                                    -32768,
                                    -1,
                                    0,
                                    1,
                                    2,
                                    3,
                                    15,
                                    16,
                                    255,
                                    256,
                                    199,
                                    200,
                                    319,
                                    320,
                                    349,
                                    350,
                                    639,
                                    640,
                                    32767,
                                    32768,
                                    65535,
                                    65536};
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: return awkward[input.ConsumeIntegralInRange<std::size_t>(0, std::size(awkward) - 1)];
    case 1: return input.ConsumeIntegral<int>();
    default: return input.ConsumeIntegralInRange(-20, 700);
  }
}

namespace {

// Drops directories, so "data/trk.dat" and "trk.dat" reach one entry. set() stores its name as
// given, so a name passed there needs to be without a directory to be found.
std::string key_of(const std::filesystem::path& path) { return path.filename().string(); }

}  // namespace

MemoryFileSystem::~MemoryFileSystem() = default;

std::FILE* MemoryFileSystem::open(const std::filesystem::path& path, const char* mode) {
  const auto found = files_.find(key_of(path));
  if (std::strcmp(mode, "rb") == 0) {
    if (found == files_.end()) return nullptr;
    // Read in place: the bytes stay put until the file system goes, and the console
    // closes its files before that.
    return fmemopen(found->second.data(), found->second.size(), "rb");
  }
  // Writes go to an anonymous temporary file that starts with the bytes kept (unless the
  // mode truncates); what is written is not kept.
  std::FILE* file = std::tmpfile();
  if (!file) return nullptr;
  if (found != files_.end() && mode[0] != 'w') {
    std::fwrite(found->second.data(), 1, found->second.size(), file);
    if (mode[0] != 'a') std::rewind(file);
  }
  // Only these modes add a name, with no bytes. An existing entry is left alone, so a later read
  // still sees its earlier bytes.
  if (mode[0] == 'w' || mode[0] == 'a') files_.try_emplace(key_of(path));
  return file;
}

bool MemoryFileSystem::exists(const std::filesystem::path& path) { return files_.count(key_of(path)) != 0; }

bool MemoryFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto found = files_.find(key_of(from));
  if (found == files_.end()) return false;
  // Taken out before the erase destroys the entry. Inserting after the erase means that renaming a
  // file to its own name keeps its bytes.
  std::string bytes = std::move(found->second);
  files_.erase(found);
  files_[key_of(to)] = std::move(bytes);
  return true;
}

bool MemoryFileSystem::remove(const std::filesystem::path& path) { return files_.erase(key_of(path)) != 0; }

namespace {

std::filesystem::path make_scratch_directory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "septet-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) fault("cannot make a scratch directory under " + pattern);
  // The exit handler captures nothing, so it needs a static to read. The one in
  // scratch_directory() is finished after atexit() is called and so destroyed before the handler
  // runs; this one is built earlier and outlives it. abort() runs no exit handlers, so a fault
  // leaves the directory behind.
  static std::filesystem::path made;
  made = pattern;
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(made, error);
  });
  return made;
}

}  // namespace

const std::filesystem::path& scratch_directory() {
  static const std::filesystem::path directory = make_scratch_directory();
  return directory;
}

// Removes the entries but keeps the directory itself, so the path handed out earlier stays usable.
void empty_scratch_directory() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_directory(), error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

}  // namespace septet::fuzz
