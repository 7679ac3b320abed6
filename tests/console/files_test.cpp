#include "console/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

#include "console/number_text.h"
#include "console/runtime_error.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh directory of its own, the files' working directory: no
// test changes the process's current directory, and concurrent runs cannot meet.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : directory_(make_directory()), files(real_file_system(), directory_) {}
  ~FilesTest() override {
    files.close_all();
    fs::remove_all(directory_);
  }
  static fs::path make_directory() {
    std::string pattern = (fs::temp_directory_path() / "septet-files-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
  std::string contents(const fs::path& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write_file(const fs::path& name, const std::string& bytes) const {
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
  }

  fs::path directory_;
  Files files;
};

TEST_F(FilesTest, NumbersAreWrittenAsPrintedWithCrLfAndReadBack) {
  files.open(1, "trk.dat", FileMode::output);
  files.write_number(1, 2);
  files.write_line(1);
  files.write_number(1, 25.5f);
  files.write_number(1, -90.25f);
  files.write_line(1);
  files.close(1);
  EXPECT_EQ(contents("trk.dat"), " 2 \r\n 25.5 -90.25 \r\n");

  files.open(2, "trk.dat", FileMode::input);
  EXPECT_EQ(files.read_number(2), 2.0f);
  EXPECT_EQ(files.read_number(2), 25.5f);
  EXPECT_FALSE(files.at_end(2));
  EXPECT_EQ(files.read_number(2), -90.25f);
  // What is left is a blank and a line end: no more numbers.
  EXPECT_THROW(files.read_number(2), RuntimeError);
  files.close_all();
}

TEST_F(FilesTest, InputSplitsOnBlanksCommasAndLineEnds) {
  write_file("in.txt", "1,2 3\r\n4 , 5\n\n6");
  files.open(1, "in.txt", FileMode::input);
  for (float expected : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) EXPECT_EQ(files.read_number(1), expected);
  EXPECT_TRUE(files.at_end(1));
  files.close(1);
}

// Beyond single precision's range a number is held at the largest value with its sign,
// the same whether it comes from a file or from an input line.
TEST_F(FilesTest, NumbersOutOfRangeReadAsTheLargestValueInFilesAndInputLines) {
  const float largest = std::numeric_limits<float>::max();
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"1E39", largest},
      {"-1E39", -largest},
      {"3.402824E+38", largest},  // just beyond the largest float
      {"3.402823E+38", 3.402823e38f},
      {"-3.5e38", -largest},
      {"1D400", largest},
      {"-1e99999999999999999999", -largest},
      {"1E-50", 0.0f},
  };
  std::string file;
  for (const auto& test_case : cases) file += std::string(test_case.text) + "\r\n";
  write_file("big.dat", file);
  files.open(1, "big.dat", FileMode::input);
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    EXPECT_EQ(files.read_number(1), test_case.value);
    const std::optional<double> typed = parse_input_number(test_case.text);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(static_cast<float>(*typed), test_case.value);
  }
  files.close(1);
}

TEST_F(FilesTest, RandomRecordsAreReadAPieceAtATime) {
  std::string bytes(1024, '\0');
  for (int i = 0; i < 1024; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i % 251);
  write_file("GLYPHS.RAN", bytes);
  files.open(1, "GLYPHS.RAN", FileMode::random, 512);
  files.get_record(1, 2);
  EXPECT_EQ(files.read_bytes(1, 8), bytes.substr(512, 8));
  EXPECT_EQ(files.read_bytes(1, 8), bytes.substr(520, 8));
  files.get_record(1, 3);  // past the end: zeros
  EXPECT_EQ(files.read_bytes(1, 4), std::string(4, '\0'));
  EXPECT_THROW(files.read_bytes(1, 600), RuntimeError);
  EXPECT_THROW(files.get_record(1, 0), RuntimeError);
  files.close_all();
}

TEST_F(FilesTest, RandomOpenCreatesAMissingFileEmpty) {
  files.open(1, "trk.dat", FileMode::random, 6);
  files.close(1);
  EXPECT_TRUE(fs::exists(directory_ / "trk.dat"));
  EXPECT_EQ(fs::file_size(directory_ / "trk.dat"), 0u);
  files.open(1, "trk.dat", FileMode::input);
  EXPECT_TRUE(files.at_end(1));
}

