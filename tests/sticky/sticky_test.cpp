// Whole sticky dialogues headless (the menu, the page prompts, every section to its end,
// Escape, the exit), and the lesson engine's pieces on a console of their own: the menu
// prompt, the marker printer and the clearing of the lower screen.
#include "sticky/lesson_engine.h"
#include "sticky/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/graphics_screen.h"
#include "console/headless/headless_backend.h"
#include "support/headless_run.h"
#include "support/temporary_directory.h"

namespace sticky {
namespace {

namespace fs = std::filesystem;
using septet::testing::RunResult;

// A fresh working directory for each run; the letters come from the build's data.
struct Directory : septet::testing::TemporaryDirectory {
  Directory() : TemporaryDirectory("septet-sticky") {}
};

console::ConsoleSettings settings(const fs::path& working) {
  return {.counts_per_ms = counts_per_ms, .working_directory = working, .data_directories = {SEPTET_BUILD_DATA_DIR}};
}

RunResult run(std::string_view keys) {
  Directory directory;
  return septet::testing::run_headless(sticky::program(), keys, settings(directory.path));
}

// Row `row` (1-25) of a snapshot's text, trailing blanks removed.
std::string row_of(const std::string& snapshot, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = snapshot.find('\n', start) + 1;
  std::string line = snapshot.substr(start, snapshot.find('\n', start) - start);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

int prompt_count(const std::string& snapshot) {
  int count = 0;
  for (std::size_t at = snapshot.find("Press the space bar."); at != std::string::npos;
       at = snapshot.find("Press the space bar.", at + 1)) {
    ++count;
  }
  return count;
}

int prompt_row(const std::string& snapshot) {
  for (int row = 1; row <= 25; ++row) {
    if (row_of(snapshot, row).find("Press the space bar.") != std::string::npos) return row;
  }
  return 0;
}

const std::string menu_prompt_row_text = "   PRESS YOUR NUMBER:";

bool is_menu(const std::string& snapshot) {
  return row_of(snapshot, 12) == "    YOUR CHOICES ARE:" && row_of(snapshot, 22) == "   5. EXIT" &&
         row_of(snapshot, 24).rfind(menu_prompt_row_text, 0) == 0;
}

TEST(StickyMenu, TitleThenMenuThenRefusedKeysBeepWithTheirValue) {
  const RunResult result = run("06a");
  // Four waits at the menu prompt, every one with the title and the menu where they
  // were: the prompt never scrolls.
  ASSERT_EQ(result.snapshots.size(), 4u);
  for (const std::string& snapshot : result.snapshots) {
    EXPECT_TRUE(is_menu(snapshot)) << snapshot;
    EXPECT_EQ(row_of(snapshot, 9), "                   A PHYSICS LESSON");
    EXPECT_EQ(row_of(snapshot, 24), menu_prompt_row_text) << "the old value is cleared";
  }
  // The title stands for the short pause before the menu appears.
  ASSERT_FALSE(result.pauses.empty());
  EXPECT_EQ(result.pauses[0].counts, short_pause_counts);
  EXPECT_DOUBLE_EQ(result.pauses[0].duration_ms, 750);
  EXPECT_EQ(result.pauses[0].screen.row_text(12).find_first_not_of(' '), std::string::npos);
  // Each refused key: its value after the prompt during a beep.
  std::vector<std::string> beeped;
  for (const auto& pause : result.pauses) {
    const std::string row = pause.screen.row_text(24);
    if (row.find("PRESS YOUR NUMBER:") != std::string::npos && row[23] != ' ') beeped.push_back(row.substr(22, 3));
  }
  EXPECT_EQ(beeped, (std::vector<std::string>{" 0 ", " 6 ", " 0 "}));
  EXPECT_EQ(std::count_if(result.tones.begin(), result.tones.end(),
                          [](const console::Tone& tone) { return tone.frequency_hz == 800; }),
            3);
}

TEST(StickyMenu, TitleLettersSoundTheirNotesFromTheLowest) {
  const RunResult result = run("");
  // "STICKY" notes 1-6, then "COLLISIONS" notes 1-10; notes 1 to 3 lie below 37 Hz.
  ASSERT_EQ(result.tones.size(), 16u);
  std::vector<int> notes;
  for (const auto& tone : result.tones) {
    notes.push_back(static_cast<int>(std::lround(46 + 12 * std::log2(tone.frequency_hz / 440.0))));
  }
  EXPECT_EQ(notes, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_NEAR(result.tones[0].frequency_hz, 32.703, 0.001);
  // Length 1/64 at tempo 255, seven eighths of it sounding.
  EXPECT_NEAR(result.tones[0].duration_ms, 240000.0 / 255 / 64 * 7 / 8, 1e-9);
}

// A console of its own for the engine's pieces, with a key script.
class Engine : public ::testing::Test {
 protected:
  explicit Engine(std::string_view keys = "")
      : backend_(console::parse_key_script(keys)), console_(backend_, settings(directory_.path)), lesson_(console_) {}
  int pixel(int x, int y) const { return console_.graphics_screen()->plane(0).at(x, y); }

  Directory directory_;
  console::HeadlessBackend backend_;
  console::Console console_;
  Lesson lesson_;
};

class MenuChoice : public Engine {
 protected:
  MenuChoice() : Engine("3") {}
};

TEST_F(MenuChoice, ThreeIsEchoedAndChosenWithCapsLockOnInTheFlagsOnly) {
  lesson_.start();
  EXPECT_EQ(console_.peek(0x417) & 0x40, 0x40);
  EXPECT_EQ(lesson_.show_menu(), 3);
  EXPECT_EQ(console_.text_screen().row_text(24).substr(0, 25), "   PRESS YOUR NUMBER:  3 ");
  EXPECT_TRUE(fs::is_empty(directory_.path));
}

TEST(StickyPages, EscapeAtAPagePromptShowsTheTitleAgainAndTheSectionRestarts) {
  const RunResult result = run("1  \\e1");
  // Menu, pages 1-3 of the introduction, the menu again, page 1 again.
  ASSERT_EQ(result.snapshots.size(), 6u);
  EXPECT_TRUE(is_menu(result.snapshots[4]));
  EXPECT_EQ(row_of(result.snapshots[5], 2), " HELLO, PHYSICS STUDENT!");
  // The title was drawn twice, with its notes both times (the beep of page 2 aside).
  EXPECT_EQ(std::count_if(result.tones.begin(), result.tones.end(),
                          [](const console::Tone& tone) { return tone.frequency_hz < 100; }),
            32);
}

TEST(StickyPages, KeysTypedDuringAPauseOrAnAnimationAreThrownAway) {
  // Escape typed during the short pause before page 1's prompt: without the flush it
  // would end the section; the space after it shows page 2.
  const RunResult result = run("1{pause}\\e ");
  ASSERT_EQ(result.snapshots.size(), 3u);
  EXPECT_EQ(row_of(result.snapshots[2], 1), "           STICKY COLLISION");
  // Escape typed during the first step of page 2's animation: the space shows page 3.
  const RunResult animated = run("1 {pause}\\e ");
  ASSERT_EQ(animated.snapshots.size(), 4u);
  EXPECT_EQ(row_of(animated.snapshots[3], 1), " Now that you have seen the situation,");
}

struct Section {
  char key;
  // The first row and its text on each page (an "over" page: a row it added).
  std::vector<std::pair<int, std::string>> pages;
};

const Section sections[] = {
    {'1',
     {{2, " HELLO, PHYSICS STUDENT!"},
      {14, "                     TOTAL"},
      {1, " Now that you have seen the situation,"},
      {11, " Let's look at the sketch again."},
      {20, "     Here are the axes."},
      {21, " and here are the important angles."},
      {1, " As long as we're discussing notation,"},
      {1, " It looks like a lot!  That's one reason"},
      {1, " The problems we are trying to solve"},
      {20, " Learn these basic principles!!"}}},
    {'2',
     {{1, " PROBLEM SOLVING METHOD"},
      {1, " Now let's look at what we've done so"},
      {21, "     Here are the paths."},
      {22, " Here are the momentum vectors."},
      {1, " That's easy!  Now for step 3."},
      {21, "    P1x = P1 * cos(theta 1)"},
      {1, " Obviously, the next step is to find:"},
      {14, "       P2x = P2 * cos(theta 2)"},
      {1, " 5. Combine the two X-components to get"},
      {1, "         Ptx = P1x + P2x"},
      {5, " The X- and Y-parts are added"},
      {1, " 7. Finally, divide Pt by the total mass"},
      {10, " We will use this method in a problem"}}},
    {'3',
     {{1, " Ready to solve a problem? Sure you are!"},
      {21, "     Here's the situation."},
      {1, " PROBLEM:"},
      {1, " You should have:"},
      {1, " 2. P1 = m1 * v1 = 9.4 * 5"},
      {1, " 4. P2x = P2 * cos(theta 2)"},
      {1, " 6. Pt = square root of <Ptx2 + Pty2>"},
      {1, " 7. vt = Pt / mt"}}},
    {'4',
     {{1, " PROBLEM 2"},
      {1, "           STICKY COLLISION"},
      {1, " DATA"},
      {1, " Here's the solution:"},
      {1, " 5. Ptx = 1311 kg-m/s"}}},
};

TEST(StickyPages, EverySectionPagedThroughToTheMenu) {
  for (const Section& section : sections) {
    SCOPED_TRACE(section.key);
    // A space, a letter and Enter all continue.
    std::string keys(1, section.key);
    for (std::size_t i = 0; i < section.pages.size(); ++i) keys += i % 3 == 0 ? " " : i % 3 == 1 ? "x" : "\\r";
    const RunResult result = run(keys);
    ASSERT_EQ(result.snapshots.size(), section.pages.size() + 2);
    for (std::size_t page = 0; page < section.pages.size(); ++page) {
      SCOPED_TRACE(page + 1);
      const std::string& snapshot = result.snapshots[page + 1];
      EXPECT_EQ(row_of(snapshot, section.pages[page].first), section.pages[page].second) << snapshot;
      // One prompt, at column 5 of a row of the screen; the one before is gone.
      EXPECT_EQ(prompt_count(snapshot), 1) << snapshot;
      const int row = prompt_row(snapshot);
      EXPECT_EQ(row_of(snapshot, row).rfind("     Press the space bar.", 0), 0u) << snapshot;
    }
    EXPECT_TRUE(is_menu(result.snapshots.back()));
  }
}

TEST(StickyPages, TheNotationChartAndTheDataChart) {
  const RunResult result = run("1       ");
  const std::string& notation = result.snapshots[7];
  EXPECT_EQ(row_of(notation, 13), "  Mass         m1       m2       mt");
  EXPECT_EQ(row_of(notation, 19), "  X-momentum   P1x      P2x      Ptx");
  EXPECT_EQ(row_of(notation, 23), "  Angle        theta-1  theta-2  theta-t");
  EXPECT_EQ(prompt_row(notation), 25);
  // The data chart's rows follow each other with no empty rows.
  const std::string& chart = result.snapshots[8];
  const std::string dashes(40, '-');
  EXPECT_EQ(row_of(chart, 10), "               1         2         T");
  for (int row = 11; row <= 21; row += 2) EXPECT_EQ(row_of(chart, row), dashes) << row;
  EXPECT_EQ(row_of(chart, 12), " Mass     *         *         *");
  EXPECT_EQ(row_of(chart, 20), " Y-mom.   *         *         *");
  EXPECT_EQ(prompt_row(chart), 24);
}

TEST(StickyPages, AnimationStepsAreShownAndPaced) {
  // Page 2 of the introduction: 76 steps of the approach and 78 of the combined body.
  const RunResult result = run("1 ");
  const auto steps = std::count_if(result.pauses.begin(), result.pauses.end(),
                                   [](const auto& pause) { return pause.duration_ms == 20; });
  EXPECT_EQ(steps, 76 + 78);
}

TEST(StickyExit, ExitScreenThenChainToMenu) {
  const RunResult result = run("5");
  EXPECT_EQ(result.chained_to, "MENU");
  EXPECT_EQ(result.row(5), "  PROGRAM STOPPED.  LOADING THE MENU.");
}

TEST(StickyStart, MissingLetterFileIsAnErrorNamingIt) {
  Directory working;
  Directory data;
  console::ConsoleSettings s = settings(working.path);
  s.data_directories = {data.path};
  try {
    septet::testing::run_headless(sticky::program(), "", s);
    FAIL() << "no error";
  } catch (const console::RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("GLYPHS.RAN"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_empty(working.path));
}

// The marker printer on the notation chart's first row.
TEST_F(Engine, MarkersLowerOrRaiseTheCharacterBeforeThemAndTakeNoColumn) {
  console_.screen(1);
  console_.clear();
  // References: the same characters printed plainly on row 10.
  console_.locate(10, 1);
  console_.print("m12t");
  console_.locate(5, 1);
  lesson_.print_marked("  Mass         m1~       m2~       mt~");
  EXPECT_EQ(console_.text_screen().row_text(5).substr(0, 36), "  Mass         m1       m2       mt ");
  EXPECT_EQ(console_.cursor_column(), 36);
  // The m in column 16 stays; the 1 in column 17 is 4 pixels down; the next m is in
  // column 25 and its 2 in column 26, then t in 35.
  // The cell at (row, column) and the half-cells above and below it hold the reference
  // character's pixels moved down by `shift`.
  auto expect_cell = [&](int row, int column, int reference_column, int shift) {
    const int x = 8 * (column - 1), top = 8 * (row - 1), rx = 8 * (reference_column - 1);
    for (int y = -4; y < 12; ++y) {
      for (int dx = 0; dx < 8; ++dx) {
        const int ref_y = y - shift;
        const int expected = ref_y >= 0 && ref_y < 8 ? pixel(rx + dx, 72 + ref_y) : 0;
        ASSERT_EQ(pixel(x + dx, top + y), expected) << "column " << column << " " << dx << "," << y;
      }
    }
  };
  expect_cell(5, 16, 1, 0);
  expect_cell(5, 17, 2, 4);
  expect_cell(5, 25, 1, 0);
  expect_cell(5, 26, 3, 4);
  expect_cell(5, 35, 4, 4);
  // A raised 2: 4 pixels up.
  console_.locate(7, 1);
  lesson_.print_marked("x2|");
  expect_cell(7, 2, 3, -4);
}

TEST_F(Engine, MarkersWithNothingBeforeThemOrAtTheScreensEdgeDrawNothingOutside) {
  console_.screen(1);
  console_.clear();
  console_.locate(3, 1);
  lesson_.print_marked("~|");  // nothing before them on the row: ignored
  console_.locate(1, 1);
  lesson_.print_marked("a2|");  // a superscript on row 1 keeps the part that fits
  console_.locate(25, 1);
  lesson_.print_marked("b1~");  // a subscript on row 25 the same
  console_.locate(12, 1);
  lesson_.print_marked(std::string(39, 'c') + "d~");  // the last column's cell
  EXPECT_EQ(console_.text_screen().row_text(12).substr(38, 2), "cd");
  int lit_below = 0;
  for (int x = 312; x < 320; ++x)
    for (int y = 96; y < 100; ++y) lit_below += pixel(x, y) != 0;
  EXPECT_GT(lit_below, 0) << "the d in column 40 moved into row 13";
}

TEST_F(Engine, ClearBelowTwentyClearsPixelRows152To199AndTheirText) {
  console_.screen(1);
  console_.graphics_colour(8, 1);
  console_.line(0, 0, 319, 199, {.colour = 3, .shape = console::graphics::LineShape::filled_box});
  for (const int row : {19, 20, 24, 25}) {
    console_.locate(row, 1);
    console_.print(std::string(40, 'A' + static_cast<char>(row - 19)));
  }
  const console::Image before = console_.native_picture();
  lesson_.clear_below(20);
  const console::Image after = console_.native_picture();
  const console::Rgb grey = 0x555555;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; x += 7) ASSERT_EQ(after.at(x, y), y < 152 ? before.at(x, y) : grey) << x << "," << y;
  }
  // The cleared rows hold no text any more (nothing scrolled); the row above keeps its own.
  const console::TextScreen& text = console_.text_screen();
  EXPECT_EQ(text.row_text(19), std::string(40, 'A'));
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(text.row_text(row), std::string(40, ' ')) << row;
  EXPECT_EQ(console_.cursor_row(), 20);
  EXPECT_EQ(console_.cursor_column(), 1);
}

}  // namespace
}  // namespace sticky
