// Whole quiz dialogues run headless. The answers are arranged at random, but a run is
// reproducible (the seed is the clock's seconds, and the headless clock starts at noon),
// so a Player finds each right answer by running the keys so far and reading the
// question screen where that run stops, then adds the key and goes on.
#include "wordquiz/quiz_screens.h"
#include "wordquiz/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless/headless_backend.h"
#include "console/sound/music_string.h"
#include "support/headless_run.h"
#include "wordquiz/quiz_engine.h"

namespace wordquiz {
namespace {

using septet::testing::RunResult;

constexpr int script_used_up = console::HeadlessBackend::script_used_up_exit_code;
constexpr double beep_hz = 800.0;

RunResult run_keys(std::string_view keys) { return septet::testing::run_headless(wordquiz::program(), keys); }

// `length` cells of a row from `column`, as code page 437 bytes, blanks included.
std::string cells(const console::TextScreen& screen, int row, int column, std::size_t length) {
  return screen.row_text(row).substr(static_cast<std::size_t>(column - 1), length);
}
std::string cells(const RunResult& result, int row, int column, std::size_t length) {
  return cells(result.screen, row, column, length);
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Row `row` (1-25) of a snapshot, trailing blanks removed.
std::string snapshot_row(const std::string& snapshot, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = snapshot.find('\n', start) + 1;
  return trimmed(snapshot.substr(start, snapshot.find('\n', start) - start));
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

std::vector<std::string> snapshots_with(const RunResult& result, std::string_view part) {
  std::vector<std::string> found;
  for (const std::string& snapshot : result.snapshots) {
    if (contains(snapshot, part)) found.push_back(snapshot);
  }
  return found;
}

int beeps(const RunResult& result) {
  return static_cast<int>(std::count_if(result.tones.begin(), result.tones.end(),
                                        [](const console::Tone& tone) { return tone.frequency_hz == beep_hz; }));
}

double note_hz(int note) { return console::sound::note_frequency_hz(note); }

// The digit of the right answer on the question screen a run stopped at.
int right_digit(const RunResult& result) {
  const std::string word = trimmed(result.row(2).substr(result.row(2).find_first_not_of(' ')));
  std::optional<Question> question;
  for (int n = 1; n <= 27 && !question; ++n) {
    std::optional<Question> candidate = load_question(question_bank(), n);
    if (candidate && candidate->word == word) question = candidate;
  }
  if (!question) {
    ADD_FAILURE() << "no question screen: row 2 is \"" << word << "\"";
    return 1;
  }
  const std::string& right = question->answers[static_cast<std::size_t>(question->right_slot)];
  for (int row = 4; row <= 21; ++row) {
    const std::string text = result.row(row);
    const std::size_t digit_at = text.find_first_not_of(' ');
    if (digit_at == std::string::npos || text.compare(digit_at + 1, 2, ") ") != 0) continue;
    const std::string shown = text.substr(digit_at + 3);
    const std::size_t room = 40 - (digit_at + 3);
    if (!shown.empty() && shown == trimmed(right.substr(0, room))) return text[digit_at] - '0';
  }
  ADD_FAILURE() << "right answer \"" << right << "\" not on the screen";
  return 1;
}

class Player {
 public:
  explicit Player(std::string keys) : keys_(std::move(keys)) {}

  int right() const { return right_digit(run_keys(keys_)); }
  // A wrong digit for the question on screen now.
  int wrong() const { return right() == 1 ? 2 : 1; }
  void type(std::string_view keys) { keys_ += keys; }
  void answer_right() { keys_ += static_cast<char>('0' + right()); }
  void answer_wrong_then_right() {
    const int digit = right();
    keys_ += static_cast<char>('0' + (digit == 1 ? 2 : 1));
    keys_ += static_cast<char>('0' + digit);
  }
  const std::string& keys() const { return keys_; }
  RunResult result() const { return run_keys(keys_); }

 private:
  std::string keys_;
};

// Name, scoring, then the three instruction pages.
const std::string intro_scoring = "bob\\ry   ";
const std::string intro_no_scoring = "bob\\rn   ";

// --- Start-up, name and scoring choice -------------------------------------------------------

TEST(WordquizStart, TitleScreen) {
  const RunResult result = run_keys("");
  EXPECT_EQ(result.exit_code, script_used_up);
  EXPECT_EQ(result.row(3), "   &&&&&&&   MR. QUIVALDO  &&&&&&&");
  EXPECT_EQ(cells(result, 5, 15, 12), "PRESENTS....");
  EXPECT_EQ(cells(result, 8, 16, 8), "WORDQUIZ");
  EXPECT_EQ(result.row(16), "   PLEASE TYPE IN YOUR");
  EXPECT_EQ(result.row(17), "   FIRST NAME AND THEN");
  EXPECT_EQ(result.row(18), "   PRESS THE 'RETURN ' KEY ?");
}

TEST(WordquizStart, NameChecks) {
  struct Case {
    std::string typed;  // name keys, refused tries first
    std::string welcome;
    int refusals;
  };
  const std::vector<Case> cases = {
      {"bob\\r", " WELCOME, BOB....", 0},
      {"xz\\rbob\\r", " WELCOME, BOB....", 1},  // no vowel
      {"y\\rTy\\r", " WELCOME, TY....", 1},     // too short, then accepted
      {"abcdefghijklmnopqrst\\r", " WELCOME, ABCDEFGHIJKLMN....", 0},
      {"\\r\\rjo_[x\\{\\r", " WELCOME, JO_[X{....", 2},    // only a to z are capitalised
      {"ren\xC3\xA9\\r", " WELCOME, REN\xC3\xA9....", 0},  // an accented letter stays as typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const RunResult result = run_keys(c.typed + "y");
    EXPECT_EQ(result.row(3), c.welcome);
    EXPECT_EQ(beeps(result), c.refusals);
  }
}

// A refused name leaves nothing behind, and a line too long for the prompt's row (up to
// one that scrolls the screen) leaves the title and the name rows in their places.
TEST(WordquizStart, TypedNameLeavesNoTextBehind) {
  struct Case {
    std::string keys;
    std::string row_18;
    bool scoring_question;
  };
  const std::string long_line(60, 'x');
  const std::string scrolling_line(300, 'x');
  const std::vector<Case> cases = {
      {"xzxzxzxz\\rbo", "   PRESS THE 'RETURN ' KEY ? bo", false},
      {long_line + "\\rbo", "   PRESS THE 'RETURN ' KEY ? bo", false},
      {scrolling_line + "\\rbo", "   PRESS THE 'RETURN ' KEY ? bo", false},
      {"bo" + long_line + "\\r", "   PRESS THE 'RETURN ' KEY ? boxxxxxxxxx", true},
      {"bo" + scrolling_line + "\\r", "   PRESS THE 'RETURN ' KEY ? boxxxxxxxxx", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    const RunResult result = run_keys(c.keys);
    EXPECT_EQ(result.row(3), "   &&&&&&&   MR. QUIVALDO  &&&&&&&");
    EXPECT_EQ(cells(result, 12, 6, 28), "ONE OF THE SEPTET COLLECTION");
    for (int row = 13; row <= 15; ++row) EXPECT_EQ(result.row(row), "") << row;
    EXPECT_EQ(result.row(16), "   PLEASE TYPE IN YOUR");
    EXPECT_EQ(result.row(17), "   FIRST NAME AND THEN");
    EXPECT_EQ(result.row(18), c.row_18);
    for (int row : {19, 20, 23, 24}) EXPECT_EQ(result.row(row), "") << row;
    EXPECT_EQ(result.row(21), c.scoring_question ? "       DO YOU WANT SCORING?" : "");
    EXPECT_EQ(result.row(22), c.scoring_question ? "       PRESS Y OR N:" : "");
  }
}

TEST(WordquizStart, ScoringChoiceTakesOnlyYOrN) {
  const RunResult result = run_keys("bob\\rq7\\ey");
  EXPECT_EQ(beeps(result), 3);
  EXPECT_EQ(result.row(17), " YOU GET POINTS FOR EVERY QUESTION YOU");
  const RunResult without = run_keys("bob\\rN");
  EXPECT_EQ(without.row(17), "");
  EXPECT_EQ(without.row(24), "   PRESS THE SPACE BAR TO CONTINUE.");
}

// --- Escape before any question ------------------------------------------------------------------

// Escape on an instruction page: the end screen judges no question (no verdict, no
// "NOW", no retake offer) and says good-bye.
TEST(WordquizEndScreen, EscapeAtAnInstructionPageJudgesNoQuestion) {
  for (const std::string& spaces : {std::string(), std::string(" "), std::string("  ")}) {
    SCOPED_TRACE(spaces.size() + 1);
    const RunResult result = run_keys("bob\\ry" + spaces + "\\e x");
    EXPECT_EQ(result.chained_to, "menu");
    for (int row = 4; row <= 7; ++row) EXPECT_EQ(trimmed(cells(result, row, 2, 38)), "") << row;
    EXPECT_EQ(cells(result, 8, 4, 17), " YOUR SCORE IS:  ");
    EXPECT_EQ(trimmed(cells(result, 8, 21, 18)), "      0");
    EXPECT_EQ(trimmed(cells(result, 12, 2, 38)), "   IT WAS FUN! TRY IT AGAIN");
    EXPECT_EQ(trimmed(cells(result, 15, 2, 38)), "   GOOD-BYE FOR NOW...");
    EXPECT_EQ(trimmed(cells(result, 16, 2, 38)), "            --- MR. QUIVALDO");
    EXPECT_TRUE(snapshots_with(result, "YOU'VE LEARNED").empty());
    EXPECT_TRUE(snapshots_with(result, "RETAKE").empty());
  }
  const RunResult without = run_keys("bob\\rn\\ex");
  EXPECT_EQ(without.chained_to, "menu");
  EXPECT_TRUE(snapshots_with(without, "SCORE").empty());
}

// The verdict row stays inside the frame: a name too long for the rest of it goes on to
// the next row under the verdict, and the rows after it follow.
TEST(WordquizEndScreen, LongNameStaysInsideTheFrame) {
  struct Case {
    std::string typed;
    std::vector<std::string> rows;  // rows 4 to 7, columns 2 to 39
  };
  const std::vector<Case> cases = {
      {"bob", {"   YOU'RE REALLY LEARNING, BOB.", "   YOU ANSWERED 2 OUT OF 3", "   QUESTIONS CORRECTLY!", ""}},
      {"christophe",  // ends at column 39
       {"   YOU'RE REALLY LEARNING, CHRISTOPHE.", "   YOU ANSWERED 2 OUT OF 3", "   QUESTIONS CORRECTLY!", ""}},
      {"christopher",  // its full stop would fall on the frame
       {"   YOU'RE REALLY LEARNING,", "   CHRISTOPHER.", "   YOU ANSWERED 2 OUT OF 3", "   QUESTIONS CORRECTLY!"}},
      {"maximilianbobo",
       {"   YOU'RE REALLY LEARNING,", "   MAXIMILIANBOBO.", "   YOU ANSWERED 2 OUT OF 3", "   QUESTIONS CORRECTLY!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Player player(c.typed + "\\rn   ");
    player.answer_right();
    player.type(" ");
    player.answer_right();
    player.type(" ");
    player.answer_wrong_then_right();
    player.type("\\e");
    const RunResult result = player.result();
    for (int row = 4; row <= 7; ++row) {
      EXPECT_EQ(trimmed(cells(result, row, 2, 38)), c.rows[static_cast<std::size_t>(row - 4)]) << row;
      EXPECT_EQ(cells(result, row, 1, 1), "\xBA") << row;
      EXPECT_EQ(cells(result, row, 40, 1), "\xBA") << row;
    }
    EXPECT_EQ(trimmed(cells(result, 10, 2, 38)), "   WOULD YOU LIKE TO RETAKE THE");
  }
}

// --- One question ----------------------------------------------------------------------------------

TEST(WordquizQuestion, QuestionScreenLayout) {
  const RunResult result = run_keys(intro_scoring);
  EXPECT_EQ(result.exit_code, script_used_up);
  // SALUBRIOUS is the longest text: margin (36 - 10) / 2 = 13, the word at column 8.
  EXPECT_EQ(cells(result, 2, 8, 10), "SALUBRIOUS");
  std::set<std::string> shown;
  for (int slot = 1; slot <= 4; ++slot) {
    const std::string line = trimmed(cells(result, 2 * slot + 2, 13, 28));
    EXPECT_EQ(line.substr(0, 4), " " + std::to_string(slot) + ") ");
    shown.insert(line.substr(4));
  }
  EXPECT_EQ(shown, (std::set<std::string>{"HEALTHFUL", "SALTY", "SLIPPERY", "MOURNFUL"}));
  EXPECT_EQ(result.row(24), " PLEASE PRESS A NUMBER FROM 1 TO 4.");
}

TEST(WordquizQuestion, WrongTriesEscapeAndReveal) {
  Player player(intro_scoring);
  const int right = player.right();
  std::vector<int> wrong;
  for (int digit = 1; digit <= 4; ++digit) {
    if (digit != right) wrong.push_back(digit);
  }
  const std::string w(1, static_cast<char>('0' + wrong[0]));
  // Escape before the third wrong try only beeps; so do 0, 5 and a letter.
  player.type("\\e0" + w + "5" + std::string(1, static_cast<char>('0' + wrong[1])) + "\\ea" +
              std::string(1, static_cast<char>('0' + wrong[2])));
  const RunResult before_reveal = player.result();
  player.type("\\e");
  const RunResult revealed = player.result();
  EXPECT_EQ(beeps(revealed), 5);

  // The feedback of each wrong try, at the answer prompt that follows it.
  const std::vector<std::string> first = snapshots_with(revealed, "I'M SORRY");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(snapshot_row(first[0], 22), " I'M SORRY, " + w + " IS NOT THE CORRECT ANSWER.");
  EXPECT_EQ(snapshot_row(first[0], 23), " PLEASE TRY IT AGAIN.......");
  const std::vector<std::string> second = snapshots_with(revealed, "HAVING TROUBLE");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(snapshot_row(second[0], 22), " YOU SEEM TO BE HAVING TROUBLE WITH THIS");
  EXPECT_EQ(snapshot_row(second[0], 23), " ONE.  PLEASE RELAX AND TAKE YOUR TIME.");
  EXPECT_EQ(snapshot_row(before_reveal.snapshots.back(), 22), " PLEASE TRY AGAIN, OR PRESS 'Escape'");
  EXPECT_EQ(snapshot_row(before_reveal.snapshots.back(), 23), " TO GO ON TO THE NEXT QUESTION.");
  EXPECT_EQ(before_reveal.foreground(22, 2), 14);

  // The reveal, the explanation, the progress line and the continue prompt.
  EXPECT_EQ(revealed.row(12), "    THE CORRECT ANSWER IS " + std::to_string(right) + " .");
  EXPECT_EQ(revealed.row(15), "      MOUNTAIN AIR IS SALUBRIOUS.");
  EXPECT_EQ(revealed.row(21), "      1 DONE OUT OF 27 QUESTIONS.");
  EXPECT_EQ(revealed.row(24), "   PRESS THE SPACE BAR TO CONTINUE.");
  EXPECT_EQ(revealed.row(25), " PRESS THE 'ESC' KEY IF YOU ARE TIRED.");
  EXPECT_EQ(revealed.foreground(25, 2), 14);

  // "N10N3" after each wrong try, the lowest note at its own frequency; then the
  // 550-count pause; the reveal pauses 200 counts.
  int low_notes = 0;
  for (const console::Tone& tone : revealed.tones) {
    if (std::abs(tone.frequency_hz - note_hz(3)) < 0.01) ++low_notes;
  }
  EXPECT_EQ(low_notes, 3);
  std::vector<double> counts;
  for (const auto& pause : revealed.pauses) {
    if (std::abs(pause.counts - wrong_try_pause_counts) < 0.5 || std::abs(pause.counts - reveal_pause_counts) < 0.5) {
      counts.push_back(std::round(pause.counts));
    }
  }
  EXPECT_EQ(counts, (std::vector<double>{550, 550, 550, 200}));

  // Space goes on to question 2, with no scoring screen after a reveal.
  Player going_on = player;
  going_on.type(" ");
  EXPECT_NE(going_on.result().row(2).find("SALUTARY"), std::string::npos);
  // Escape at the continue prompt: the end screen judges one question (no verdict), the
  // question is missed, so the retake is offered; "n" says good-bye.
  player.type("\\e");
  const RunResult end = player.result();
  EXPECT_EQ(trimmed(cells(end, 4, 2, 38)), "");
  EXPECT_EQ(trimmed(cells(end, 8, 2, 38)), "   *** PRESS SPACE BAR FOR SCORE ***");
  player.type(" ");
  const RunResult offer = player.result();
  EXPECT_EQ(cells(offer, 8, 4, 21), " YOUR SCORE IS NOW:  ");
  EXPECT_EQ(trimmed(cells(offer, 8, 25, 14)), "  0");
  EXPECT_EQ(trimmed(cells(offer, 10, 2, 38)), "   WOULD YOU LIKE TO RETAKE THE");
  EXPECT_EQ(trimmed(cells(offer, 11, 2, 38)), "   QUESTIONS YOU MISSED?");
  EXPECT_EQ(trimmed(cells(offer, 13, 2, 38)), "   (PLEASE ENTER A 'Y' OR AN 'N')");
  player.type("qn");
  const RunResult farewell = player.result();
  EXPECT_EQ(trimmed(cells(farewell, 12, 2, 38)), "   IT WAS FUN! TRY IT AGAIN");
  player.type("x");
  EXPECT_EQ(player.result().chained_to, "menu");
}

// The long pause (after the title line) lasts 1.5 s; a wrong try's pause stays short.
TEST(WordquizQuestion, PausesAtTheirRealLengths) {
  Player player(intro_scoring);
  player.type(std::string(1, static_cast<char>('0' + player.wrong())));
  const RunResult result = player.result();
  std::vector<double> long_pauses, wrong_pauses;
  for (const auto& pause : result.pauses) {
    if (std::abs(pause.counts - long_pause_counts) < 0.5) long_pauses.push_back(pause.duration_ms);
    if (std::abs(pause.counts - wrong_try_pause_counts) < 0.5) wrong_pauses.push_back(pause.duration_ms);
  }
  ASSERT_EQ(long_pauses.size(), 1u);
  EXPECT_NEAR(long_pauses[0], 1500.0, 0.01);
  ASSERT_EQ(wrong_pauses.size(), 1u);
  EXPECT_NEAR(wrong_pauses[0], 15.0, 0.01);
}

TEST(WordquizQuestion, RightAfterWrongTriesGivesNothing) {
  Player player(intro_scoring);
  player.answer_wrong_then_right();
  const RunResult found = player.result();
  EXPECT_EQ(cells(found, 12, 6, 30), "*** CHOICE  " + std::to_string(player.right()) + "  IS CORRECT! ***");
  player.type(" ");
  const RunResult next = player.result();
  EXPECT_TRUE(snapshots_with(next, "*** SCORING").empty());
  EXPECT_EQ(next.row(2).find("SALUTARY"), 7u);
  // The next right answer starts the count again: 3 points, no run bonus.
  player.answer_right();
  player.type(" ");
  const RunResult scored = player.result();
  EXPECT_EQ(cells(scored, 1, 6, 28), "********* SCORING **********");
  EXPECT_EQ(scored.row(5), " BOB,");
  EXPECT_EQ(scored.row(7), " YOU GET 3 POINTS FOR A CORRECT ANSWER.");
  EXPECT_FALSE(contains(scored.screen.row_text(9), "FOR GETTING"));
  EXPECT_TRUE(snapshots_with(scored, "POINTS!").size() == 1);
}

// Six right answers at the first try, with scoring: the run bonuses, the count-up notes
// (the lowest notes of all on the first screen) and the celebrations' tunes.
TEST(WordquizQuestion, SixRightAnswersInARow) {
  Player player(intro_scoring);
  for (int question = 1; question <= 6; ++question) {
    player.answer_right();
    player.type("  ");
  }
  const RunResult result = player.result();
  const std::vector<std::string> screens = snapshots_with(result, "********* SCORING **********");
  ASSERT_EQ(screens.size(), 6u);
  const std::vector<int> expected_bonus = {0, 1, 1, 2, 2, 3};
  int score = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const std::string& screen = screens[i];
    score += 3;
    if (expected_bonus[i] == 0) {
      EXPECT_FALSE(contains(screen, "FOR GETTING"));
    } else {
      const std::string s = expected_bonus[i] > 1 ? "S" : "";
      EXPECT_EQ(snapshot_row(screen, 9), " YOU GET  " + std::to_string(expected_bonus[i]) + "  POINT" + s +
                                             " FOR GETTING  " + std::to_string(i + 1));
      EXPECT_EQ(snapshot_row(screen, 10), " RIGHT ANSWERS IN A ROW.");
      score += expected_bonus[i];
    }
    // A hard-question bonus, when one came, adds its points.
    for (int row = 9; row <= 14; ++row) {
      const std::string text = snapshot_row(screen, row);
      if (text.rfind(" PLUS ", 0) == 0) {
        score += std::stoi(text.substr(6));
        EXPECT_EQ(snapshot_row(screen, row + 1), " REALLY HARD QUESTION, BOB.");
      }
    }
    int scored_row = 0;
    for (int row = 9; row <= 20; ++row) {
      if (snapshot_row(screen, row).rfind(" YOU HAVE SCORED", 0) == 0) scored_row = row;
    }
    ASSERT_NE(scored_row, 0);
    const std::string row_text = snapshot_row(screen, scored_row);
    const int column = 21 - (score >= 10 ? 2 : 0);
    EXPECT_EQ(trimmed(row_text.substr(static_cast<std::size_t>(column - 1))),
              " " + std::to_string(score) + (score >= 10 ? "    POINTS!" : "   POINTS!"));
  }

  // The first count-up goes 0, 1, 2, 3: notes 1, 2, 2, 3, each 1/32 at tempo 255.
  std::vector<double> count_up;
  for (const console::Tone& tone : result.tones) {
    if (std::abs(tone.duration_ms - 240000.0 / (255 * 32)) < 0.01) count_up.push_back(tone.frequency_hz);
  }
  ASSERT_GE(count_up.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(count_up[i], note_hz(std::vector<int>{1, 2, 2, 3}[i]), 0.001);
  EXPECT_NEAR(count_up[0], 32.70, 0.01);

  // Tune notes are 1/64 at tempo 255, legato, back to back: every unbroken run of them
  // is a tune (or one half of tune D or E), note for note.
  std::vector<std::vector<int>> tunes;
  for (Celebration tune :
       {Celebration::tune_a, Celebration::tune_b, Celebration::tune_c, Celebration::tune_d, Celebration::tune_e}) {
    std::vector<int> part;
    for (int note : tune_notes(tune)) {
      if (note == 0) {
        tunes.push_back(part);
        part.clear();
      } else {
        part.push_back(note);
      }
    }
    if (!part.empty()) tunes.push_back(part);
  }
  std::vector<std::vector<double>> played;
  double last_end = -1;
  for (const console::Tone& tone : result.tones) {
    if (std::abs(tone.duration_ms - 240000.0 / (255 * 64)) > 0.01) continue;
    if (played.empty() || std::abs(tone.start_ms - last_end) > 0.01) played.emplace_back();
    played.back().push_back(tone.frequency_hz);
    last_end = tone.start_ms + tone.duration_ms;
  }
  ASSERT_FALSE(played.empty()) << "no tune in six celebrations";
  for (const std::vector<double>& run : played) {
    bool matched = false;
    for (const std::vector<int>& tune : tunes) {
      if (tune.size() != run.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < tune.size(); ++i) same = same && std::abs(run[i] - note_hz(tune[i])) < 0.001;
      matched = matched || same;
    }
    EXPECT_TRUE(matched) << "a run of " << run.size() << " notes is no tune";
  }

  // Entry 5: the longest answer puts every answer at column 1 and wraps after SOMEONE'S,
  // FEELINGS under the start of the text; so does the explanation.
  const std::vector<std::string> sarcasm = snapshots_with(result, "SARCASM");
  ASSERT_FALSE(sarcasm.empty());
  const std::string& screen = sarcasm.back();
  int long_row = 0;
  for (int row = 4; row <= 12; ++row) {
    if (contains(snapshot_row(screen, row), "BITTER")) long_row = row;
  }
  ASSERT_NE(long_row, 0);
  EXPECT_EQ(snapshot_row(screen, long_row).substr(2), ") BITTER REMARK THAT HURTS SOMEONE'S");
  EXPECT_EQ(snapshot_row(screen, long_row + 1), "    FEELINGS");
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(snapshot_row(screen, 2 * slot + 2).substr(0, 3), " " + std::to_string(slot) + ")");
  }
  int explanation_row = 0;
  for (int row = 12; row <= 19; ++row) {
    if (snapshot_row(screen, row) == " THIS COMPUTER SHOULDN'T SAY 'DUMMY'") explanation_row = row;
  }
  ASSERT_NE(explanation_row, 0);
  EXPECT_EQ(snapshot_row(screen, explanation_row + 1), " WITH SARCASM WHEN YOU MISS A QUESTION.");
}

TEST(WordquizQuestion, ScoringOffShowsNoScore) {
  Player player(intro_no_scoring);
  for (int question = 1; question <= 3; ++question) {
    player.answer_right();
    player.type(question < 3 ? " " : "\\e");
  }
  const RunResult result = player.result();
  EXPECT_EQ(result.chained_to, "menu");
  EXPECT_TRUE(snapshots_with(result, "*** SCORING").empty());
  for (const std::string& snapshot : result.snapshots) EXPECT_FALSE(contains(snapshot, "SCORE"));
  EXPECT_FALSE(contains(result.screen.row_text(8), "SCORE"));
  // Three of three at the first try, then Escape: congratulations and the fanfare.
  EXPECT_EQ(trimmed(cells(result, 4, 2, 38)), "   CONGRATULATIONS, BOB.");
  EXPECT_EQ(trimmed(cells(result, 5, 2, 38)), "   YOU ANSWERED ALL 3");
}

TEST(WordquizQuestion, SameKeysSameRun) {
  const std::string keys = intro_scoring + "1234\\e 2 3 \\e ";
  const RunResult one = run_keys(keys);
  const RunResult two = run_keys(keys);
  EXPECT_EQ(one.snapshots, two.snapshots);
  ASSERT_EQ(one.tones.size(), two.tones.size());
  for (std::size_t i = 0; i < one.tones.size(); ++i) {
    EXPECT_EQ(one.tones[i].frequency_hz, two.tones[i].frequency_hz);
    EXPECT_EQ(one.tones[i].start_ms, two.tones[i].start_ms);
  }
}

// --- Whole quizzes ----------------------------------------------------------------------------------

// 20 of 27 at the first try, then a retake of the 7 missed, all right.
TEST(WordquizWholeQuiz, TwentyOfTwentySevenAndARetake) {
  const std::set<int> missed = {2, 5, 9, 13, 17, 21, 26};
  Player player(intro_no_scoring);
  for (int question = 1; question <= 27; ++question) {
    if (missed.count(question) != 0) {
      player.answer_wrong_then_right();
    } else {
      player.answer_right();
    }
    player.type(" ");
  }
  const RunResult offer = player.result();
  EXPECT_EQ(offer.exit_code, script_used_up);
  EXPECT_EQ(trimmed(cells(offer, 4, 2, 38)), "   YOU ARE DOING FINE, BOB.");
  EXPECT_EQ(trimmed(cells(offer, 5, 2, 38)), "   YOU ANSWERED 20 OUT OF 27");
  EXPECT_EQ(trimmed(cells(offer, 6, 2, 38)), "   QUESTIONS CORRECTLY!");
  EXPECT_EQ(trimmed(cells(offer, 8, 2, 38)), "");
  EXPECT_EQ(trimmed(cells(offer, 10, 2, 38)), "   WOULD YOU LIKE TO RETAKE THE");
  EXPECT_EQ(offer.foreground(5, 5), 14);

  player.type("y");
  const RunResult retake = player.result();
  EXPECT_EQ(trimmed(retake.row(2)).substr(retake.row(2).find_first_not_of(' ')), "SALUTARY");
  EXPECT_EQ(retake.background(10, 20), 1) << "the first retake question is on a blue screen";
  for (std::size_t i = 0; i < missed.size(); ++i) {
    player.answer_right();
    player.type(" ");
  }
  const RunResult result = player.result();
  EXPECT_EQ(result.chained_to, "menu");
  // The retake asks only the missed words, in bank order, without the progress line.
  std::vector<std::string> words;
  bool progress_in_retake = false;
  bool in_retake = false;
  for (const std::string& snapshot : result.snapshots) {
    if (contains(snapshot, "RETAKE THE")) in_retake = true;
    if (in_retake && contains(snapshot, "PLEASE PRESS A NUMBER")) {
      const std::string word = snapshot_row(snapshot, 2);
      if (words.empty() || words.back() != word) words.push_back(word);
    }
    if (in_retake && contains(snapshot, "DONE OUT OF")) progress_in_retake = true;
  }
  ASSERT_EQ(words.size(), 7u);
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_NE(words[i].find(load_question(question_bank(), *std::next(missed.begin(), static_cast<long>(i)))->word),
              std::string::npos);
  }
  EXPECT_FALSE(progress_in_retake);
  EXPECT_EQ(trimmed(cells(result, 4, 2, 38)), "   CONGRATULATIONS, BOB.");
  EXPECT_EQ(trimmed(cells(result, 5, 2, 38)), "   YOU HAVE NOW ANSWERED ALL 27");
  EXPECT_EQ(trimmed(cells(result, 6, 2, 38)), "   QUESTIONS CORRECTLY!");
  // The fanfare, without the lines for a perfect first pass.
  EXPECT_EQ(trimmed(cells(result, 11, 2, 38)), "");
  EXPECT_EQ(trimmed(cells(result, 12, 2, 38)), "");
  EXPECT_EQ(trimmed(cells(result, 14, 2, 38)), "   THANKS FOR PLAYING");
  EXPECT_EQ(trimmed(cells(result, 15, 2, 38)), "   THE GAME WITH ME, BOB.");
  EXPECT_EQ(trimmed(cells(result, 16, 2, 38)), "   IT WAS FUN! TRY IT AGAIN");
  EXPECT_EQ(trimmed(cells(result, 17, 2, 38)), "   REALLY SOON, WON'T YOU?");
  EXPECT_EQ(trimmed(cells(result, 19, 2, 38)), "   GOOD-BYE FOR NOW...");
  EXPECT_EQ(trimmed(cells(result, 20, 2, 38)), "            --- MR. QUIVALDO");
}

// Every question right at the first try, with scoring.
TEST(WordquizWholeQuiz, AllRightAtTheFirstTry) {
  Player player(intro_scoring);
  for (int question = 1; question <= 27; ++question) {
    player.answer_right();
    player.type("  ");
  }
  const RunResult before_score = player.result();
  EXPECT_EQ(trimmed(cells(before_score, 8, 2, 38)), "   *** PRESS SPACE BAR FOR SCORE ***");
  player.type(" ");
  const RunResult result = player.result();
  EXPECT_EQ(result.chained_to, "menu");

  // The frame: double lines, top corners, and no corners on row 24.
  const console::TextScreen& screen = result.screen;
  EXPECT_EQ(cells(screen, 1, 1, 40), "\xC9" + std::string(38, '\xCD') + "\xBB");
  EXPECT_EQ(cells(screen, 24, 1, 40), " " + std::string(38, '\xCD') + " ");
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(cells(screen, row, 1, 1), "\xBA") << row;
    EXPECT_EQ(cells(screen, row, 40, 1), "\xBA") << row;
  }
  EXPECT_EQ(trimmed(cells(result, 4, 2, 38)), "   CONGRATULATIONS, BOB.");
  EXPECT_EQ(trimmed(cells(result, 5, 2, 38)), "   YOU ANSWERED ALL 27");
  EXPECT_EQ(trimmed(cells(result, 6, 2, 38)), "   QUESTIONS CORRECTLY!");
  const std::string score_row = trimmed(cells(result, 8, 2, 38));
  ASSERT_EQ(score_row.rfind("   YOUR SCORE IS:  ", 0), 0u) << score_row;
  const int score = std::stoi(score_row.substr(20));
  EXPECT_GE(score, 27 * 3 + 182);  // 3 a question and the run bonuses 0+1+1+2+2+...+13
  const std::string score_text = " " + std::to_string(score) + " ";
  EXPECT_EQ(cells(result, 8, final_score_column(score), score_text.size()), score_text);
  EXPECT_EQ(trimmed(cells(result, 11, 2, 38)), "      <<<<<<< FANTASTIC! >>>>>>>");
  EXPECT_EQ(trimmed(cells(result, 12, 2, 38)), "      <<<<< A PERFECT GAME >>>>>");
  EXPECT_EQ(trimmed(cells(result, 14, 2, 38)), "   THANKS FOR PLAYING");
  EXPECT_EQ(trimmed(cells(result, 20, 2, 38)), "            --- MR. QUIVALDO");

  // The final count-up (1/16 at tempo 166, legato) and then the fanfare's falling run
  // of 31 notes from 83, at the same length.
  std::vector<double> heard;
  for (const console::Tone& tone : result.tones) {
    if (std::abs(tone.duration_ms - 240000.0 / (166 * 16)) < 0.01) heard.push_back(tone.frequency_hz);
  }
  std::vector<double> expected;
  for (int value : final_count_values(score)) expected.push_back(note_hz(final_count_note(value)));
  for (int i = 0; i <= 30; ++i) expected.push_back(note_hz(83 - 2 * i));
  ASSERT_EQ(heard.size(), expected.size());
  for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], expected[i], 0.001) << i;

  // The banners stand through a long pause at rows 21 to 25 in colour 12, each with its
  // five notes (1/16 at tempo 255).
  int banners_seen = 0;
  for (const auto& pause : result.pauses) {
    // The long pauses of the title line and of the end screen show no banner.
    const bool on_end_screen = pause.screen.row_text(1)[0] == '\xC9';
    if (std::abs(pause.counts - long_pause_counts) > 0.5 || on_end_screen ||
        pause.screen.row_text(21).find_first_not_of(' ') == std::string::npos) {
      continue;
    }
    bool matched = false;
    for (Celebration which : {Celebration::banner_correct, Celebration::banner_yes, Celebration::banner_right}) {
      const Banner& shown = banner(which);
      bool same = true;
      for (int row = 0; row < 5; ++row) {
        same = same && cells(pause.screen, 21 + row, shown.column, shown.rows[0].size()) ==
                           std::string(shown.rows[static_cast<std::size_t>(row)]);
      }
      matched = matched || same;
    }
    EXPECT_TRUE(matched);
    EXPECT_EQ(pause.screen.cell(21, 3).attribute & 15, 12);
    ++banners_seen;
  }
  EXPECT_GT(banners_seen, 0);
  std::vector<double> banner_tones;
  for (const console::Tone& tone : result.tones) {
    if (std::abs(tone.duration_ms - 240000.0 / (255 * 16)) < 0.01) banner_tones.push_back(tone.frequency_hz);
  }
  ASSERT_EQ(banner_tones.size(), 5u * static_cast<std::size_t>(banners_seen));
  for (std::size_t i = 0; i < banner_tones.size(); ++i) {
    EXPECT_NEAR(banner_tones[i], note_hz(banner_notes[i % 5]), 0.001);
  }

  // The frame grows from the corners, one step a pause: after step 1 the corners and
  // their neighbours, after step 20 the whole frame but row 24's ends.
  std::vector<const console::TextScreen*> steps;
  for (const auto& pause : result.pauses) {
    if (std::abs(pause.counts - frame_step_pause_counts) < 0.5) steps.push_back(&pause.screen);
  }
  ASSERT_EQ(steps.size(), 20u);
  EXPECT_EQ(trimmed(cells(*steps[0], 1, 1, 40)), "\xC9" + std::string(37, ' ') + "\xCD\xBB");
  EXPECT_EQ(cells(*steps[0], 24, 1, 40), std::string(38, ' ') + "\xCD ");
  EXPECT_EQ(cells(*steps[0], 23, 1, 1), "\xBA");
  EXPECT_EQ(cells(*steps[1], 24, 1, 40), " \xCD" + std::string(35, ' ') + "\xCD\xCD ");
  EXPECT_EQ(cells(*steps[19], 24, 1, 40), " " + std::string(38, '\xCD') + " ");
}

// --- Failures ----------------------------------------------------------------------------------------

// Nine answers of two rows each leave no room for the explanation after a reveal: the
// run-time error of placing it below row 25 leads to the end screen.
constexpr BankEntry crowded_bank[] = {
    {"WORDQUIZ", "TEST", "BANK", ""},
    {"CROWDED;*AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA;BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB;",
     "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC;DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD;"
     "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE;",
     "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF;GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG;"
     "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH;IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII;",
     "AN EXPLANATION."},
    {"", "", "", ""},
};

void run_crowded(console::Console& console) { run_with_bank(console, crowded_bank); }

TEST(WordquizFailures, RunTimeErrorLeadsToTheEndScreen) {
  const RunResult at_question = septet::testing::run_headless(run_crowded, intro_no_scoring, {.counts_per_ms = 1});
  EXPECT_EQ(at_question.row(24), " PLEASE PRESS A NUMBER FROM 1 TO 9.");
  std::string wrong;
  for (int row = 4; row <= 21 && wrong.size() < 3; ++row) {
    const std::string text = at_question.row(row);
    if (text.size() > 4 && text[2] == ')' && text.find('A') == std::string::npos) wrong += text[1];
  }
  ASSERT_EQ(wrong.size(), 3u);
  const RunResult result =
      septet::testing::run_headless(run_crowded, intro_no_scoring + wrong + "\\ex", {.counts_per_ms = 1});
  EXPECT_EQ(result.chained_to, "menu");
  EXPECT_TRUE(contains(result.snapshots.back(), "GOOD-BYE"));
  EXPECT_EQ(cells(result, 1, 1, 1), "\xC9");
}

constexpr BankEntry malformed_bank[] = {
    {"WORDQUIZ", "TEST", "BANK", ""},
    {"BADWORD;ONE;TWO;THREE;", "", "", ""},
    {"", "", "", ""},
};
constexpr BankEntry empty_bank[] = {
    {"WORDQUIZ", "TEST", "BANK", ""},
    {"", "", "", ""},
};

TEST(WordquizFailures, MalformedAndMissingFirstQuestionStopTheProgram) {
  const RunResult malformed = septet::testing::run_headless(
      [](console::Console& console) { run_with_bank(console, malformed_bank); }, intro_scoring);
  EXPECT_EQ(malformed.end_reason, "program returned");
  EXPECT_EQ(malformed.row(1), "ERROR IN QUESTION BADWORD");
  EXPECT_EQ(beeps(malformed), 2);

  const RunResult empty = septet::testing::run_headless(
      [](console::Console& console) { run_with_bank(console, empty_bank); }, intro_scoring);
  EXPECT_EQ(empty.end_reason, "program returned");
  EXPECT_EQ(empty.row(3), "ERROR - NO FIRST QUESTION");
}

// Whatever is typed, the quiz neither fails nor hangs: it ends at the menu or waits
// for the next key when the script is used up.
TEST(WordquizFailures, RandomKeysAtEveryPrompt) {
  const std::vector<std::string> keys = {"1", "2", "3", "4", "5", "9",    "0",    " ",   " ",   " ", "\\e", "\\r",
                                         "y", "n", "Y", "N", "a", "{up}", "{f1}", "\\b", "\\t", "~", "\\{"};
  std::mt19937 generator(7);
  for (int round = 0; round < 12; ++round) {
    std::string script;
    for (int i = 0; i < 400; ++i) script += keys[generator() % keys.size()];
    const RunResult result = run_keys(script);
    EXPECT_TRUE(result.chained_to == "menu" || result.exit_code == script_used_up)
        << round << ": " << result.end_reason;
  }
}

}  // namespace
}  // namespace wordquiz