TEST_F(FilesTest, DataFilesAreFoundInTheDataDirectoryAfterTheCurrentOne) {
  fs::create_directories(directory_ / "data");
  write_file("data/GLYPHS.RAN", "from data");
  files.set_data_directories({directory_ / "data"});
  files.open(1, "GLYPHS.RAN", FileMode::input);
  EXPECT_EQ(files.read_line(1), "from data");
  files.close(1);
  write_file("GLYPHS.RAN", "local");
  files.open(1, "GLYPHS.RAN", FileMode::input);
  EXPECT_EQ(files.read_line(1), "local");
}

TEST_F(FilesTest, ErrorsNameWhatFailedAndTheFile) {
  try {
    files.open(1, "missing.dat", FileMode::input);
    FAIL();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::file_not_found);
    EXPECT_NE(std::string(error.what()).find("missing.dat"), std::string::npos);
  }
  EXPECT_THROW(files.read_number(3), RuntimeError);  // not open
  files.open(1, "out.txt", FileMode::output);
  EXPECT_THROW(files.open(1, "other.txt", FileMode::output), RuntimeError);
  EXPECT_THROW(files.read_number(1), RuntimeError);  // wrong mode
}

// A file system whose files cannot be created, like a full or read-only disk.
class RefusingFileSystem final : public FileSystem {
 public:
  std::FILE* open(const fs::path&, const char*) override {
    errno = EACCES;
    return nullptr;
  }
  bool exists(const fs::path&) override { return false; }
  bool rename(const fs::path&, const fs::path&) override {
    errno = EACCES;
    return false;
  }
  bool remove(const fs::path&) override {
    errno = EACCES;
    return false;
  }
};

TEST_F(FilesTest, AFailedOpenIsARunTimeErrorNotACrash) {
  RefusingFileSystem refusing;
  Files refused(refusing, directory_);
  try {
    refused.open(1, "trk.dat", FileMode::output);
    FAIL();
  } catch (const RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("trk.dat"), std::string::npos);
  }
  EXPECT_THROW(refused.rename("trk.tmp", "trk.dat"), RuntimeError);
  EXPECT_THROW(refused.remove("trk.dat"), RuntimeError);
}

TEST_F(FilesTest, RenameReplacesAndRemoveDeletes) {
  write_file("trk.tmp", "new");
  write_file("trk.dat", "old");
  files.rename("trk.tmp", "trk.dat");
  EXPECT_EQ(contents("trk.dat"), "new");
  EXPECT_FALSE(fs::exists(directory_ / "trk.tmp"));
  files.remove("trk.dat");
  EXPECT_FALSE(fs::exists(directory_ / "trk.dat"));
  EXPECT_THROW(files.remove("trk.dat"), RuntimeError);
}

