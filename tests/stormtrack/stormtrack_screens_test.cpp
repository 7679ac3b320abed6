// Whole stormtrack dialogues run headless: the menu and its pointer, the information
// screen, the entry of fixes with the line editor and its range checks, the clearing
// animation, the exit, and the track file through the menu, failures included. Each
// script stops where the test looks: once the keys are used up the run ends at the next
// key wait, and the screen is the one a user would see at that moment.
#include "stormtrack/stormtrack_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "stormtrack/program.h"
#include "stormtrack/storm_chart.h"
#include "stormtrack/track_file.h"
#include "support/failing_file_system.h"
#include "support/headless_run.h"

#include <sys/stat.h>

namespace stormtrack {
namespace {

using septet::testing::RunResult;
namespace fs = std::filesystem;

constexpr int black = 0, light_grey = 7, yellow = 14;

RunResult run(std::string_view keys, console::ConsoleSettings settings = {}) {
  return septet::testing::run_headless(program(), keys, std::move(settings));
}

// Row `row` (1-25) of a snapshot, trailing blanks removed.
std::string snapshot_row(const std::string& snapshot, int row) {
  std::istringstream lines(snapshot);
  std::string line;
  for (int index = 1; index <= row; ++index) std::getline(lines, line);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The menu row the pointer stands on in a snapshot, 0 when there is none.
int pointer_row(const std::string& snapshot) {
  for (int row = 10; row <= 22; row += 2) {
    if (snapshot_row(snapshot, row).starts_with("======>")) return row;
  }
  return 0;
}

int beeps(const RunResult& result) {
  int count = 0;
  for (const console::Tone& tone : result.tones) count += tone.frequency_hz > 0;
  return count;
}

// Keys that choose a menu item from the first one.
std::string item(int number) {
  std::string keys;
  for (int step = 1; step < number; ++step) keys += "{down}";
  return keys + "\\r";
}

// --- The menu --------------------------------------------------------------------

TEST(Menu, ShowsTheTitleTheItemsAndThePointerOnTheFirstItem) {
  const RunResult result = run("");
  EXPECT_EQ(result.row(4), "         STORM TRACKER");
  EXPECT_EQ(result.row(5), "         ----- -------");
  const char* items[] = {"About the program",
                         "Read Coordinates from disk",
                         "Add Coordinates",
                         "Save Coordinates to Disk",
                         "Plot Coordinates on map",
                         "Start with new coordinates",
                         "Exit"};
  for (int index = 0; index < 7; ++index) {
    const int row = 10 + 2 * index;
    EXPECT_EQ(result.row(row), (index == 0 ? "======> " : "        ") + std::string(items[index]));
    EXPECT_EQ(result.row(row + 1), "") << "row " << row + 1;
  }
  EXPECT_EQ(result.row(24), " Arrows move pointer.  ENTER selects.");
  EXPECT_EQ(result.foreground(24, 2), black);
  EXPECT_EQ(result.background(24, 2), light_grey);
  EXPECT_EQ(result.background(8, 14), light_grey);  // the credits' last row
  EXPECT_EQ(result.foreground(10, 9), light_grey);
  EXPECT_EQ(result.background(10, 9), black);
}

TEST(Menu, ArrowsMoveThePointerRoundTheItems) {
  struct Case {
    const char* keys;
    int row;
  };
  const Case cases[] = {
      {"{down}", 12},
      {"{right}", 12},
      {"{up}", 22},  // up on the first item goes to the last
      {"{left}", 22},
      {"{down}{down}{down}{down}{down}{down}", 22},
      {"{down}{down}{down}{down}{down}{down}{down}", 10},  // down on the last goes to the first
      {"{up}{down}", 10},
      {"{down}x7{f1}", 12},  // other keys do nothing
  };
  for (const Case& test : cases) {
    const RunResult result = run(test.keys);
    EXPECT_EQ(pointer_row(result.snapshots.back()), test.row) << test.keys;
    // Only one pointer shows: the old one is erased.
    int pointers = 0;
    for (int row = 10; row <= 22; row += 2)
      pointers += snapshot_row(result.snapshots.back(), row).starts_with("======>");
    EXPECT_EQ(pointers, 1) << test.keys;
  }
}

TEST(Menu, AfterEveryItemThePointerIsBackOnTheFirst) {
  const std::string directory = [] {
    std::string pattern = ::testing::TempDir() + "stormtrack-menu-XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
  }();
  console::ConsoleSettings settings;
  settings.working_directory = directory;
  for (const std::string& keys : {item(1) + "x", item(2), item(3) + "\\r", item(4), item(5), item(6) + "x"}) {
    const RunResult result = run(keys, settings);
    EXPECT_EQ(pointer_row(result.snapshots.back()), 10) << keys;
    EXPECT_EQ(result.row(4), "         STORM TRACKER") << keys;
  }
}

TEST(Menu, ExitChainsToReturn) {
  const RunResult result = run("{up}\\r");
  EXPECT_EQ(result.chained_to, "RETURN");
}

// --- The information screen ------------------------------------------------------

TEST(About, ShowsTheHeaderAndThreeParagraphsFromRowFour) {
  const RunResult result = run(item(1));
  EXPECT_EQ(result.row(1), "          STORM TRACKER");
  for (int column = 1; column <= 23; ++column) EXPECT_EQ(result.background(1, column), light_grey);
  for (int column = 1; column <= 11; ++column) EXPECT_EQ(result.background(2, column), light_grey);
  EXPECT_EQ(result.background(2, 12), black);
  EXPECT_EQ(result.foreground(1, 11), black);
  EXPECT_EQ(result.row(3), "");
  EXPECT_EQ(result.row(4), "For many residents along the Gulf Coast");
  // Paragraphs of 3, 4 and 6 lines with an empty row between them.
  for (int row = 4; row <= 18; ++row) {
    const bool gap = row == 7 || row == 12;
    EXPECT_EQ(result.row(row).empty(), gap) << "row " << row;
  }
  EXPECT_EQ(result.row(19), "");
  EXPECT_EQ(result.row(24), "           PRESS A KEY");
}

// --- Entering fixes ----------------------------------------------------------------

const std::string add = item(3);

TEST(Entry, AnEmptyTrackShowsNothingToPlotAndNoLastFix) {
  const RunResult result = run(add);
  EXPECT_EQ(result.row(21), "NOTHING TO PLOT        Caribbean Sea");
  EXPECT_EQ(result.row(22), "Add Coordinates.");
  EXPECT_EQ(result.row(23), "NORTH LATITUDE  (10-35) _");
}

TEST(Entry, AfterAFixTheLastFixIsShown) {
  const RunResult result = run(add + "25\\r80\\r");
  EXPECT_EQ(result.row(21), "Add Coordinates.       Caribbean Sea");
  EXPECT_EQ(result.row(22), "   LAST = ( 25 N, 80 W)");
  EXPECT_EQ(result.row(23), "NORTH LATITUDE  (10-35) _");
}

TEST(LineEditor, TakesOnlyThePointSlashDigitsAndColon) {
  EXPECT_EQ(run(add + "2a5").row(23), "NORTH LATITUDE  (10-35) 25_");
  EXPECT_EQ(run(add + "x-+ {up}{f1}\\e").row(23), "NORTH LATITUDE  (10-35) _");
  EXPECT_EQ(run(add + "./012345678").row(23), "NORTH LATITUDE  (10-35) ./012345678_");
  EXPECT_EQ(run(add + "9:").row(23), "NORTH LATITUDE  (10-35) 9:_");
  EXPECT_EQ(run(add + "257\\b\\b").row(23), "NORTH LATITUDE  (10-35) 2_");
  EXPECT_EQ(run(add + "\\b\\b1").row(23), "NORTH LATITUDE  (10-35) 1_");
}

// A text longer than its row has room for shows its last characters there: it never runs
// on to the rows below, which would scroll the chart away. Its length is not limited.
TEST(LineEditor, ALongTextStaysOnThePromptRow) {
  const std::string twenty = "12345678901234567890";
  struct Case {
    std::string typed;
    std::string row_23;
  };
  const Case cases[] = {
      {"1234567890123", "NORTH LATITUDE  (10-35) 1234567890123_"},
      {"123456789012345", "NORTH LATITUDE  (10-35) 123456789012345_"},
      {twenty, "NORTH LATITUDE  (10-35) 678901234567890_"},
      {twenty + "\\b\\b\\b\\b\\b\\b", "NORTH LATITUDE  (10-35) 12345678901234_"},
  };
  for (const Case& test : cases) {
    const RunResult result = run(add + test.typed);
    EXPECT_EQ(result.row(23), test.row_23) << test.typed;
    EXPECT_EQ(result.row(24), "") << test.typed;
  }
  const RunResult rejected = run(add + twenty + twenty + twenty + "\\r");
  EXPECT_EQ(rejected.row(8), "            Gulf");  // the chart has not scrolled
  EXPECT_EQ(rejected.row(23), "NORTH LATITUDE  (10-35) _");
  EXPECT_EQ(rejected.row(24), "");
  EXPECT_EQ(beeps(rejected), 1);
  // The whole text counts, however long.
  EXPECT_EQ(run(add + "25.00000000000000000000001\\r").row(23), "WEST LONGITUDE (60-105) _");
}

TEST(LineEditor, TheValueIsTheLongestLeadingNumber) {
  EXPECT_EQ(typed_value("12/5"), 12);
  EXPECT_EQ(typed_value("12:5"), 12);
  EXPECT_EQ(typed_value("25.5.1"), 25.5f);
  EXPECT_EQ(typed_value(""), 0);
  EXPECT_EQ(typed_value("."), 0);
  EXPECT_EQ(typed_value("/25"), 0);
}

// A value out of range beeps and asks again; 0 or Enter alone leaves.
TEST(Entry, RangeChecks) {
  struct Case {
    std::string keys;
    std::string prompt;  // the question asked after the keys
    int beeps;
    std::string last_line;  // row 22 after the keys
  };
  const Case cases[] = {
      {"9.9\\r", "NORTH LATITUDE  (10-35) _", 1, "Add Coordinates."},
      {"35.1\\r", "NORTH LATITUDE  (10-35) _", 1, "Add Coordinates."},
      {"10\\r", "WEST LONGITUDE (60-105) _", 0, "Add Coordinates."},
      {"10\\r105\\r", "NORTH LATITUDE  (10-35) _", 0, "   LAST = ( 10 N, 105 W)"},
      {"35\\r60\\r", "NORTH LATITUDE  (10-35) _", 0, "   LAST = ( 35 N, 60 W)"},
      {"12/5\\r", "WEST LONGITUDE (60-105) _", 0, "Add Coordinates."},
      {"20\\r12/5\\r", "WEST LONGITUDE (60-105) _", 1, "Add Coordinates."},
      {"20\\r59.9\\r105.5\\r", "WEST LONGITUDE (60-105) _", 2, "Add Coordinates."},
  };
  for (const Case& test : cases) {
    const RunResult result = run(add + test.keys);
    EXPECT_EQ(result.row(23), test.prompt) << test.keys;
    EXPECT_EQ(beeps(result), test.beeps) << test.keys;
    EXPECT_EQ(result.row(22), test.last_line) << test.keys;
  }
}

TEST(Entry, ZeroOrEnterAloneLeavesWithoutStoringTheFix) {
  for (const std::string keys : {"\\r", "0\\r", "25\\r\\r", "25\\r0\\r", "25\\r.\\r"}) {
    // Back on the menu; adding again shows the track is still empty.
    const RunResult result = run(add + keys + add);
    EXPECT_EQ(result.row(21), "NOTHING TO PLOT        Caribbean Sea") << keys;
    EXPECT_EQ(result.row(22), "Add Coordinates.") << keys;
  }
}

TEST(Entry, NoDigitsOfARejectedEntryStay) {
  const RunResult result = run(add + "123456789\\r");
  EXPECT_EQ(result.row(23), "NORTH LATITUDE  (10-35) _");
  const RunResult longitude = run(add + "25.125\\r1000000\\r");
  EXPECT_EQ(longitude.row(23), "WEST LONGITUDE (60-105) _");
}

TEST(Entry, AFullTrackTakesNoMoreFixes) {
  std::string keys = add;
  for (int fix = 0; fix < 41; ++fix) keys += "20\\r" + std::to_string(60 + fix) + "\\r";
  const RunResult full = run(keys);
  EXPECT_EQ(full.row(22), "   LAST = ( 20 N, 100 W)");
  EXPECT_EQ(full.row(23), "Track full: 41 fixes.  Press a key.");
  const RunResult back = run(keys + "x");
  EXPECT_EQ(pointer_row(back.snapshots.back()), 10);
  EXPECT_EQ(back.row(4), "         STORM TRACKER");
}

// The chart's blue background is its border too; the text screens after it are black
// round, as at the start.
TEST(Menu, AfterAPlotTheMenuAndTheInformationScreenHaveABlackBorder) {
  const std::string plotted = add + "25\\r80\\r\\r" + item(5) + "xx";
  struct Case {
    std::string keys;
    int row;
    const char* text;
  } cases[] = {{plotted, 4, "         STORM TRACKER"}, {plotted + item(1), 1, "          STORM TRACKER"}};
  for (const Case& test : cases) {
    const RunResult result = run(test.keys);
    EXPECT_EQ(result.row(test.row), test.text) << test.keys;
    EXPECT_EQ(result.screen.border(), black) << test.keys;
  }
}

// --- Starting again ------------------------------------------------------------------

TEST(StartAgain, TheWordSlidesAcrossRowTwentyAndTheTrackIsEmptied) {
  const RunResult result = run(add + "25\\r80\\r\\r" + item(6) + "x" + item(5));
  std::vector<septet::testing::Pause> steps;
  for (const auto& pause : result.pauses) {
    if (std::abs(pause.counts - clearing_step_counts) < 0.5) steps.push_back(pause);
  }
  ASSERT_EQ(steps.size(), 51u);
  // Each step writes over the start of the row; the rest still shows the item's text.
  const std::string item_row = "        Start with new coordinates      ";
  auto expected = [&](std::string_view written) { return std::string(written) + item_row.substr(written.size()); };
  auto row_20 = [&](std::size_t step) { return steps[step].screen.row_text(20); };
  EXPECT_EQ(row_20(0), expected("."));
  EXPECT_EQ(row_20(10), expected("CLEARING..."));
  EXPECT_EQ(row_20(15), expected("     CLEARING..."));
  EXPECT_EQ(row_20(38), expected("                            CLEARING..."));
  EXPECT_EQ(row_20(39), expected("                             CLEARING.."));
  EXPECT_EQ(row_20(49), std::string(40, ' '));
  EXPECT_EQ(steps.back().screen.row_text(20), std::string(40, ' '));
  double total_ms = 0;
  for (const auto& step : steps) total_ms += step.duration_ms;
  EXPECT_NEAR(total_ms, 1000, 100);
  // Then the empty chart with its prompt, and afterwards nothing to plot.
  bool chart_prompt = false;
  for (const std::string& snapshot : result.snapshots) {
    chart_prompt = chart_prompt || snapshot_row(snapshot, 1) == "           Press a key";
  }
  EXPECT_TRUE(chart_prompt);
  EXPECT_EQ(result.pauses.back().screen.row_text(18).substr(8, 15), "NOTHING TO PLOT");
}

// --- The track file through the menu -------------------------------------------------

class TrackFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "stormtrack-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    settings_.working_directory = directory_;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(directory_, ignored);
  }

