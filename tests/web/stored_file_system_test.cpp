/*
 * Exercises `StoredFileSystem` over real files in a temporary directory, with a callback in place
 * of the browser's storage. An operation goes to the real files first and then to the callback,
 * whose result decides whether it succeeds. The tests set `storage_error_` to choose that result
 * and read `persisted_` to see how often the storage was asked. The last test drives a whole
 * program through the same object, to show that a refused save reaches the user as a message and
 * leaves the old file intact.
 */
#include "console/web/stored_file_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless_run.h"
#include "stormtrack/program.h"

namespace console::web {
namespace {

namespace fs = std::filesystem;

// A directory of its own stands for the page's memory; `persist` answers as the
// browser's storage would, and counts its calls.
class StoredFiles : public ::testing::Test {
 protected:
  // Members are initialized in declaration order, so `files_` is built before `storage_error_` and
  // `persisted_` have their values; the callback may run only once construction is over. It holds
  // `this`, so it follows later changes to `storage_error_`.
  StoredFiles() : directory_(make_directory()), files_(real_file_system(), [this] { return persist(); }) {}
  ~StoredFiles() override { fs::remove_all(directory_); }

  static fs::path make_directory() {
    std::string pattern = (fs::temp_directory_path() / "septet-stored-XXXXXX").string();
    // `mkdtemp` overwrites the X's in place with a unique name, hence the writable string; each
    // test gets an empty directory.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
  // 0 means stored; anything else is an errno value that the failing operation must pass on.
  int persist() {
    ++persisted_;
    return storage_error_;
  }
  fs::path path(const std::string& name) const { return directory_ / name; }
  void write_file(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are readable at once.
    // This bypasses `files_` and leaves `persisted_` alone.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string file_bytes(const std::string& name) const {
    std::ifstream file(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory_)) found.push_back(entry.path().filename());
    // Directory order is unspecified; sorting makes the list comparable.
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path directory_;
  StoredFileSystem files_;
  int storage_error_ = 0;
  int persisted_ = 0;
};

TEST_F(StoredFiles, AWrittenFileIsStoredWhenItIsClosedAndARenameOrRemovalAtOnce) {
  std::FILE* file = files_.open(path("trk.new"), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(files_.write(file, "new", 3));
  EXPECT_EQ(persisted_, 0);
  EXPECT_TRUE(files_.flush(file));  // before the close
  EXPECT_EQ(persisted_, 1);
  EXPECT_EQ(file_bytes("trk.new"), "new");  // in memory before the storage is written
  EXPECT_TRUE(files_.close(file));
  // Counting starts afresh, so whatever the close did does not affect the counts for the rename
  // and the removal.
  persisted_ = 0;
  write_file("trk.dat", "old");
  EXPECT_TRUE(files_.rename(path("trk.new"), path("trk.dat")));
  EXPECT_EQ(persisted_, 1);
  EXPECT_EQ(file_bytes("trk.dat"), "new");
  EXPECT_TRUE(files_.remove(path("trk.dat")));
  EXPECT_EQ(persisted_, 2);
  EXPECT_TRUE(names().empty());
}

TEST_F(StoredFiles, AChangeTheStorageRefusesFailsWithTheReasonAndARenameIsUndone) {
  storage_error_ = ENOSPC;
  std::FILE* file = files_.open(path("written"), "wb");
  ASSERT_NE(file, nullptr);
  files_.write(file, "x", 1);
  // Cleared before each operation that must fail, so that a value left from earlier cannot satisfy
  // the check.
  errno = 0;
  EXPECT_FALSE(files_.flush(file));
  EXPECT_EQ(errno, ENOSPC);
  // A refused flush leaves the file open; it still has to be closed.
  files_.close(file);
  // Removed directly, past the refusing storage, so that `names()` below sees only the rename's
  // files.
  fs::remove(path("written"));

  write_file("trk.new", "new");
  write_file("trk.dat", "old");
  errno = 0;
  EXPECT_FALSE(files_.rename(path("trk.new"), path("trk.dat")));
  EXPECT_EQ(errno, ENOSPC);
  // The rename had replaced the old contents, so undoing it means bringing back both files, not
  // just moving one name back.
  EXPECT_EQ(file_bytes("trk.dat"), "old");
  EXPECT_EQ(file_bytes("trk.new"), "new");

  // Onto a name that was not there: it is not there afterwards either.
  fs::remove(path("trk.dat"));
  EXPECT_FALSE(files_.rename(path("trk.new"), path("trk.dat")));
  EXPECT_EQ(names(), std::vector<std::string>{"trk.new"});

  // A removal is reported, not undone.
  storage_error_ = EACCES;
  errno = 0;
  EXPECT_FALSE(files_.remove(path("trk.new")));
  EXPECT_EQ(errno, EACCES);
  EXPECT_TRUE(names().empty());
}

TEST_F(StoredFiles, AFailingMemoryOperationDoesNotTouchTheStorage) {
  // With no such source the real operation fails first, and the callback must not be asked at all.
  EXPECT_FALSE(files_.rename(path("missing"), path("trk.dat")));
  EXPECT_FALSE(files_.remove(path("missing")));
  EXPECT_EQ(persisted_, 0);
}

// stormtrack's save through the page's files: a save the storage refuses (at the close
// of the new file) says why and leaves the old file, as a failing disk does on the
// desktop.
TEST_F(StoredFiles, StormtrackSaysWhyASaveFailedAndKeepsTheOldFile) {
  ConsoleSettings settings;
  settings.working_directory = directory_;
  settings.file_system = &files_;
  // The doubled backslashes hand the run a backslash and an r, not a carriage return. The same
  // keys serve the failing saves and the good one.
  const std::string save_three_fixes = "{down}{down}\\r25\\r80\\r26\\r82\\r27.5\\r85\\r\\r{down}{down}{down}\\r";
  struct Case {
    int error;
    const char* notice;
  };
  const Case cases[] = {
      {ENOSPC, "Not saved: No space left on device"},
      {EACCES, "Not saved: Permission denied"},
  };
  for (const Case& test : cases) {
    // Written anew for each case, so both start from the same one-fix track. The first line holds
    // the number of fixes less one: 0 here, 2 for the three fixes saved at the end.
    write_file("trk.dat", " 0 \r\n 25  80 \r\n");
    storage_error_ = test.error;
    const auto menu = septet::testing::run_headless(stormtrack::program(), save_three_fixes, settings);
    EXPECT_EQ(menu.row(23), test.notice);
    EXPECT_EQ(menu.row(25), "Track kept; trk.dat left as it was.");
    EXPECT_EQ(file_bytes("trk.dat"), " 0 \r\n 25  80 \r\n");
    // No half-finished new file may remain beside the old one.
    EXPECT_EQ(names(), std::vector<std::string>{"trk.dat"});
  }
  // The refused saves left the one-fix file in place, so the same keys now start from the same
  // track, and this time the save goes through.
  storage_error_ = 0;
  const auto saved = septet::testing::run_headless(stormtrack::program(), save_three_fixes, settings);
  EXPECT_EQ(saved.row(23), "");
  EXPECT_EQ(file_bytes("trk.dat"), " 2 \r\n 25  80 \r\n 26  82 \r\n 27.5  85 \r\n");
}

}  // namespace
}  // namespace console::web
