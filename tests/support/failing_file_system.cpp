/*
 * Passes each file operation on to the file system underneath, except where the one configured
 * fault applies. Open, rename, write, read, flush and close ask a shared check that counts the
 * operation and tells whether the fault falls on it. Handles are tracked from a successful open
 * until close, together with those a fault has brought to an early end.
 */
#include "failing_file_system.h"

#include <algorithm>

namespace septet::testing {

std::string_view step_name(FileStep step) {
  switch (step) {
    case FileStep::open_output: return "open for output";
    case FileStep::write: return "write";
    case FileStep::flush: return "flush";
    case FileStep::close: return "close";
    case FileStep::rename: return "rename";
    case FileStep::open_input: return "open for input";
    case FileStep::read: return "read";
  }
  return "?";
}

bool FailingFileSystem::faulty(FileStep step) {
  // Counted before the test, so numbering starts at 1. With nth = 2 the first operation passes,
  // the second fails and the third passes again.
  const int nth = ++counts_[static_cast<std::size_t>(step)];
  if (fault_.kind == FileFault::Kind::none || fault_.step != step || fault_.nth != nth) return false;
  fired_ = true;
  return true;
}

std::FILE* FailingFileSystem::open(const std::filesystem::path& path, const char* mode) {
  const bool output = mode[0] == 'w' || mode[0] == 'a';
  if (faulty(output ? FileStep::open_output : FileStep::open_input)) {
    errno = fault_.error;
    return nullptr;
  }
  std::FILE* file = under_.open(path, mode);
  if (file) open_.insert(file);
  return file;
}

bool FailingFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (faulty(FileStep::rename)) {
    errno = fault_.error;
    return false;
  }
  return under_.rename(from, to);
}

bool FailingFileSystem::write(std::FILE* file, const void* data, std::size_t size) {
  if (faulty(FileStep::write)) {
    errno = fault_.error;
    return false;
  }
  return under_.write(file, data, size);
}

std::ptrdiff_t FailingFileSystem::read(std::FILE* file, void* data, std::size_t size) {
  // Reads after the forced end return here and are not counted.
  if (ended_.count(file) != 0) return 0;
  if (!faulty(FileStep::read)) return under_.read(file, data, size);
  if (fault_.kind == FileFault::Kind::fails) {
    errno = fault_.error;
    return -1;
  }
  if (fault_.kind == FileFault::Kind::read_end) ended_.insert(file);
  // A request for 4096 bytes becomes 2048, one for 1 stays 1, and one for 0 stays 0.
  return under_.read(file, data, std::max<std::size_t>(size / 2, std::min<std::size_t>(size, 1)));
}

bool FailingFileSystem::flush(std::FILE* file) {
  if (faulty(FileStep::flush)) {
    errno = fault_.error;
    return false;
  }
  return under_.flush(file);
}

bool FailingFileSystem::close(std::FILE* file) {
  // Both entries go before the handle dies: a later open may get the same pointer, and a leftover
  // ended_ entry would make that file look empty.
  open_.erase(file);
  ended_.erase(file);
  // The handle is closed whatever the fault: a failing close still lets go of it.
  const bool closed = under_.close(file);
  if (faulty(FileStep::close)) {
    errno = fault_.error;
    return false;
  }
  return closed;
}

}  // namespace septet::testing
