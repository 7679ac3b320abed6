// The page's files: Emscripten's file system in memory, kept in the browser's storage.
//
// The storage is written when a change completes a file: when a file written to is
// closed (its flush before the close), after a rename (the last step of a save: the file
// is written under another name, closed, and renamed over the old one) and after a
// removal. Writing the storage can fail (it is full, or the browser refuses the page its
// storage); the operation then fails with the reason in errno, as a failing disk would
// make it fail, and the program says why. A failed rename is undone in memory, so that
// the old file is as it was there too; a removal is not (the file is gone from the page,
// and from the storage at its next write).
#pragma once

#include <functional>

#include "console/files.h"

namespace console::web {

class StoredFileSystem final : public FileSystem {
 public:
  // `persist` writes the files in memory to the storage: 0, or an errno value saying why
  // it could not.
  StoredFileSystem(FileSystem& memory, std::function<int()> persist);

  std::FILE* open(const std::filesystem::path& path, const char* mode) override;
  bool exists(const std::filesystem::path& path) override;
  bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool remove(const std::filesystem::path& path) override;
  std::filesystem::file_status status(const std::filesystem::path& path) override;
  bool write(std::FILE* file, const void* data, std::size_t size) override;
  std::ptrdiff_t read(std::FILE* file, void* data, std::size_t size) override;
  // Hands the buffered bytes to memory and writes the storage (instead of a
  // synchronisation to a disk).
  bool flush(std::FILE* file) override;
  bool close(std::FILE* file) override;

 private:
  bool persisted();

  FileSystem& memory_;
  std::function<int()> persist_;
};

}  // namespace console::web
