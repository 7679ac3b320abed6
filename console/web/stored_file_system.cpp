#include "console/web/stored_file_system.h"

#include <cerrno>
#include <optional>
#include <string>

namespace console::web {

namespace {

// A file's bytes, to put it back as it was; nullopt when it cannot be read (it is not
// there).
std::optional<std::string> contents_of(FileSystem& files, const std::filesystem::path& path) {
  if (!files.exists(path)) return std::nullopt;
  std::FILE* file = files.open(path, "rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, read);
  std::fclose(file);
  return bytes;
}

void put_back(FileSystem& files, const std::filesystem::path& path, const std::optional<std::string>& bytes) {
  if (!bytes) {
    files.remove(path);
    return;
  }
  if (std::FILE* file = files.open(path, "wb")) {
    std::fwrite(bytes->data(), 1, bytes->size(), file);
    std::fclose(file);
  }
}

}  // namespace

StoredFileSystem::StoredFileSystem(FileSystem& memory, std::function<int()> persist)
    : memory_(memory), persist_(std::move(persist)) {}

std::FILE* StoredFileSystem::open(const std::filesystem::path& path, const char* mode) {
  return memory_.open(path, mode);
}

bool StoredFileSystem::exists(const std::filesystem::path& path) { return memory_.exists(path); }

bool StoredFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::optional<std::string> moved = contents_of(memory_, from);
  const std::optional<std::string> replaced = contents_of(memory_, to);
  if (!memory_.rename(from, to)) return false;
  if (const int error = persist_()) {
    put_back(memory_, to, replaced);
    put_back(memory_, from, moved);
    errno = error;
    return false;
  }
  return true;
}

bool StoredFileSystem::remove(const std::filesystem::path& path) {
  if (!memory_.remove(path)) return false;
  if (const int error = persist_()) {
    errno = error;
    return false;
  }
  return true;
}

}  // namespace console::web
