// A file system for failure tests: another one underneath (the real one unless a test
// gives its own), with one operation made to fail as a disk would, the Nth of its
// step. It counts the operations of every step, so a run without a fault tells how
// many steps a path takes, and the files it has open, so a test sees that every file
// opened was closed again, however the run went.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>

#include "console/files.h"

namespace septet::testing {

// The operations a fault can be put on. An open for output is one whose mode starts
// with "w" or "a"; every other ("r", "r+") is an open for input.
enum class FileStep { open_output, write, flush, close, rename, open_input, read };
inline constexpr std::array all_file_steps = {FileStep::open_output, FileStep::write,  FileStep::flush,
                                              FileStep::close,       FileStep::rename, FileStep::open_input,
                                              FileStep::read};
std::string_view step_name(FileStep step);

struct FileFault {
  enum class Kind {
    none,
    fails,      // the operation fails with `error`
    read_part,  // the read gives half of what was asked (at least one byte); the rest follows
    read_end,   // the read gives half of what was asked, and the file ends there
  };
  Kind kind = Kind::none;
  FileStep step = FileStep::open_output;
  int nth = 1;  // the operation of its step that fails, from 1
  int error = EIO;
};

class FailingFileSystem final : public console::FileSystem {
 public:
  explicit FailingFileSystem(FileFault fault = {}, console::FileSystem& under = console::real_file_system())
      : fault_(fault), under_(under) {}

  std::FILE* open(const std::filesystem::path& path, const char* mode) override;
  bool exists(const std::filesystem::path& path) override { return under_.exists(path); }
  bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool remove(const std::filesystem::path& path) override { return under_.remove(path); }
  std::filesystem::file_status status(const std::filesystem::path& path) override { return under_.status(path); }
  bool write(std::FILE* file, const void* data, std::size_t size) override;
  std::ptrdiff_t read(std::FILE* file, void* data, std::size_t size) override;
  bool flush(std::FILE* file) override;
  bool close(std::FILE* file) override;

  // The operations of a step so far, the failing one included.
  int count(FileStep step) const { return counts_[static_cast<std::size_t>(step)]; }
  // Whether the fault has been put on an operation.
  bool fired() const { return fired_; }
  // The files open now.
  std::size_t open_files() const { return open_.size(); }

 private:
  // Counts the operation; true when it is the one the fault is put on.
  bool faulty(FileStep step);

  FileFault fault_;
  console::FileSystem& under_;
  std::array<int, all_file_steps.size()> counts_{};
  bool fired_ = false;
  std::set<std::FILE*> open_;
  std::set<std::FILE*> ended_;  // files a read_end fault has ended
};

}  // namespace septet::testing