  fs::path path(std::string_view name) const { return directory_ / std::string(name); }
  void write_file(std::string_view name, std::string_view bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string file_bytes(std::string_view name) const {
    std::ifstream file(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  RunResult run_here(std::string_view keys) const { return run(keys, settings_); }
  // The names in the directory, so a test sees that no temporary file is left.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory_)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path directory_;
  console::ConsoleSettings settings_;
};

const std::string three_fixes = add + "25\\r80\\r26\\r82\\r27.5\\r85\\r\\r";

TEST_F(TrackFile, SavingWritesTheExampleBytes) {
  const RunResult result = run_here(three_fixes + item(4));
  EXPECT_EQ(file_bytes("trk.dat"), " 2 \r\n 25  80 \r\n 26  82 \r\n 27.5  85 \r\n");
  EXPECT_EQ(names(), std::vector<std::string>{"trk.dat"});
  EXPECT_EQ(result.row(23), "");
  const auto saving = result.pauses.back();
  EXPECT_DOUBLE_EQ(saving.counts, file_pause_counts);
  EXPECT_NEAR(saving.duration_ms, 1200, 50);
  EXPECT_EQ(saving.screen.row_text(16).substr(0, 24), "        SAVING . . .    ");
}

TEST_F(TrackFile, TracksOfOneTwoAndFortyOneFixesReadBack) {
  std::string forty_one;
  for (int fix = 0; fix < 41; ++fix) forty_one += "20.5\\r" + std::to_string(60 + fix) + "\\r";
  struct Case {
    std::string fixes;
    std::string last_line;
  };
  const Case cases[] = {
      {"25.5\\r80.25\\r", "   LAST = ( 25.5 N, 80.25 W)"},
      {"25\\r80\\r30\\r90\\r", "   LAST = ( 30 N, 90 W)"},
      {forty_one, "   LAST = ( 20.5 N, 100 W)"},
  };
  for (const Case& test : cases) {
    const std::string leave = test.fixes == forty_one ? "x" : "\\r";
    run_here(add + test.fixes + leave + item(4));
    const std::string saved = file_bytes("trk.dat");
    // A fresh run reads the file and shows its last fix on the entry screen.
    const RunResult result = run_here(item(2) + add);
    EXPECT_EQ(result.row(22), test.last_line);
    EXPECT_EQ(run_here(item(2)).row(23), "") << "no notice";
    // Saving what was read writes the same bytes.
    run_here(item(2) + item(4));
    EXPECT_EQ(file_bytes("trk.dat"), saved);
  }
}

TEST_F(TrackFile, SavingAnEmptyTrackLeavesTheFileAsItWas) {
  write_file("trk.dat", " 0 \r\n 25  80 \r\n");
  run_here(item(4));
  EXPECT_EQ(file_bytes("trk.dat"), " 0 \r\n 25  80 \r\n");
  run_here(item(6) + "x" + item(4));
  EXPECT_EQ(file_bytes("trk.dat"), " 0 \r\n 25  80 \r\n");
}

TEST_F(TrackFile, ReadingAMissingFileGivesAnEmptyTrackAndLeavesAnEmptyFile) {
  const RunResult result = run_here(add + "25\\r80\\r\\r" + item(2) + add);
  EXPECT_EQ(result.row(21), "NOTHING TO PLOT        Caribbean Sea");
  EXPECT_TRUE(fs::exists(path("trk.dat")));
  EXPECT_EQ(file_bytes("trk.dat"), "");
  const auto reading = result.pauses.back();
  EXPECT_DOUBLE_EQ(reading.counts, file_pause_counts);
  EXPECT_EQ(reading.screen.row_text(12).substr(0, 24), "        READING . . .   ");
  // An empty file reads as an empty track too.
  EXPECT_EQ(run_here(add + "25\\r80\\r\\r" + item(2) + add).row(21), "NOTHING TO PLOT        Caribbean Sea");
}

// A file that gives no track: a notice on the menu, the track in memory as it was, the
// file untouched, and the program goes on.
TEST_F(TrackFile, ABadFileNeverLosesTheTrackInMemory) {
  struct Case {
    const char* bytes;
    const char* notice;
  };
  const Case cases[] = {
      {" 2 \r\n 25  80 \r\n 26  82 \r\n", "Not read: trk.dat holds too few fixes"},
      {" 1 \r\n 25  80 \r\n 26 \r\n", "Not read: trk.dat holds too few fixes"},
      {" 1 \r\n 25  80 \r\n 26  west \r\n", "Not read: text in trk.dat, not numbers"},
      {"storm\r\n", "Not read: text in trk.dat, not numbers"},
      {" 0 \r\n", "Not read: trk.dat holds no fix"},
      {" 1.5 \r\n 25  80 \r\n 26  82 \r\n", "Not read: trk.dat has a bad fix count"},
  };
  for (const Case& test : cases) {
    write_file("trk.dat", test.bytes);
    const RunResult menu = run_here(add + "30\\r90\\r\\r" + item(2));
    EXPECT_EQ(menu.row(23), test.notice) << test.bytes;
    EXPECT_EQ(menu.foreground(23, 1), yellow);
    EXPECT_EQ(menu.row(25), "The track in memory is unchanged.");
    EXPECT_EQ(pointer_row(menu.snapshots.back()), 10);
    const RunResult entry = run_here(add + "30\\r90\\r\\r" + item(2) + add);
    EXPECT_EQ(entry.row(22), "   LAST = ( 30 N, 90 W)") << test.bytes;
    EXPECT_EQ(file_bytes("trk.dat"), test.bytes);
    // The notice goes with the next item.
    EXPECT_EQ(run_here(add + "30\\r90\\r\\r" + item(2) + item(1) + "x").row(23), "");
  }
}

TEST_F(TrackFile, AOneFixTrackLoads) {
  write_file("trk.dat", " 0 \r\n 25.5  80.25 \r\n");
  EXPECT_EQ(run_here(item(2) + add).row(22), "   LAST = ( 25.5 N, 80.25 W)");
}

TEST_F(TrackFile, AnyLineEndSeparatesTheNumbers) {
  write_file("trk.dat", "1\r25\r80\r26\n82.5\r\n");
  EXPECT_EQ(run_here(item(2) + add).row(22), "   LAST = ( 26 N, 82.5 W)");
}

TEST_F(TrackFile, MoreThanFortyOneFixesLoadTheFirstFortyOneAndSaySo) {
  std::string bytes = " 49 \r\n";
  for (int fix = 0; fix < 50; ++fix) bytes += " 20  " + std::to_string(60 + fix) + " \r\n";
  write_file("trk.dat", bytes);
  const RunResult menu = run_here(item(2));
  EXPECT_EQ(menu.row(23), "Read the first 41 fixes of trk.dat:");
  EXPECT_EQ(menu.row(25), "a track holds at most 41 fixes.");
  const RunResult entry = run_here(item(2) + add);
  EXPECT_EQ(entry.row(22), "   LAST = ( 20 N, 100 W)");
  EXPECT_EQ(entry.row(23), "Track full: 41 fixes.  Press a key.");
}

// The files layer's seam: it makes opening, writing or reading fail as a disk would.
class FaultyFileSystem final : public console::FileSystem {
 public:
  enum class Fault { read_only, full_disk, unreadable };
  explicit FaultyFileSystem(Fault fault) : fault_(fault) {}

  std::FILE* open(const fs::path& path, const char* mode) override {
    const bool writing = mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, '+') != nullptr;
    if (fault_ == Fault::read_only && writing) {
      errno = EROFS;
      return nullptr;
    }
    if (fault_ == Fault::full_disk && writing && path.filename() == "trk.new") {
      return std::fopen("/dev/full", mode);
    }
    if (fault_ == Fault::unreadable && path.filename() == "trk.dat") {
      errno = EACCES;
      return nullptr;
    }
    return console::real_file_system().open(path, mode);
  }
  bool exists(const fs::path& path) override { return console::real_file_system().exists(path); }
  bool rename(const fs::path& from, const fs::path& to) override {
    return console::real_file_system().rename(from, to);
  }
  bool remove(const fs::path& path) override { return console::real_file_system().remove(path); }

 private:
  Fault fault_;
};

TEST_F(TrackFile, AFailedSaveKeepsTheTrackAndTheOldFile) {
  using Fault = FaultyFileSystem::Fault;
  struct Case {
    Fault fault;
    const char* notice;
  };
  const Case cases[] = {
      {Fault::read_only, "Not saved: Read-only file system"},
      {Fault::full_disk, "Not saved: No space left on device"},
  };
  for (const Case& test : cases) {
    write_file("trk.dat", " 0 \r\n 25  80 \r\n");
    FaultyFileSystem faulty(test.fault);
    settings_.file_system = &faulty;
    const RunResult menu = run_here(three_fixes + item(4));
    EXPECT_EQ(menu.row(23), test.notice);
    EXPECT_EQ(menu.row(25), "Track kept; trk.dat left as it was.");
    EXPECT_EQ(file_bytes("trk.dat"), " 0 \r\n 25  80 \r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"trk.dat"});
    // The track is still there.
    EXPECT_EQ(run_here(three_fixes + item(4) + add).row(22), "   LAST = ( 27.5 N, 85 W)");
  }
}

// A directory, a FIFO or a link to a device where trk.dat should be: neither read (a
// FIFO would wait for a writer, a device may never end) nor replaced, and the notice
// says what it is.
TEST_F(TrackFile, WhatIsNoFileIsNeitherReadNorReplaced) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    fs::file_type type;
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, fs::file_type::fifo},
      {"a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, fs::file_type::character},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    test.make(path("trk.dat"));
    const RunResult saved = run_here(three_fixes + item(4));
    EXPECT_EQ(saved.row(23), std::string("Not saved: trk.dat is ") + test.what);
    EXPECT_EQ(saved.row(25), "Track kept; trk.dat left as it was.");
    const RunResult read = run_here(three_fixes + item(2));
    EXPECT_EQ(read.row(23), std::string("Not read: trk.dat is ") + test.what);
    EXPECT_EQ(read.row(25), "The track in memory is unchanged.");
    EXPECT_EQ(run_here(three_fixes + item(2) + add).row(22), "   LAST = ( 27.5 N, 85 W)");
    EXPECT_EQ(fs::status(path("trk.dat")).type(), test.type);
    EXPECT_EQ(names(), std::vector<std::string>{"trk.dat"});
    fs::remove_all(path("trk.dat"));
  }
}

// The mode bits decide, so the test holds when it runs as root, whom they do not stop.
TEST_F(TrackFile, AReadOnlyFileIsReadButNeverReplaced) {
  write_file("trk.dat", " 0 \r\n 25  80 \r\n");
  fs::permissions(path("trk.dat"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const RunResult menu = run_here(three_fixes + item(4));
  EXPECT_EQ(menu.row(23), "Not saved: trk.dat is read-only");
  EXPECT_EQ(menu.row(25), "Track kept; trk.dat left as it was.");
  EXPECT_EQ(file_bytes("trk.dat"), " 0 \r\n 25  80 \r\n");
  EXPECT_EQ(fs::status(path("trk.dat")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(names(), std::vector<std::string>{"trk.dat"});
  EXPECT_EQ(run_here(three_fixes + item(4) + add).row(22), "   LAST = ( 27.5 N, 85 W)");
  EXPECT_EQ(run_here(three_fixes + item(2) + add).row(22), "   LAST = ( 25 N, 80 W)");
}

// The file is read as a stream to its end, however far into it the numbers stand; one
// over 1 MB is not read, and the track in memory stays.
TEST_F(TrackFile, TheNumbersAreReadWhereverTheyStandUpToTheBound) {
  constexpr std::uintmax_t bound = 1024 * 1024;
  struct Case {
    std::string bytes;
    std::uintmax_t size;  // the file is made this long (zero bytes after the text)
    std::string last_line;
  };
  const Case cases[] = {
      // A number across the 64 KiB mark, and a whole track after it.
      {" 0 \r\n 25 " + std::string(65'000, ' ') + "82 \r\n", 0, "   LAST = ( 25 N, 82 W)"},
      {std::string(70'000, ' ') + " 1 \r\n 25  80 \r\n 26  82 \r\n", 0, "   LAST = ( 26 N, 82 W)"},
      {" 0 \r\n 26  83 \r\n", bound, "   LAST = ( 26 N, 83 W)"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.last_line);
    write_file("trk.dat", test.bytes);
    if (test.size > 0) fs::resize_file(path("trk.dat"), test.size);
    const RunResult menu = run_here(three_fixes + item(2));
    EXPECT_EQ(menu.row(23), "");
    EXPECT_EQ(run_here(three_fixes + item(2) + add).row(22), test.last_line);
  }
  write_file("trk.dat", " 0 \r\n 26  83 \r\n");
  fs::resize_file(path("trk.dat"), bound + 1);
  const RunResult refused = run_here(three_fixes + item(2));
  EXPECT_EQ(refused.row(23), "Not read: trk.dat is over 1 MB");
  EXPECT_EQ(refused.row(25), "The track in memory is unchanged.");
  EXPECT_EQ(run_here(three_fixes + item(2) + add).row(22), "   LAST = ( 27.5 N, 85 W)");
  EXPECT_EQ(fs::file_size(path("trk.dat")), bound + 1);
}

TEST_F(TrackFile, AFileThatCannotBeReadKeepsTheTrack) {
  write_file("trk.dat", " 0 \r\n 25  80 \r\n");
  FaultyFileSystem faulty(FaultyFileSystem::Fault::unreadable);
  settings_.file_system = &faulty;
  const RunResult menu = run_here(three_fixes + item(2));
  EXPECT_EQ(menu.row(23), "Not read: trk.dat: Permission denied");
  EXPECT_EQ(run_here(three_fixes + item(2) + add).row(22), "   LAST = ( 27.5 N, 85 W)");
  EXPECT_EQ(file_bytes("trk.dat"), " 0 \r\n 25  80 \r\n");
}

// Every step of a save and of a read made to fail in turn through the files layer's
// seam: the notice names the file and why, the menu comes back, the track in memory is
// the one it was, the old trk.dat is there byte for byte, no temporary file is left and
// no file is left open. Where the step can be done without (the open for update that
// creates a missing file, the close of a file that was only read, a read that gives
// part of what was asked) the read goes on and the file's track comes in. A run without
// a fault counts each path's steps, and the table must cover every one of them.
TEST_F(TrackFile, EveryFailingStepOfASaveOrAReadKeepsTheTrackAndTheOldFile) {
  using septet::testing::FailingFileSystem;
  using septet::testing::FileFault;
  using septet::testing::FileStep;
  using Kind = FileFault::Kind;
  const std::string old_file = " 1 \r\n 25  80 \r\n 26  82 \r\n";
  const std::string save = three_fixes + item(4), read = three_fixes + item(2);
  const std::string in_memory = "   LAST = ( 27.5 N, 85 W)", from_file = "   LAST = ( 26 N, 82 W)";
  const std::string not_saved = "Track kept; trk.dat left as it was.", unchanged = "The track in memory is unchanged.";
  struct Case {
    const std::string& keys;
    FileFault fault;
    std::string notice;  // rows 23 and 25 of the menu afterwards
    const std::string& second_line;
    const std::string& last_fix;  // the entry screen's last fix afterwards
  };
  const std::string none;
  const Case cases[] = {
      {save, {Kind::fails, FileStep::open_output}, "Not saved: Input/output error", not_saved, in_memory},
      {save, {Kind::fails, FileStep::write}, "Not saved: Input/output error", not_saved, in_memory},
      {save, {Kind::fails, FileStep::flush}, "Not saved: Input/output error", not_saved, in_memory},
      {save, {Kind::fails, FileStep::close}, "Not saved: Input/output error", not_saved, in_memory},
      {save, {Kind::fails, FileStep::rename}, "Not saved: trk.dat: Input/output error", not_saved, in_memory},
      // The read opens trk.dat for update (creating it when it is missing) and closes it,
      // then opens it for input, reads it and closes it.
      {read, {Kind::fails, FileStep::open_input, 1}, "", none, from_file},  // opened read-only instead
      {read, {Kind::fails, FileStep::flush, 1}, "Not read: trk.dat: Input/output error", unchanged, in_memory},
      {read, {Kind::fails, FileStep::close, 1}, "Not read: trk.dat: Input/output error", unchanged, in_memory},
      {read, {Kind::fails, FileStep::open_input, 2}, "Not read: trk.dat: Input/output error", unchanged, in_memory},
      {read, {Kind::fails, FileStep::read}, "Not read: trk.dat: Input/output error", unchanged, in_memory},
      {read, {Kind::read_part, FileStep::read}, "", none, from_file},
      {read, {Kind::read_end, FileStep::read}, "Not read: Input past end of file trk.dat", unchanged, in_memory},
      {read, {Kind::fails, FileStep::close, 2}, "", none, from_file},
  };

  auto covered = [&](const std::string& keys, Kind kind, FileStep step, int nth) {
    return std::any_of(std::begin(cases), std::end(cases), [&](const Case& test) {
      return &test.keys == &keys && test.fault.kind == kind && test.fault.step == step && test.fault.nth == nth;
    });
  };
  for (const std::string* keys : {&save, &read}) {
    write_file("trk.dat", old_file);
    FailingFileSystem counting;
    settings_.file_system = &counting;
    run_here(*keys);
    for (FileStep step : septet::testing::all_file_steps) {
      for (int nth = 1; nth <= counting.count(step); ++nth) {
        const std::vector<Kind> kinds = step == FileStep::read
                                            ? std::vector{Kind::fails, Kind::read_part, Kind::read_end}
                                            : std::vector{Kind::fails};
        for (Kind kind : kinds) {
          EXPECT_TRUE(covered(*keys, kind, step, nth))
              << (keys == &save ? "save: " : "read: ") << step_name(step) << " " << nth << " has no case";
        }
      }
    }
  }

  for (const Case& test : cases) {
    SCOPED_TRACE((&test.keys == &save ? "save, " : "read, ") + std::string(step_name(test.fault.step)) + " " +
                 std::to_string(test.fault.nth) + " kind " + std::to_string(static_cast<int>(test.fault.kind)));
    write_file("trk.dat", old_file);
    FailingFileSystem failing(test.fault);
    settings_.file_system = &failing;
    const RunResult menu = run_here(test.keys);
    EXPECT_TRUE(failing.fired());
    EXPECT_EQ(failing.open_files(), 0u);
    EXPECT_EQ(menu.row(23), test.notice);
    EXPECT_EQ(menu.row(25), test.second_line);
    EXPECT_EQ(pointer_row(menu.snapshots.back()), 10);
    EXPECT_EQ(file_bytes("trk.dat"), old_file);
    EXPECT_EQ(names(), std::vector<std::string>{"trk.dat"});

    FailingFileSystem again(test.fault);
    settings_.file_system = &again;
    EXPECT_EQ(run_here(test.keys + add).row(22), test.last_fix);
  }
}

}  // namespace
}  // namespace stormtrack
