// Whole comets dialogues headless: Escape at its key waits, the moving dot, the quizzes'
// answers, tallies and routing, the orbit's closing animation, and the notes the title
// and an answer line play. The pieces that are easier to see on their own (the comet's
// XOR move) run on a console of their own.
#include "comets/comet_lesson.h"
#include "comets/comet_quiz.h"
#include "comets/comet_screens.h"
#include "comets/program.h"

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

namespace comets {
namespace {

namespace fs = std::filesystem;
using septet::testing::RunResult;

// A fresh working directory for each run; the letters come from the build's data.
struct Directory : septet::testing::TemporaryDirectory {
  Directory() : TemporaryDirectory("septet-comets") {}
};

console::ConsoleSettings settings(const fs::path& working) {
  return {.counts_per_ms = counts_per_ms, .working_directory = working, .data_directories = {SEPTET_BUILD_DATA_DIR}};
}

RunResult run(std::string_view keys, bool pictures = false) {
  Directory directory;
  return septet::testing::run_headless(comets::program(), keys, settings(directory.path), {.keep_pictures = pictures});
}

// The keys that lead through the sections: the title and the introduction, then the
// first lesson's six page prompts.
const std::string to_first_quiz = "        ";
// Answers, each followed by the page prompt's key, then the result's prompt.
std::string answers(std::string_view digits) {
  std::string keys;
  for (const char digit : digits) keys += std::string(1, digit) + " ";
  return keys + " ";
}
const std::string first_quiz_right = answers("321");
// The narration's prompt, the prompt before the closing animation, the space bar there.
const std::string through_orbit = "   ";
// The title wait, then five page prompts.
const std::string through_old_comets = "      ";
const std::string to_second_quiz = to_first_quiz + first_quiz_right + through_orbit + through_old_comets;

// Row `row` (1-25) of a snapshot's text, trailing blanks removed.
std::string row_of(const std::string& snapshot, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = snapshot.find('\n', start) + 1;
  std::string line = snapshot.substr(start, snapshot.find('\n', start) - start);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

bool lit(const console::Image& picture, int x, int y) { return picture.at(x, y) != 0; }

int note_of(const console::Tone& tone) {
  return static_cast<int>(std::lround(46 + 12 * std::log2(tone.frequency_hz / 440.0)));
}

const std::string stop_row = "  PROGRAM STOPPED.  LOADING THE MENU.";

TEST(CometsStop, EscapeAtAnyKeyWaitStopsWithTheMessageAndChainsToTheMenu) {
  const struct {
    const char* where;
    std::string keys;
  } cases[] = {
      {"the title", "\\e"},
      {"a lesson's page prompt", "  \\e"},
      {"the old-comet lesson's PRESS . . .", to_first_quiz + first_quiz_right + through_orbit + "\\e"},
  };
  for (const auto& c : cases) {
    const RunResult result = run(c.keys);
    EXPECT_EQ(result.chained_to, "MENU") << c.where;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(result.row(row), row == 3 ? stop_row : "") << c.where;
  }
  // Just before that last Escape, the old-comet lesson waited at its first screen.
  const RunResult before = run(to_first_quiz + first_quiz_right + through_orbit);
  EXPECT_EQ(before.row(2), " WHAT HAPPENS TO OLD COMETS?");
  EXPECT_EQ(before.row(4), " PRESS . . .");
}

TEST(CometsLesson, TheMovingDotStopsAt80AndTheTitleSeedsTheRandomNumbers) {
  const RunResult result = run("  ", true);
  ASSERT_EQ(result.pictures.size(), 3u);
  const console::Image& stars = result.pictures[2];
  ASSERT_EQ(stars.width, 320);
  EXPECT_TRUE(lit(stars, 80, 70));
  for (int x = 0; x < 80; ++x) EXPECT_FALSE(lit(stars, x, 70)) << x;
  // The dot moved in 81 steps of 100 delay units, after the star screen's 2001 units
  // (the other pauses are waits for room in the music queue).
  int steps = 0;
  int star_pauses = 0;
  for (const auto& pause : result.pauses) {
    steps += std::abs(pause.counts - 100 * delay_factor) < 1e-6 ? 1 : 0;
    if (std::abs(pause.counts - 2001 * delay_factor) < 1e-6) {
      ++star_pauses;
      EXPECT_NEAR(pause.duration_ms, 1000, 1);
      EXPECT_EQ(pause.screen.row_text(18).substr(0, 36), " At first a comet looks like a star.");
    }
  }
  EXPECT_EQ(steps, 81);
  EXPECT_EQ(star_pauses, 1);
  // Seeded from the clock's seconds: the same stars for the same seconds, others for
  // another second (one second's wait at the title).
  const RunResult again = run("  ", true);
  const RunResult later = run("{wait:1000}  ", true);
  EXPECT_EQ(again.pictures[2].pixels, stars.pixels);
  EXPECT_NE(later.pictures[2].pixels, stars.pixels);
}

TEST(CometsLesson, KeysTypedDuringAnAnimationAreThrownAway) {
  // Escape during the dot's move: the next wait throws it away and waits for the space.
  const RunResult result = run("  {pause}\\e ");
  EXPECT_TRUE(result.chained_to.empty());
  EXPECT_EQ(result.row(18), " The comet falls in toward the sun.");
}

// A console of its own for the pieces.
class Pieces : public ::testing::Test {
 protected:
  Pieces() : backend_(console::parse_key_script("")), console_(backend_, settings(directory_.path)), lesson_(console_) {
    backend_.on_pause([this](double) { ++pauses_; });
    console_.screen(1);
  }
  int pixel(int x, int y) const { return console_.graphics_screen()->plane(0).at(x, y); }

  Directory directory_;
  console::HeadlessBackend backend_;
  console::Console console_;
  Lesson lesson_;
  int pauses_ = 0;
};

TEST_F(Pieces, TheCometMovesByXorPutsAndStopsAt263LeavingTheStarsItPassed) {
  // A comet of three colours inside its block, and a star on its way.
  console_.point_set(141, 55, 1);
  console_.point_set(150, 64, 2);
  console_.point_set(163, 73, 3);
  console_.point_set(200, 60, 3);
  move_comet(lesson_);
  EXPECT_EQ(pauses_, 61);
  EXPECT_EQ(pixel(263, 55), 1);
  EXPECT_EQ(pixel(272, 64), 2);
  EXPECT_EQ(pixel(285, 73), 3);
  EXPECT_EQ(pixel(200, 60), 3);
  for (int x = 0; x < 320; ++x) {
    for (int y = 0; y < 200; ++y) {
      const bool comet = (x == 263 && y == 55) || (x == 272 && y == 64) || (x == 285 && y == 73);
      if (!comet && !(x == 200 && y == 60)) {
        ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
      }
    }
  }
}

// Where the quiz figure's head is when it stands at (x, y) on the tally.
bool figure_at(const console::Image& picture, int x, int y) { return lit(picture, x + 4, y + 3); }

TEST(CometsQuiz, OnlyOneToFourAnswerAndOtherKeysAskForAnother) {
  // "5", "0", a letter, Escape and a cursor key, then the right answer.
  const RunResult result = run(to_first_quiz + "50a\\e{up}3", true);
  EXPECT_TRUE(result.chained_to.empty());
  // The message stands while its tune plays, and is gone when the question waits again:
  // six waits for an answer to the first question.
  EXPECT_TRUE(std::any_of(result.pauses.begin(), result.pauses.end(), [](const auto& pause) {
    return pause.screen.row_text(24).starts_with("Press another key.");
  }));
  int waits = 0;
  for (const std::string& snapshot : result.snapshots) {
    if (row_of(snapshot, 9) == " Pick an answer and press the number.") {
      EXPECT_EQ(row_of(snapshot, 12), "  The nucleus of a comet is made of");
      ++waits;
      EXPECT_EQ(row_of(snapshot, 24), "                      gas and rocks.");
    }
  }
  EXPECT_EQ(waits, 6);
  // Each time three notes, 20, 10 and 5, in quarter notes.
  std::vector<int> sad;
  for (const auto& tone : result.tones) {
    if (tone.duration_ms > 200) sad.push_back(note_of(tone));
  }
  EXPECT_EQ(sad.size(), 15u);
  EXPECT_EQ(std::vector<int>(sad.begin(), sad.begin() + 3), (std::vector<int>{20, 10, 5}));
  // The message went again, and the answer counted once: one figure beside RIGHT.
  EXPECT_EQ(result.row(22), "     R I G H T");
  EXPECT_EQ(result.row(24).substr(0, 18), std::string(18, ' '));
  const console::Image& tally = result.pictures.back();
  EXPECT_TRUE(figure_at(tally, tally_x(1), tally_right_y));
  EXPECT_FALSE(figure_at(tally, tally_x(2), tally_right_y));
  EXPECT_FALSE(figure_at(tally, tally_x(1), tally_wrong_y));
}

TEST(CometsQuiz, ThreeRightAnswersStandBesideRight) {
  const RunResult result = run(to_first_quiz + "3 2 1", true);
  const console::Image& tally = result.pictures.back();
  EXPECT_EQ(result.row(2), "                           RIGHT");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(figure_at(tally, tally_x(i), tally_right_y), i <= 3) << i;
    EXPECT_FALSE(figure_at(tally, tally_x(i), tally_wrong_y)) << i;
  }
  EXPECT_EQ(tally_x(1), 264);
  EXPECT_EQ(tally_x(3), 286);
  // The frame of the last right answer, option 1, ends in colour 2 (magenta).
  EXPECT_EQ(tally.at(145, 110), tally.at(tally_x(1) + 4, tally_right_y + 6));
}

TEST(CometsQuiz, AWrongAnswerWipesTheOtherOptionsAndNamesTheRightOne) {
  const RunResult result = run(to_first_quiz + "1", true);
  EXPECT_EQ(result.row(22), "    Number 3 was right.");
  // In the text as on the screen: only the right option is left.
  for (const int row : {14, 17, 18, 23, 24}) EXPECT_EQ(result.row(row), "") << row;
  EXPECT_EQ(result.row(20), "                   3. frozen gases,");
  EXPECT_EQ(result.row(21), "                      dust, and rocks.");
  const console::Image& picture = result.pictures.back();
  const auto option_lit = [&](int option) {
    const Frame area = option_area(option);
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        if (lit(picture, x, y)) return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(option_lit(1));
  EXPECT_FALSE(option_lit(2));
  EXPECT_TRUE(option_lit(3));
  EXPECT_FALSE(option_lit(4));
  EXPECT_TRUE(figure_at(picture, tally_x(1), tally_wrong_y));
  EXPECT_FALSE(figure_at(picture, tally_x(1), tally_right_y));
  // The dotted line from the figure toward option 1 stays; its last dot went with the
  // option.
  EXPECT_TRUE(lit(picture, 11, 136));
  EXPECT_TRUE(lit(picture, 149, 109));
}

TEST(CometsQuiz, RightAnswersDecideWhereEachQuizLeads) {
  const struct {
    const char* what;
    std::string keys;
    int row;
    std::string text;
  } cases[] = {
      {"first quiz, none right: the review from the stars", to_first_quiz + answers("444"), 18,
       " At first a comet looks like a star."},
      {"first quiz, one right: the quiz again", to_first_quiz + answers("344"), 12,
       "  The nucleus of a comet is made of"},
      {"first quiz, all right: the orbit", to_first_quiz + answers("321"), 16,
       "Sun-Mercury-Venus-Earth-Mars...Jupiter"},
      {"second quiz, none right: the orbit again", to_second_quiz + answers("1111"), 16,
       "Sun-Mercury-Venus-Earth-Mars...Jupiter"},
      {"second quiz, one right: the quiz again", to_second_quiz + answers("2111"), 12, "  Old comets become"},
      {"second quiz, all right: the title", to_second_quiz + answers("2334"), 15, "  H E L L O !"},
  };
  for (const auto& c : cases) {
    const RunResult result = run(c.keys);
    EXPECT_EQ(result.exit_code, console::HeadlessBackend::script_used_up_exit_code) << c.what;
    EXPECT_EQ(result.row(c.row), c.text) << c.what;
  }
  // The results said so.
  const RunResult none = run(to_first_quiz + answers("444").substr(0, 6));
  EXPECT_EQ(none.row(10), " You got every answer wrong.");
  EXPECT_EQ(none.row(12), " You get a review.");
  const RunResult two = run(to_second_quiz + answers("2311").substr(0, 8));
  EXPECT_EQ(two.row(10), " You only got two right.");
}

TEST(CometsOrbit, TheClosingAnimationEndsOnlyOnTheSpaceBar) {
  const std::string to_closing = to_first_quiz + first_quiz_right + "  ";
  const RunResult result = run(to_closing + "x\\e{up}{f1} ");
  EXPECT_TRUE(result.chained_to.empty());
  EXPECT_EQ(result.row(2), " WHAT HAPPENS TO OLD COMETS?");
  // While it ran: the text of the closing screen, waiting for the next key each time.
  const RunResult circling = run(to_closing + "x\\e{up}{f1}");
  EXPECT_EQ(circling.row(19), " Watch the orbit for a while.");
  EXPECT_EQ(circling.row(21), " Press the space bar to go on.");
  for (const int row : {18, 20, 22, 23, 24}) EXPECT_EQ(circling.row(row), "") << row;
  // It runs at the pace of the music queue: one 1/32 note at tempo 120 a step, so a
  // user who watches it for ten seconds sees about 160 steps.
  const RunResult watched = run(to_closing + "{wait:10000} ");
  EXPECT_EQ(watched.row(2), " WHAT HAPPENS TO OLD COMETS?");
  int steps = 0;
  for (const auto& tone : watched.tones) steps += std::abs(tone.duration_ms - 62.5 * 7 / 8) < 1e-6 ? 1 : 0;
  EXPECT_NEAR(steps, 160, 20);
}

TEST(CometsSound, TheTitleRisesThroughEightyNotesThenSpellsItsSixLetters) {
  const RunResult result = run("");
  ASSERT_EQ(result.tones.size(), 86u);
  for (int i = 0; i < 80; ++i) EXPECT_EQ(note_of(result.tones[static_cast<std::size_t>(i)]), i + 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(note_of(result.tones[static_cast<std::size_t>(80 + i)]), i + 1);
  // 1/64 notes at tempo 255, seven eighths sounding; note 0 is a rest before the first.
  const double note_ms = 240000.0 / 255 / 64;
  EXPECT_NEAR(result.tones[0].start_ms, note_ms, 1e-9);
  EXPECT_NEAR(result.tones[0].duration_ms, note_ms * 7 / 8, 1e-9);
}

TEST(CometsSound, AnAnswerLinePlaysFortyEightNotesInTwoRisingRuns) {
  const RunResult before = run(to_first_quiz);
  const RunResult result = run(to_first_quiz + "3");
  std::vector<int> notes;
  for (std::size_t i = before.tones.size(); i < result.tones.size() && notes.size() < 48; ++i) {
    notes.push_back(note_of(result.tones[i]));
  }
  ASSERT_EQ(notes.size(), 48u);
  EXPECT_EQ(notes.front(), 11);
  EXPECT_EQ(notes[23], 80);
  EXPECT_EQ(notes[24], 41);
  EXPECT_EQ(notes.back(), 76);
  for (std::size_t i = 1; i < 48; ++i) {
    if (i != 24) {
      EXPECT_GT(notes[i], notes[i - 1]) << i;
    }
  }
}

TEST(CometsStart, MissingLetterFileIsAnErrorNamingIt) {
  Directory working;
  Directory data;
  console::ConsoleSettings s = settings(working.path);
  s.data_directories = {data.path};
  try {
    septet::testing::run_headless(comets::program(), "", s);
    FAIL() << "no error";
  } catch (const console::RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("GLYPHS.RAN"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_empty(working.path));
}

TEST(CometsRouting, NextSectionFollowsTheRightCount) {
  EXPECT_EQ(next_section(Section::title), Section::first_lesson);
  EXPECT_EQ(next_section(Section::first_lesson_review), Section::first_quiz);
  EXPECT_EQ(next_section(Section::orbit_lesson), Section::old_comet_lesson);
  const Section first[] = {Section::first_lesson_review, Section::first_quiz, Section::orbit_lesson,
                           Section::orbit_lesson};
  const Section second[] = {Section::orbit_lesson, Section::second_quiz, Section::second_quiz, Section::title,
                            Section::title};
  for (int right = 0; right <= 3; ++right) EXPECT_EQ(next_section(Section::first_quiz, right), first[right]);
  for (int right = 0; right <= 4; ++right) EXPECT_EQ(next_section(Section::second_quiz, right), second[right]);
}

}  // namespace
}  // namespace comets
