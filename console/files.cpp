/*
 * Maps each file number to an open C stream with its mode and record state, and turns failed
 * operations into RuntimeErrors that carry the system's reason. A file enters the table once its
 * open has succeeded and leaves it on close, before any close failure is thrown. Sequential input
 * is built up from single bytes with one byte of lookahead, while random access loads a whole
 * record into a buffer from which read_bytes then takes pieces. The errno value is cleared before
 * an operation and read straight after it, so a message never picks up an older reason.
 */
#include "console/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "console/number_text.h"
#include "console/runtime_error.h"

namespace console {

namespace {

// Supplies the four operations the interface leaves pure; status, write, read, flush and close are
// the base class's stdio versions, which a test double can override one at a time.
class RealFileSystem final : public FileSystem {
 public:
  std::FILE* open(const std::filesystem::path& path, const char* mode) override {
    return std::fopen(path.c_str(), mode);
  }
  bool exists(const std::filesystem::path& path) override {
    std::error_code error;
    // With the error_code argument a lookup that fails, such as one in a directory that may not be
    // searched, gives false instead of throwing. A directory or FIFO at the path also counts as
    // not existing, which is why callers use check_regular to tell the two cases apart.
    return std::filesystem::is_regular_file(path, error);
  }
  bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0;
  }
  bool remove(const std::filesystem::path& path) override { return std::remove(path.c_str()) == 0; }
};

// Gives ": Permission denied" and the like, or nothing when errno is 0. It must run before another
// library call can change errno.
std::string describe_errno() { return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string(); }

// A name with a slash says where the file is, so only names without one are searched for in the
// data directories.
bool is_bare_name(std::string_view name) { return name.find('/') == std::string_view::npos; }

// What stands where a file was expected, for "it is ...".
std::string kind_of(std::filesystem::file_type type) {
  using std::filesystem::file_type;
  // check_regular asks only about types it refuses, so a regular or missing file never gets here;
  // the default covers types without a name of their own.
  switch (type) {
    case file_type::directory: return "a directory";
    case file_type::fifo: return "a FIFO";
    case file_type::character:
    case file_type::block: return "a device";
    case file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

}  // namespace

std::filesystem::file_status FileSystem::status(const std::filesystem::path& path) {
  // The error_code form does not throw: a failure comes back as the type none or not_found, which
  // the two checks below let pass so that the open reports it.
  std::error_code error;
  return std::filesystem::status(path, error);
}

bool FileSystem::write(std::FILE* file, const void* data, std::size_t size) {
  // With an item size of 1 the result counts bytes, so a partial write shows as a smaller number.
  // True means that the stream took the bytes; they may still sit in its buffer, and a full disk
  // may show only at the flush or close.
  return std::fwrite(data, 1, size, file) == size;
}

std::ptrdiff_t FileSystem::read(std::FILE* file, void* data, std::size_t size) {
  const std::size_t read = std::fread(data, 1, size, file);
  // A short count alone can be the end of the file, so the error flag decides. An error after some
  // bytes still gives -1, and those bytes are not reported.
  if (read < size && std::ferror(file)) return -1;
  return static_cast<std::ptrdiff_t>(read);
}

bool FileSystem::flush(std::FILE* file) {
  // The order matters: fsync sees only what the system already holds, so the stream's own buffer
  // has to be emptied first.
  if (std::fflush(file) != 0) return false;
  // On the disk, not only in the system's cache: a save that is renamed over the old file
  // next must not leave an empty file behind after a crash. A stream without a
  // descriptor, or one that cannot be synchronised (a pipe, a device), has nothing more
  // to do.
  const int descriptor = fileno(file);
  if (descriptor < 0) return true;
  return fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
}

bool FileSystem::close(std::FILE* file) { return std::fclose(file) == 0; }

FileSystem& real_file_system() {
  // Built on the first call and shared by all callers until the process ends, so the reference is
  // good as a default argument for Files.
  static RealFileSystem file_system;
  return file_system;
}

// The state of one open file. It owns the handle, and the map in Files owns it through a
// unique_ptr.
struct Files::OpenFile {
  std::string name;
  FileMode mode;
  std::FILE* handle = nullptr;
  // Used for random files alone; the other modes store the value without checking it.
  int record_length = 128;
  std::string record;  // the buffer of the last record read
  // Offset in `record` of the next byte read_bytes hands out: set to 0 by get_record and moved on
  // by each successful read.
  std::size_t record_position = 0;
  // Keeps a failed write in mind until close, which then reports the file as not written even if
  // its own flush and close succeed.
  bool write_failed = false;

  // Covers files dropped without Files::close, such as those left at the end of a run. It calls
  // fclose directly, not the FileSystem, and close() sets the handle to null first so it is not
  // closed twice.
  ~OpenFile() {
    if (handle) std::fclose(handle);
  }
};

// Only a reference to the file system is kept, so that object must outlive this one.
Files::Files(FileSystem& file_system, std::filesystem::path working_directory)
    : file_system_(file_system), working_directory_(std::move(working_directory)) {}

// Closes quietly: a destructor that threw would end the process (a file whose last
// buffer cannot be flushed at the end of a run). close_all() is the operation that
// reports such a failure; here each file's handle is closed by its own destructor.
Files::~Files() { open_files_.clear(); }

// An absolute name replaces the working directory when the paths are joined: "/tmp/a.dat" stays as
// it is, while "a.dat" under "/run" becomes "/run/a.dat".
std::filesystem::path Files::in_working_directory(std::string_view name) const {
  // An empty working directory is the process's current one.
  return working_directory_ / std::filesystem::path(std::string(name));
}

// The working directory wins over the data directories, which are tried in their given order. When
// nothing is found the local path comes back, so a result is no proof that the file exists and
// callers test it again.
std::filesystem::path Files::locate_for_reading(std::string_view name) const {
  const std::filesystem::path local = in_working_directory(name);
  if (file_system_.exists(local) || !is_bare_name(name)) return local;
  for (const auto& directory : data_directories_) {
    const auto candidate = directory / std::filesystem::path(std::string(name));
    if (file_system_.exists(candidate)) return candidate;
  }
  return local;
}

// `failed` is the start of the message, such as "Cannot open file trk.dat", to which the reason is
// added.
void Files::check_regular(const std::filesystem::path& path, const std::string& failed) const {
  using std::filesystem::file_type;
  const file_type type = file_system_.status(path).type();
  // Nothing there (or nothing that can be looked at): the open itself says why it fails.
  if (type == file_type::none || type == file_type::not_found || type == file_type::regular) return;
  throw RuntimeError(ErrorCode::path_file_access_error, failed + ": it is " + kind_of(type));
}

// A missing file passes, since an output open may create it, and so does anything that is not a
// regular file. One write bit is enough: mode 0444 is refused, 0464 passes because the group may
// write.
void Files::check_writable(const std::filesystem::path& path, const std::string& failed) const {
  using std::filesystem::perms;
  const std::filesystem::file_status status = file_system_.status(path);
  if (status.type() != std::filesystem::file_type::regular) return;
  // The mode bits decide, not whether this process could write anyway (as root can).
  if ((status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none) {
    throw RuntimeError(ErrorCode::path_file_access_error, failed + ": it is read-only");
  }
}

// Shared by both ways of opening, and run before the disk is touched. A number in use is refused,
// not silently reopened, so the file already there keeps its buffered data.
void Files::check_open_number(int number, std::string_view name) const {
  if (number < 1 || number > 255) {
    throw RuntimeError(ErrorCode::bad_file_number, "Bad file number " + std::to_string(number));
  }
  if (open_files_.count(number) != 0) {
    throw RuntimeError(ErrorCode::file_already_open,
                       "File already open: file " + std::to_string(number) + " (" + std::string(name) + ")");
  }
  if (name.empty()) throw RuntimeError(ErrorCode::bad_file_name, "Bad file name: empty name");
}

// Unlike locate_for_reading, this either returns a path that exists or throws.
std::filesystem::path Files::locate_data_file(std::string_view name) const {
  if (name.empty()) throw RuntimeError(ErrorCode::bad_file_name, "Bad file name: empty name");
  const std::filesystem::path path = locate_for_reading(name);
  if (!file_system_.exists(path)) {
    // An empty working directory is shown as ".", so with one data directory "data" the message
    // ends "(looked in ., data)". A name with a slash lists the working directory alone, the data
    // directories not having been searched.
    std::string places = working_directory_.empty() ? std::string(".") : working_directory_.string();
    if (is_bare_name(name)) {
      for (const auto& directory : data_directories_) places += ", " + directory.string();
    }
    throw RuntimeError(ErrorCode::file_not_found,
                       "File not found: " + std::string(name) + " (looked in " + places + ")");
  }
  return path;
}

// The file gets random mode, so get_record and read_bytes accept it, but the handle is opened with
// "rb" and cannot be written through.
void Files::open_data_file(int number, std::string_view name, int record_length) {
  check_open_number(number, name);
  if (record_length < 1 || record_length > 32767) {
    throw RuntimeError(ErrorCode::illegal_function_call,
                       "Illegal function call: record length " + std::to_string(record_length));
  }
  const std::filesystem::path path = locate_data_file(name);
  auto open_file = std::make_unique<OpenFile>();
  open_file->name = std::string(name);
  open_file->mode = FileMode::random;
  open_file->record_length = record_length;
  errno = 0;
  open_file->handle = file_system_.open(path, "rb");
  if (!open_file->handle) {
    throw RuntimeError(ErrorCode::path_file_access_error, "Cannot open file " + path.string() + describe_errno());
  }
  // Stored only now that the open has worked; an earlier throw leaves the number free for another
  // try.
  open_files_[number] = std::move(open_file);
}

// Takes no file number and leaves the table of open files alone; the handle is opened and closed
// within the call.
std::vector<std::uint8_t> Files::read_data_file(std::string_view name) const {
  const std::filesystem::path path = locate_data_file(name);
  errno = 0;
  std::FILE* handle = file_system_.open(path, "rb");
  if (!handle) {
    throw RuntimeError(ErrorCode::path_file_access_error, "Cannot open file " + path.string() + describe_errno());
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[4096];
  std::ptrdiff_t read = 0;
  errno = 0;
  while ((read = file_system_.read(handle, buffer, sizeof buffer)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + read);
  }
  // Saved because the close below can overwrite errno, and the message must give the reason for
  // the failed read.
  const int error = errno;
  file_system_.close(handle);
  if (read < 0) {
    errno = error;
    throw RuntimeError(ErrorCode::device_io_error, "Cannot read file " + path.string() + describe_errno());
  }
  return bytes;
}

// Both names are taken in the working directory; the data directories are not searched, so a data
// file found there for reading is not renamed.
void Files::rename(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) throw RuntimeError(ErrorCode::bad_file_name, "Bad file name: empty name");
  const std::string failed = "Cannot rename " + std::string(from) + " to " + std::string(to);
  // Replacing a read-only file would undo its protection as surely as writing it; and
  // what is no regular file (a directory, a FIFO, a device) is not replaced by one.
  check_regular(in_working_directory(to), failed);
  check_writable(in_working_directory(to), failed);
  errno = 0;
  if (!file_system_.rename(in_working_directory(from), in_working_directory(to))) {
    throw RuntimeError(ErrorCode::path_file_access_error, failed + describe_errno());
  }
}

// Works on the working directory alone, so a bare name that exists only in a data directory is an
// error and the data file stays.
void Files::remove(std::string_view name) {
  if (name.empty()) throw RuntimeError(ErrorCode::bad_file_name, "Bad file name: empty name");
  errno = 0;
  if (!file_system_.remove(in_working_directory(name))) {
    throw RuntimeError(ErrorCode::file_not_found, "Cannot delete " + std::string(name) + describe_errno());
  }
}

void Files::open(int number, std::string_view name, FileMode mode, int record_length) {
  check_open_number(number, name);
  // Only random files have records, so other modes accept any length. The upper limit 32767 itself
  // is allowed.
  if (mode == FileMode::random && (record_length < 1 || record_length > 32767)) {
    throw RuntimeError(ErrorCode::illegal_function_call,
                       "Illegal function call: record length " + std::to_string(record_length));
  }
  auto open_file = std::make_unique<OpenFile>();
  open_file->name = std::string(name);
  open_file->mode = mode;
  open_file->record_length = record_length;

  const std::string failed = "Cannot open file " + std::string(name);
  // This has to come before the open, because "wb" empties an existing file at once.
  if (mode == FileMode::output || mode == FileMode::append) check_writable(in_working_directory(name), failed);
  errno = 0;
  switch (mode) {
    case FileMode::output: open_file->handle = file_system_.open(in_working_directory(name), "wb"); break;
    case FileMode::append: open_file->handle = file_system_.open(in_working_directory(name), "ab"); break;
    case FileMode::input: {
      const auto path = locate_for_reading(name);
      // False can mean that nothing is there or that something irregular is. check_regular throws
      // for the second case, which leaves "File not found" for the first.
      if (!file_system_.exists(path)) {
        check_regular(path, failed);
        throw RuntimeError(ErrorCode::file_not_found, "File not found: " + std::string(name));
      }
      open_file->handle = file_system_.open(path, "rb");
      break;
    }
    case FileMode::random: {
      // A random file is read and written where it is; one that exists nowhere is
      // created, empty, in the current directory. A data file found only in the data
      // directory is opened for reading.
      const std::filesystem::path local = in_working_directory(name);
      if (file_system_.exists(local)) {
        // "r+b" reads and writes without emptying the file. If that is refused, as for a file
        // without write permission, the next line tries again for reading only.
        open_file->handle = file_system_.open(local, "r+b");
        if (!open_file->handle) open_file->handle = file_system_.open(local, "rb");
      } else {
        // Needed before "w+b" below: a FIFO or device at the local path also counts as not
        // existing, and would otherwise be opened as if it were a new file.
        check_regular(local, failed);
        const auto path = locate_for_reading(name);
        // The path differs from the local one only when a data directory supplied the file.
        if (path != local && file_system_.exists(path)) {
          open_file->handle = file_system_.open(path, "rb");
        } else {
          open_file->handle = file_system_.open(local, "w+b");
        }
      }
      break;
    }
  }
  if (!open_file->handle) throw RuntimeError(ErrorCode::path_file_access_error, failed + describe_errno());
  open_files_[number] = std::move(open_file);
}

void Files::close(int number) {
  auto found = open_files_.find(number);
  if (found == open_files_.end()) return;  // closing a closed file is harmless
  // The entry is taken out before anything can fail, so the number is free again even when this
  // call throws. The local pointer keeps the file alive until the end of the function.
  std::unique_ptr<OpenFile> open_file = std::move(found->second);
  open_files_.erase(found);
  // What is still buffered for writing is flushed before the close, so a failure to
  // write it out shows as such. The handle is closed whatever failed before: after a
  // failed write too, or it would stay open for the rest of the run. The first failure
  // is the one reported.
  bool failed = open_file->write_failed;
  // Stays 0 when an earlier write had failed: that write has already thrown with its reason, and
  // the message here then ends after the file name.
  int error = 0;
  errno = 0;
  if (open_file->mode != FileMode::input && !file_system_.flush(open_file->handle) && !failed) {
    failed = true;
    error = errno;
  }
  errno = 0;
  if (!file_system_.close(open_file->handle) && !failed) {
    failed = true;
    error = errno;
  }
  // The handle is gone even after a failed close, so the destructor must not close it a second
  // time.
  open_file->handle = nullptr;
  // A failed close of an input file loses no data and is not reported.
  if (failed && open_file->mode != FileMode::input) {
    errno = error;
    throw RuntimeError(ErrorCode::device_io_error, "Cannot write file " + open_file->name + describe_errno());
  }
}

void Files::close_all() {
  std::optional<RuntimeError> first_error;
  // Ends even when closes fail, because close() removes its entry before it throws. Files go in
  // ascending order of number, so the error kept is that of the lowest number that failed.
  while (!open_files_.empty()) {
    try {
      close(open_files_.begin()->first);
    } catch (const RuntimeError& error) {
      if (!first_error) first_error = error;
    }
  }
  if (first_error) throw *first_error;
}

// Checks that the file is open and in one of two modes; callers that accept a single mode pass it
// twice. The reference holds until the file is closed.
Files::OpenFile& Files::file(int number, FileMode expected_a, FileMode expected_b) {
  auto found = open_files_.find(number);
  if (found == open_files_.end()) {
    throw RuntimeError(ErrorCode::bad_file_number, "Bad file number: file " + std::to_string(number) + " is not open");
  }
  OpenFile& open_file = *found->second;
  if (open_file.mode != expected_a && open_file.mode != expected_b) {
    throw RuntimeError(ErrorCode::bad_file_mode, "Bad file mode for file " + open_file.name);
  }
  return open_file;
}

void Files::write(int number, std::string_view text) {
  OpenFile& open_file = file(number, FileMode::output, FileMode::append);
  // Comes after the lookup, so an empty text still fails for a file that is closed or in the wrong
  // mode.
  if (text.empty()) return;
  errno = 0;
  if (!file_system_.write(open_file.handle, text.data(), text.size())) {
    open_file.write_failed = true;
    throw RuntimeError(ErrorCode::device_io_error, "Cannot write file " + open_file.name + describe_errno());
  }
}

// Without a text this writes an empty line, just CR LF.
void Files::write_line(int number, std::string_view text) {
  write(number, text);
  write(number, "\r\n");
}

// The blank separates this number from the next one; read_number ends a field there.
void Files::write_number(int number, float value) { write(number, number_text(value) + " "); }

// One read may bring less than was asked for, so the loop goes on until a read gives 0: of 128
// bytes, 100 may come first and 28 next. A result below `size` therefore means the end of the
// file.
std::size_t Files::read_fully(OpenFile& open_file, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    errno = 0;
    const std::ptrdiff_t read = file_system_.read(open_file.handle, data + done, size - done);
    if (read < 0) {
      throw RuntimeError(ErrorCode::device_io_error, "Cannot read file " + open_file.name + describe_errno());
    }
    if (read == 0) break;
    done += static_cast<std::size_t>(read);
  }
  return done;
}

int Files::next_byte(OpenFile& open_file) {
  char byte = 0;
  // The cast keeps byte 255 apart from EOF: as a signed char it would become -1, which is the
  // usual value of EOF.
  return read_fully(open_file, &byte, 1) == 1 ? static_cast<unsigned char>(byte) : EOF;
}

int Files::peek_byte(OpenFile& open_file) {
  const int byte = next_byte(open_file);
  // One byte of push-back is all that C guarantees, so a peek leaves at most one byte waiting and
  // repeated peeks return the same one.
  if (byte != EOF) std::ungetc(byte, open_file.handle);
  return byte;
}

// Line ends count as separators, so empty lines before a field are passed over. A comma does not,
// which lets two commas in a row stand for an empty field.
void Files::skip_separators(OpenFile& open_file) {
  for (int byte = peek_byte(open_file); byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
       byte = peek_byte(open_file)) {
    next_byte(open_file);
  }
}

// Looks at the next byte without taking it, so the test can be repeated and does not disturb the
// read that follows.
bool Files::at_end(int number) {
  OpenFile& open_file = file(number, FileMode::input, FileMode::input);
  const int byte = peek_byte(open_file);
  return byte == EOF || byte == 0x1A;  // end of data, or the old end-of-file mark
}

// Takes its delimiter along: from "12 , 7" the first call reads "12", then the blank, the comma
// and nothing more, and the next call starts at " 7". After the last number of a file the trailing
// line end is taken too, so at_end is then true.
float Files::read_number(int number) {
  OpenFile& open_file = file(number, FileMode::input, FileMode::input);
  skip_separators(open_file);
  if (peek_byte(open_file) == EOF) {
    throw RuntimeError(ErrorCode::input_past_end, "Input past end of file " + open_file.name);
  }
  std::string field;
  for (int byte = next_byte(open_file); byte != EOF; byte = next_byte(open_file)) {
    if (byte == ',' || byte == '\n') break;
    if (byte == ' ' || byte == '\r' || byte == '\t') {
      // A number ends at a blank; a comma right after it belongs to this field.
      skip_separators(open_file);
      if (peek_byte(open_file) == ',') next_byte(open_file);
      break;
    }
    field.push_back(static_cast<char>(byte));
  }
  // Out of single precision's range: the largest value with its sign, as in line input.
  return to_single_precision(text_to_number(field));
}

// Leading blanks and line ends are skipped for both forms of field. Unquoted text also loses its
// trailing blanks: "  ab  ,c" gives "ab", then "c".
std::string Files::read_field(int number) {
  OpenFile& open_file = file(number, FileMode::input, FileMode::input);
  skip_separators(open_file);
  if (peek_byte(open_file) == EOF) {
    throw RuntimeError(ErrorCode::input_past_end, "Input past end of file " + open_file.name);
  }
  std::string field;
  if (peek_byte(open_file) == '"') {
    next_byte(open_file);
    // Inside quotes commas, blanks and line ends are ordinary text, so "a, b" is one field. A
    // missing closing quote makes the field run to the end of the file.
    for (int byte = next_byte(open_file); byte != EOF && byte != '"'; byte = next_byte(open_file)) {
      field.push_back(static_cast<char>(byte));
    }
    // After the closing quote the blanks and one comma are taken as well, or the next call would
    // find the comma first and return an empty field.
    skip_separators(open_file);
    if (peek_byte(open_file) == ',') next_byte(open_file);
    return field;
  }
  for (int byte = next_byte(open_file); byte != EOF && byte != ',' && byte != '\n'; byte = next_byte(open_file)) {
    if (byte != '\r') field.push_back(static_cast<char>(byte));
  }
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

// Skips nothing first, so leading blanks stay and an empty line gives an empty string. CR bytes
// are dropped wherever they stand, which makes CR LF and LF files read alike.
std::string Files::read_line(int number) {
  OpenFile& open_file = file(number, FileMode::input, FileMode::input);
  if (peek_byte(open_file) == EOF) {
    throw RuntimeError(ErrorCode::input_past_end, "Input past end of file " + open_file.name);
  }
  std::string line;
  for (int byte = next_byte(open_file); byte != EOF && byte != '\n'; byte = next_byte(open_file)) {
    if (byte != '\r') line.push_back(static_cast<char>(byte));
  }
  return line;
}

void Files::get_record(int number, long record) {
  OpenFile& open_file = file(number, FileMode::random, FileMode::random);
  if (record < 1 || record > 16777215) {
    throw RuntimeError(ErrorCode::bad_record_number,
                       "Bad record number " + std::to_string(record) + " in file " + open_file.name);
  }
  // Zeros go in before the seek and the read, so whatever the file does not supply stays zero and
  // no byte of the previous record remains.
  open_file.record.assign(static_cast<std::size_t>(open_file.record_length), '\0');
  open_file.record_position = 0;
  // Records count from 1: record 3 of length 128 starts at byte 256.
  const long offset = (record - 1) * static_cast<long>(open_file.record_length);
  if (std::fseek(open_file.handle, offset, SEEK_SET) != 0) return;          // past the end: zeros
  read_fully(open_file, open_file.record.data(), open_file.record.size());  // a short last record keeps zeros
}

// Works in any mode, so it looks the number up itself instead of calling file().
long long Files::length(int number) {
  auto found = open_files_.find(number);
  if (found == open_files_.end()) {
    throw RuntimeError(ErrorCode::bad_file_number, "Bad file number: file " + std::to_string(number) + " is not open");
  }
  OpenFile& open_file = *found->second;
  // From the end and back, so the next read or write goes on where it was.
  errno = 0;
  // A byte pushed back by peek_byte counts as unread here, so going back to this position reads it
  // again. Seeking to the end also writes out buffered output, which the length then includes.
  const long position = std::ftell(open_file.handle);
  long end = -1;
  if (position >= 0 && std::fseek(open_file.handle, 0, SEEK_END) == 0) end = std::ftell(open_file.handle);
  if (end < 0 || std::fseek(open_file.handle, position, SEEK_SET) != 0) {
    throw RuntimeError(ErrorCode::device_io_error,
                       "Cannot read the length of file " + open_file.name + describe_errno());
  }
  return end;
}

// Random files read from the record in memory, input files from the stream itself; output and
// append files are refused.
std::string Files::read_bytes(int number, int count) {
  auto found = open_files_.find(number);
  if (found == open_files_.end()) {
    throw RuntimeError(ErrorCode::bad_file_number, "Bad file number: file " + std::to_string(number) + " is not open");
  }
  OpenFile& open_file = *found->second;
  if (count < 0)
    throw RuntimeError(ErrorCode::illegal_function_call,
                       "Illegal function call: read of " + std::to_string(count) + " bytes");
  if (open_file.mode == FileMode::random) {
    const std::size_t wanted = static_cast<std::size_t>(count);
    // The end of the record is a hard limit: at position 120 of 128, 8 bytes are given and 9 are
    // an error that leaves the position where it was. Before the first get_record the buffer is
    // empty, so any count above 0 fails.
    if (open_file.record_position + wanted > open_file.record.size()) {
      throw RuntimeError(ErrorCode::input_past_end, "Input past end of record in file " + open_file.name);
    }
    std::string bytes = open_file.record.substr(open_file.record_position, wanted);
    open_file.record_position += wanted;
    return bytes;
  }
  if (open_file.mode != FileMode::input) {
    throw RuntimeError(ErrorCode::bad_file_mode, "Bad file mode for file " + open_file.name);
  }
  std::string bytes(static_cast<std::size_t>(count), '\0');
  // All or nothing for the caller: with fewer bytes left than asked for it throws, though the
  // stream has by then moved to the end of the file.
  if (read_fully(open_file, bytes.data(), bytes.size()) != bytes.size()) {
    throw RuntimeError(ErrorCode::input_past_end, "Input past end of file " + open_file.name);
  }
  return bytes;
}

}  // namespace console
