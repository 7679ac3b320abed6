// Files as the programs use them, by file number: sequential output and input of
// numbers and text (numbers written as printed, CR LF line ends; input split by blanks,
// commas and line ends), and random access by record with the record's bytes read a
// piece at a time.
//
// Names are relative to the run's working directory (a setting of the console, filled
// in by the host with the process's current directory). Read-only data files opened by
// a bare name are looked up there first and then in the data directories. Every
// failure is a RuntimeError that names what failed and which file, and ends with why:
// "Cannot open file trk.dat: Permission denied", or, for a reason of the files layer's
// own, "...trk.dat: it is a FIFO" ("it" being the file named just before the colon).
//
// Only regular files are read: a directory, FIFO, device or socket where a file is to be
// read is refused before it is opened, so nothing waits on a FIFO or reads a device
// without end. A file without write permission (mode bits with no write bit) is never
// written or replaced, whoever runs the program: not by an output open, nor by a rename
// onto it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace console {

enum class FileMode { output, append, input, random };

// The operations on real files, kept behind an interface so tests can make any of them
// fail: every open, write, flush, close and read of a file's bytes, every rename and
// delete goes through it. (Seeking and taking a file's length go to the handle itself.)
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::FILE* open(const std::filesystem::path& path, const char* mode) = 0;
  virtual bool exists(const std::filesystem::path& path) = 0;
  // Both return false (with errno set) on failure.
  virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual bool remove(const std::filesystem::path& path) = 0;
  // What is at the path, links followed: its type (not_found when nothing is there) and
  // its permissions.
  virtual std::filesystem::file_status status(const std::filesystem::path& path);

  // On a handle that open gave. Writes all `size` bytes: false (errno set) when they
  // could not all be written.
  virtual bool write(std::FILE* file, const void* data, std::size_t size);
  // Reads up to `size` bytes: the count read, 0 at the end of the file, -1 (errno set)
  // on an error. A count below `size` is not the end by itself: the caller reads on.
  virtual std::ptrdiff_t read(std::FILE* file, void* data, std::size_t size);
  // Hands what is buffered for writing to the system: false (errno set) on failure.
  virtual bool flush(std::FILE* file);
  // Closes the handle, which is gone afterwards whatever the outcome: false (errno set)
  // when the close reported a failure.
  virtual bool close(std::FILE* file);
};
FileSystem& real_file_system();

class Files {
 public:
  explicit Files(FileSystem& file_system = real_file_system(), std::filesystem::path working_directory = {});
  // Closes the files still open without reporting failures; close_all() reports them.
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // Directories searched after the current one for data files opened for reading.
  void set_data_directories(std::vector<std::filesystem::path> directories) {
    data_directories_ = std::move(directories);
  }

  const std::filesystem::path& working_directory() const { return working_directory_; }

  void open(int number, std::string_view name, FileMode mode, int record_length = 128);
  // Both throw when an output file's data cannot be written out (a full disk); the file
  // is closed all the same. close_all() closes every file and throws the first failure.
  void close(int number);
  void close_all();

  // Sequential output: text as printed, a line end (CR LF), a number as printed (its
  // number text and one blank).
  void write(int number, std::string_view text);
  void write_line(int number, std::string_view text = {});
  void write_number(int number, float value);

  // Sequential input: the next number (a field ends at a blank, comma or line end), the
  // next text field (up to a comma or line end, quotes allowed), the next whole line,
  // and the end test.
  float read_number(int number);
  std::string read_field(int number);
  std::string read_line(int number);
  bool at_end(int number);

  // Random access: reads record `record` (from 1) into the file's buffer; the buffer's
  // bytes are then taken `count` at a time. A record past the end reads as zeros; a read
  // that fails is an error ("Cannot read file ...: why"), never zeros.
  void get_record(int number, long record);
  std::string read_bytes(int number, int count);

  // The file's length in bytes, as it is now.
  long long length(int number);

  // Renames a file (replacing `to` when it exists) and deletes one.
  void rename(std::string_view from, std::string_view to);
  void remove(std::string_view name);

  // The whole of a read-only data file, found as input files are: in the working
  // directory, then in the data directories. Nothing is created when it is missing;
  // the error then names every place it was looked for.
  std::vector<std::uint8_t> read_data_file(std::string_view name) const;
  // A read-only data file, found the same way, opened as a random file for reading its
  // records with get_record and read_bytes; a missing one is the same error, and
  // nothing is created.
  void open_data_file(int number, std::string_view name, int record_length);

 private:
  struct OpenFile;
  OpenFile& file(int number, FileMode expected_a, FileMode expected_b);
  std::filesystem::path locate_for_reading(std::string_view name) const;
  // The data file's place; a missing one is an error naming where it was looked for.
  std::filesystem::path locate_data_file(std::string_view name) const;
  // Refuses what is at the path when it is there but not a regular file.
  void check_regular(const std::filesystem::path& path, const std::string& failed) const;
  // Refuses a file that is there with no write permission.
  void check_writable(const std::filesystem::path& path, const std::string& failed) const;
  void check_open_number(int number, std::string_view name) const;
  std::filesystem::path in_working_directory(std::string_view name) const;
  // Reads up to `size` bytes into `data` until it has them or the file ends: the count
  // read. A read error is a RuntimeError that names the file and why.
  std::size_t read_fully(OpenFile& open_file, char* data, std::size_t size);
  int next_byte(OpenFile& open_file);
  int peek_byte(OpenFile& open_file);
  void skip_separators(OpenFile& open_file);

  FileSystem& file_system_;
  std::filesystem::path working_directory_;
  std::vector<std::filesystem::path> data_directories_;
  std::map<int, std::unique_ptr<OpenFile>> open_files_;
};

}  // namespace console