// A data file is read whole; a missing one names every place it was looked for and
// leaves nothing behind.
TEST_F(FilesTest, DataFilesAreReadWholeAndAMissingOneCreatesNothing) {
  fs::create_directories(directory_ / "data");
  write_file("data/GLYPHS.RAN", std::string("\x01\x02\xff", 3));
  files.set_data_directories({directory_ / "data"});
  EXPECT_EQ(files.read_data_file("GLYPHS.RAN"), (std::vector<std::uint8_t>{1, 2, 255}));

  files.set_data_directories({directory_ / "elsewhere"});
  try {
    files.read_data_file("GLYPHS.RAN");
    FAIL();
  } catch (const RuntimeError& error) {
    const std::string message = error.what();
    EXPECT_EQ(error.code(), ErrorCode::file_not_found);
    EXPECT_NE(message.find("GLYPHS.RAN"), std::string::npos);
    EXPECT_NE(message.find((directory_ / "elsewhere").string()), std::string::npos);
    EXPECT_NE(message.find(directory_.string()), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(directory_ / "GLYPHS.RAN"));
}

// By record, only the records asked for are read; the length tells how far the file
// goes, and it stays where it was for the next read.
TEST_F(FilesTest, DataFilesOpenedByRecordAreFoundTheSameWayAndNeverCreated) {
  fs::create_directories(directory_ / "data");
  write_file("data/GLYPHS.RAN", "aaaabbbbcc");
  files.set_data_directories({directory_ / "data"});
  files.open_data_file(1, "GLYPHS.RAN", 4);
  files.get_record(1, 2);
  EXPECT_EQ(files.length(1), 10);
  EXPECT_EQ(files.read_bytes(1, 4), "bbbb");
  files.get_record(1, 3);
  EXPECT_EQ(files.read_bytes(1, 4), std::string("cc\0\0", 4));
  EXPECT_THROW(files.open_data_file(1, "GLYPHS.RAN", 4), RuntimeError);  // already open
  files.close(1);

  write_file("in.txt", "12 34");
  files.open(2, "in.txt", FileMode::input);
  EXPECT_EQ(files.read_number(2), 12.0f);
  EXPECT_EQ(files.length(2), 5);
  EXPECT_EQ(files.read_number(2), 34.0f);
  files.close(2);

  files.set_data_directories({directory_ / "elsewhere"});
  try {
    files.open_data_file(1, "GLYPHS.RAN", 4);
    FAIL();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::file_not_found);
    EXPECT_NE(std::string(error.what()).find((directory_ / "elsewhere").string()), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(directory_ / "GLYPHS.RAN"));
}

// Mode bits without a write bit keep a file as it is, even for root, whom the
// operating system would let write it.
TEST_F(FilesTest, AReadOnlyFileIsNeitherWrittenNorReplaced) {
  write_file("kept.txt", "old");
  write_file("new.txt", "new");
  fs::permissions(directory_ / "kept.txt", fs::perms::owner_read | fs::perms::group_read);
  for (FileMode mode : {FileMode::output, FileMode::append}) {
    try {
      files.open(1, "kept.txt", mode);
      FAIL();
    } catch (const RuntimeError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open file kept.txt: it is read-only");
    }
  }
  try {
    files.rename("new.txt", "kept.txt");
    FAIL();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot rename new.txt to kept.txt: it is read-only");
  }
  EXPECT_EQ(contents("kept.txt"), "old");
  EXPECT_EQ(contents("new.txt"), "new");
  // It can still be read.
  files.open(1, "kept.txt", FileMode::input);
  EXPECT_EQ(files.read_line(1), "old");
}

// A file system on a full disk: files open, writes go into the buffer, and the flush
// at the close fails as a full disk does. Every handle it gave out counts its close.
class FullDiskFileSystem final : public FileSystem {
 public:
  std::FILE* open(const fs::path&, const char* mode) override {
    static const cookie_io_functions_t full_disk{.read = nullptr,
                                                 .write = [](void*, const char*, std::size_t) -> ssize_t {
                                                   errno = ENOSPC;
                                                   return -1;
                                                 },
                                                 .seek = nullptr,
                                                 .close =
                                                     [](void* cookie) {
                                                       ++*static_cast<int*>(cookie);
                                                       return 0;
                                                     }};
    return fopencookie(&closed, mode, full_disk);
  }
  bool exists(const fs::path&) override { return true; }
  bool rename(const fs::path&, const fs::path&) override { return true; }
  bool remove(const fs::path&) override { return true; }
  int closed = 0;
};

// close_all() reports the data it could not write; the destructor closes the same files
// quietly, so a run that ends with an output file open on a full disk ends normally
// rather than in std::terminate.
TEST_F(FilesTest, OnAFullDiskCloseAllReportsAndTheDestructorClosesQuietly) {
  FullDiskFileSystem disk;
  {
    Files explicit_close(disk, directory_);
    explicit_close.open(1, "trk.dat", FileMode::output);
    explicit_close.open(2, "log.txt", FileMode::append);
    explicit_close.write_line(1, "data");  // buffered: the failure comes at the close
    explicit_close.write_line(2, "more");
    try {
      explicit_close.close_all();
      FAIL() << "the lost data was not reported";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::device_io_error);
      EXPECT_NE(std::string(error.what()).find("trk.dat"), std::string::npos) << error.what();
    }
    EXPECT_EQ(disk.closed, 2) << "every file is closed even when the first fails";
  }
  disk.closed = 0;
  {
    Files left_open(disk, directory_);
    left_open.open(1, "trk.dat", FileMode::output);
    left_open.open(2, "log.txt", FileMode::output);
    left_open.write_line(1, "data");
    left_open.write_line(2, "more");
  }
  EXPECT_EQ(disk.closed, 2);
}

TEST_F(FilesTest, AFullDiskIsReportedAtWriteOrClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  files.open(1, "/dev/full", FileMode::output);
  files.write_line(1, "data");  // buffered
  EXPECT_THROW(files.close(1), RuntimeError);
}

}  // namespace
}  // namespace console
