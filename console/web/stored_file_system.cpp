/*
 * Passes file operations to an in-memory file system and calls persist_ after a flush, rename or
 * removal that succeeded there. Opening, reading, writing and closing do not call it, so written
 * data reaches the storage through one of those three. Rename alone keeps copies of both files for
 * undoing its change.
 */
#include "console/web/stored_file_system.h"

#include <cerrno>
#include <optional>
#include <string>

namespace console::web {

namespace {

// A file's bytes, to put it back as it was; nullopt when it is not there.
std::optional<std::string> contents_of(FileSystem& files, const std::filesystem::path& path) {
  if (!files.exists(path)) return std::nullopt;
  std::FILE* file = files.open(path, "rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (std::ptrdiff_t read; (read = files.read(file, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(read));
  }
  files.close(file);
  return bytes;
}

// Restores a path to an earlier snapshot: nullopt means there was nothing to keep, so the path is
// removed, whereas an empty string recreates an empty file.
void put_back(FileSystem& files, const std::filesystem::path& path, const std::optional<std::string>& bytes) {
  if (!bytes) {
    files.remove(path);
    return;
  }
  if (std::FILE* file = files.open(path, "wb")) {
    files.write(file, bytes->data(), bytes->size());
    files.close(file);
  }
}

}  // namespace

StoredFileSystem::StoredFileSystem(FileSystem& memory, std::function<int()> persist)
    : memory_(memory), persist_(std::move(persist)) {}

// Leaves the error in errno for the caller, since persist_ reports it only as its return value.
bool StoredFileSystem::persisted() {
  if (const int error = persist_()) {
    errno = error;
    return false;
  }
  return true;
}

std::FILE* StoredFileSystem::open(const std::filesystem::path& path, const char* mode) {
  return memory_.open(path, mode);
}

bool StoredFileSystem::exists(const std::filesystem::path& path) { return memory_.exists(path); }

std::filesystem::file_status StoredFileSystem::status(const std::filesystem::path& path) {
  return memory_.status(path);
}

bool StoredFileSystem::write(std::FILE* file, const void* data, std::size_t size) {
  return memory_.write(file, data, size);
}

std::ptrdiff_t StoredFileSystem::read(std::FILE* file, void* data, std::size_t size) {
  return memory_.read(file, data, size);
}

// The order matters: fflush first moves the stream's buffered bytes into memory, because persist_
// can store only what is there. If it fails, the storage is not written.
bool StoredFileSystem::flush(std::FILE* file) { return std::fflush(file) == 0 && persisted(); }

bool StoredFileSystem::close(std::FILE* file) { return memory_.close(file); }

bool StoredFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Both snapshots are taken before the rename, which removes the old name and replaces what stood
  // at the new one.
  const std::optional<std::string> moved = contents_of(memory_, from);
  const std::optional<std::string> replaced = contents_of(memory_, to);
  if (!memory_.rename(from, to)) return false;
  if (!persisted()) {
    // The file calls in put_back may change errno, so the storage's error is saved and set again
    // afterwards.
    const int error = errno;
    put_back(memory_, to, replaced);
    put_back(memory_, from, moved);
    errno = error;
    return false;
  }
  return true;
}

bool StoredFileSystem::remove(const std::filesystem::path& path) { return memory_.remove(path) && persisted(); }

}  // namespace console::web
