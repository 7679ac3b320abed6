// The logic of wordquiz, free of any screen: parsing a question text, the loader that
// walks the bank (every question in the first pass, only the missed ones in a retake),
// arranging the answers with the random numbers, the scoring arithmetic, the verdict,
// the notes of the two score count-ups, the celebration's choice, tunes and banners,
// and the texts whose wording depends on a number. The screens (quiz_screens.cpp) call
// these and do the printing.
//
// Random numbers come from a RandomSource, so tests can hand in a fixed sequence; the
// program hands in the console's generator, and every draw below is one call.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "wordquiz/question_bank.h"

namespace wordquiz {

using RandomSource = std::function<float()>;

// --- Questions --------------------------------------------------------------------------

inline constexpr int most_answers = 9;

struct Question {
  std::string word;
  std::array<std::string, most_answers + 1> answers;  // slots 1 to 9; slot 0 unused
  int answer_count = 0;                               // the highest slot holding an answer
  int right_slot = 0;
  std::string explanation;
};

// A question text that cannot be asked: no ";" after the word, no answer marked right,
// or fewer than two answers. `word` is the text before the first ";" (empty if none).
class MalformedQuestion : public std::runtime_error {
 public:
  explicit MalformedQuestion(std::string word)
      : std::runtime_error("malformed question " + word), word_(std::move(word)) {}
  const std::string& word() const { return word_; }

 private:
  std::string word_;
};

// The question of one entry, answers in the order of the text. Nothing when the entry's
// first piece has fewer than 3 characters (the end of the bank); MalformedQuestion when
// the text is malformed.
std::optional<Question> parse_entry(const BankEntry& entry);
// Entry n of the bank; nothing when n is outside it or the entry is empty.
std::optional<Question> load_question(std::span<const BankEntry> bank, int number);

// The questions in the bank: entries from 1 on whose first piece has more than 1
// character, up to the first that has not.
int count_questions(std::span<const BankEntry> bank);

// One draw of a slot from 1 to `count`: the whole part of random x count, plus 1, drawn
// again in the (rounding) case that it comes out above `count`.
int draw_slot(int count, const RandomSource& random);

// Moves the right answer to a random slot, then makes five attempts at swapping two
// other answers (an attempt that draws the right slot, or the same slot twice, swaps
// nothing). The right slot follows its answer.
void arrange_answers(Question& question, const RandomSource& random);

// --- The quiz's counters and the loader ----------------------------------------------------

inline constexpr int missed_table_size = 100;
// A retake pass looks no further than this question number.
inline constexpr int last_retake_number = 40;

struct QuizState {
  int number = 0;  // N: the question loaded last
  std::array<bool, missed_table_size> missed{};
  int total = 0;        // questions in the bank
  int right_count = 0;  // first-try right answers over all passes
  int streak = 0;       // first-try right answers in a row
  int score = 0;
  int shown_score = 0;     // what the last count-up reached
  bool done = false;       // the loader found no next question
  bool retake = false;     // a retake pass has started
  int first_pass_end = 0;  // N when the first pass ended (0 until a retake starts)
  bool perfect = false;    // the first pass had every question right at the first try
  bool any_asked = false;  // a question screen has been shown
};

// The loader: advances N to the next question to ask (in a retake pass the next
// missed one, at most last_retake_number) and returns it with its answers arranged;
// nothing (and the done mark set) when there is none.
std::optional<Question> load_next(QuizState& state, std::span<const BankEntry> bank, const RandomSource& random);

// True when a question from 1 to N is marked missed.
bool any_missed(const QuizState& state);

// --- Scoring -------------------------------------------------------------------------------

inline constexpr int points_for_right_answer = 3;
inline constexpr float hard_bonus_chance = 0.15f;

// The run bonus of a scoring screen: half the streak (whole part) from a streak of 2.
int run_bonus(int streak);

// The hard-question bonus: nothing unless the first draw is at most 0.15; then the
// nearest whole number to random x (score / 20 + 1) + 2, or, when that is above 10, the
// nearest to random x 10 + 1. `score` already holds the screen's other points.
std::optional<int> hard_question_bonus(int score, const RandomSource& random);

// The note of the scoring screen's count-up at value v: nearest to (v + 2) / 2, halved
// (nearest) while above 83.
int scoring_count_note(int value);

// The end screen's count-up: the values shown (1, 1 + d, ... up to the score, d the
// nearest to score / 57 + 1) and the note of a value (itself, halved while above 80).
std::vector<int> final_count_values(int score);
int final_count_note(int value);

// The score's column on the end screen: 29, one less for each of 10, 100 and 1000 the
// score is below.
int final_score_column(int score);

// --- The verdict ---------------------------------------------------------------------------

// P: the nearest whole number to 10 x N / right count; 31 when nothing was right.
int verdict_ratio(int number, int right_count);
// The verdict for P (the congratulations are decided before, by the caller).
std::string_view verdict_text(int ratio);

// --- Texts --------------------------------------------------------------------------------

// The two 40-character rows of the feedback after wrong try `tries` (the key pressed
// is shown after the first).
std::array<std::string, 2> wrong_try_texts(int tries, int key_value);

// --- The celebration ------------------------------------------------------------------------

enum class Celebration { tune_a, tune_b, tune_c, tune_d, tune_e, banner_correct, banner_yes, banner_right };

// A chain of tests, one draw each: below 0.14 tune B, below 0.16 tune C, below 0.18 tune
// D, below 0.2 tune E, below 0.3 CORRECT, below 0.4 YES, below 0.6 RIGHT, else tune A.
Celebration choose_celebration(const RandomSource& random);

// A tune as it is played: note numbers, 0 standing for the rest "P32" that parts the two
// halves of tunes D and E.
std::vector<int> tune_notes(Celebration tune);

struct Banner {
  std::array<std::string_view, 5> rows;  // code page 437 bytes (178 and 219)
  int column = 0;
};
const Banner& banner(Celebration which);
// The notes played under a banner.
inline constexpr std::array<int, 5> banner_notes{20, 35, 50, 65, 80};

// --- The name ----------------------------------------------------------------------------------

inline constexpr std::size_t longest_name = 14;

// The typed name as the quiz uses it: letters a to z in capitals, every other character
// as typed, cut to 14 characters; nothing when it is shorter than 2 characters or has
// none of A, E, I, O, U and Y.
std::optional<std::string> accepted_name(std::string_view typed);

}  // namespace wordquiz
