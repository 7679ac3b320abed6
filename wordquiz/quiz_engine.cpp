/*
 * Turns bank entries into questions ready to ask, and works out bonuses, verdict, celebration and
 * name for the screens. load_next goes through load_question and parse_entry, which split the
 * text, and then arrange_answers, which shuffles the answers while right_slot follows the right
 * one. QuizState carries the position and the missed marks between loads, so the caller sets
 * number to 0 before the first load of a pass. Changing how many draws a function makes shifts the
 * later results of a fixed random sequence.
 */
#include "wordquiz/quiz_engine.h"

#include <utility>

#include "console/number_text.h"

namespace wordquiz {

// --- Questions --------------------------------------------------------------------------

std::optional<Question> parse_entry(const BankEntry& entry) {
  // A short first piece ends the bank and is no error; past this test the joined text cannot be
  // empty, which text.back() needs.
  if (entry.first_piece.size() < 3) return std::nullopt;
  const std::size_t word_end = entry.first_piece.find(';');
  if (word_end == std::string_view::npos) throw MalformedQuestion("");

  Question question;
  question.word = std::string(entry.first_piece.substr(0, word_end));
  std::string rest = std::string(entry.first_piece.substr(word_end + 1));
  rest += entry.second_piece;
  rest += entry.third_piece;
  // The joined text always ends with ";", so every answer has one after it.
  const std::string text =
      std::string(entry.first_piece) + std::string(entry.second_piece) + std::string(entry.third_piece);
  if (text.back() != ';') rest += ';';

  std::size_t position = 0;
  for (int slot = 1; slot <= most_answers; ++slot) {
    // The star is stepped over, not stored. With "*cat;dog;" slot 1 becomes the right slot and
    // takes "cat", position moves to 5 and slot 2 takes "dog"; nothing is left for a third answer,
    // so the loop ends.
    if (position < rest.size() && rest[position] == '*') {
      ++position;
      question.right_slot = slot;  // a later mark replaces an earlier one
    }
    std::size_t end = rest.find(';', position);
    if (end == std::string::npos) end = rest.size();
    question.answers[static_cast<std::size_t>(slot)] = rest.substr(position, end - position);
    // An answer after this one needs at least two characters and its ";".
    if (rest.size() < end + 1 + 3) break;
    position = end + 1;
  }
  // The count is the highest filled slot, not the number of filled ones: "*cat;;dog;" gives 3 with
  // slot 2 empty.
  for (int slot = most_answers; slot >= 1; --slot) {
    if (!question.answers[static_cast<std::size_t>(slot)].empty()) {
      question.answer_count = slot;
      break;
    }
  }
  if (question.right_slot == 0 || question.answers[static_cast<std::size_t>(question.right_slot)].empty() ||
      question.answer_count < 2) {
    throw MalformedQuestion(question.word);
  }
  question.explanation = std::string(entry.explanation);
  return question;
}

std::optional<Question> load_question(std::span<const BankEntry> bank, int number) {
  if (number < 0 || static_cast<std::size_t>(number) >= bank.size()) return std::nullopt;
  return parse_entry(bank[static_cast<std::size_t>(number)]);
}

int count_questions(std::span<const BankEntry> bank) {
  int total = 0;
  for (std::size_t n = 1; n < bank.size() && bank[n].first_piece.size() > 1; ++n) ++total;
  return total;
}

int draw_slot(int count, const RandomSource& random) {
  int slot = 0;
  // A draw just below 1 can round up to count in the float product and give count + 1. With count
  // 4, 0.5 gives slot 3, while 1.0 would give 5 and is drawn again.
  do {
    slot = static_cast<int>(random() * static_cast<float>(count)) + 1;
  } while (slot > count);
  return slot;
}

void arrange_answers(Question& question, const RandomSource& random) {
  auto& answers = question.answers;
  const int count = question.answer_count;
  const int first = draw_slot(count, random);
  // The swap needs the old right_slot, so the slot is updated only afterwards; drawing the same
  // slot changes nothing.
  std::swap(answers[static_cast<std::size_t>(first)], answers[static_cast<std::size_t>(question.right_slot)]);
  question.right_slot = first;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int one = draw_slot(count, random);
    // Leaving before the second draw means an attempt takes one draw or two. With only two
    // answers, no attempt can swap.
    if (one == question.right_slot) continue;
    const int other = draw_slot(count, random);
    if (other == question.right_slot || other == one) continue;
    std::swap(answers[static_cast<std::size_t>(one)], answers[static_cast<std::size_t>(other)]);
  }
}

// --- The loader --------------------------------------------------------------------------

std::optional<Question> load_next(QuizState& state, std::span<const BankEntry> bank, const RandomSource& random) {
  for (;;) {
    // The step comes before the tests, so a completed first pass leaves number one past its last
    // question: 28 after 27 questions. The end screen takes number - 1 as the count asked.
    ++state.number;
    if (!state.retake) break;
    // Tested before missed is indexed, which keeps the index inside the table. A retake that runs
    // out leaves number at 41, so the end screen restores it from first_pass_end.
    if (state.number > last_retake_number) {
      state.done = true;
      return std::nullopt;
    }
    if (state.missed[static_cast<std::size_t>(state.number)]) break;
  }
  std::optional<Question> question = load_question(bank, state.number);
  if (!question) {
    state.done = true;
    return std::nullopt;
  }
  arrange_answers(*question, random);
  return question;
}

bool any_missed(const QuizState& state) {
  for (int n = 1; n <= state.number && n < missed_table_size; ++n) {
    if (state.missed[static_cast<std::size_t>(n)]) return true;
  }
  return false;
}

// --- Scoring ------------------------------------------------------------------------------

int run_bonus(int streak) { return streak >= 2 ? streak / 2 : 0; }

std::optional<int> hard_question_bonus(int score, const RandomSource& random) {
  if (random() > hard_bonus_chance) return std::nullopt;
  // At score 20 the scale is 2, so a draw of 0.5 gives 3. At score 300 it is 16, so 0.9 gives 16
  // and is replaced by a new draw; that one is not tested again and can reach 11, as with 0.96.
  const float scale = static_cast<float>(score) / 20.0f + 1.0f;
  int bonus = static_cast<int>(console::whole_number(random() * scale + 2.0f));
  if (bonus > 10) bonus = static_cast<int>(console::whole_number(random() * 10.0f + 1.0f));
  return bonus;
}

namespace {

int halved_while_above(int note, int highest) {
  while (note > highest) note = static_cast<int>(console::whole_number(static_cast<float>(note) * 0.5f));
  return note;
}

}  // namespace

int scoring_count_note(int value) {
  // Value 20 gives note 11; value 198 gives 100, which is above 83 and becomes 50.
  const int note = static_cast<int>(console::whole_number(static_cast<float>(value + 2) * 0.5f));
  return halved_while_above(note, 83);
}

std::vector<int> final_count_values(int score) {
  // For a score of 0 or more the added 1 keeps the step from being 0, which would loop for ever.
  // Score 114 gives step 3 and ends at 112, so the end screen prints the score itself afterwards.
  const int step = static_cast<int>(console::whole_number(static_cast<float>(score) / 57.0f + 1.0f));
  std::vector<int> values;
  for (int value = 1; value <= score; value += step) values.push_back(value);
  return values;
}

int final_count_note(int value) { return halved_while_above(value, 80); }

int final_score_column(int score) { return 29 - (score < 10 ? 1 : 0) - (score < 100 ? 1 : 0) - (score < 1000 ? 1 : 0); }

// --- The verdict -----------------------------------------------------------------------------

int verdict_ratio(int number, int right_count) {
  // Avoids a division by zero; 31 lies just past the last limit in verdict_text and so selects its
  // closing verdict.
  if (right_count == 0) return 31;
  return static_cast<int>(console::whole_number(10.0f * static_cast<float>(number) / static_cast<float>(right_count)));
}

std::string_view verdict_text(int ratio) {
  if (ratio <= 11) return " YOU HAVE DONE VERY WELL";
  if (ratio <= 13) return " YOU'RE DOING A GOOD JOB";
  if (ratio <= 19) return " YOU ARE DOING FINE";
  if (ratio <= 30) return " YOU'RE REALLY LEARNING";
  return " YOU'VE LEARNED A LOT";
}

// --- Texts ---------------------------------------------------------------------------------

std::array<std::string, 2> wrong_try_texts(int tries, int key_value) {
  if (tries == 1) {
    return {" I'M SORRY," + console::number_text(static_cast<float>(key_value)) + " IS NOT THE CORRECT ANSWER.",
            " PLEASE TRY IT AGAIN.......             "};
  }
  if (tries == 2) return {" YOU SEEM TO BE HAVING TROUBLE WITH THIS", " ONE.  PLEASE RELAX AND TAKE YOUR TIME. "};
  return {" PLEASE TRY AGAIN, OR PRESS 'Escape'    ", " TO GO ON TO THE NEXT QUESTION.         "};
}

// --- The celebration ---------------------------------------------------------------------------

Celebration choose_celebration(const RandomSource& random) {
  constexpr std::pair<float, Celebration> chain[] = {
      {0.14f, Celebration::tune_b},      {0.16f, Celebration::tune_c},        {0.18f, Celebration::tune_d},
      {0.2f, Celebration::tune_e},       {0.3f, Celebration::banner_correct}, {0.4f, Celebration::banner_yes},
      {0.6f, Celebration::banner_right},
  };
  for (const auto& [below, choice] : chain) {
    // Each test makes a fresh draw, so the limits are not slices of one range: with even draws
    // tune_c has a chance of 0.86 x 0.16, about 14 percent, and tune_a is left with about 8.
    if (random() < below) return choice;
  }
  return Celebration::tune_a;
}

namespace {

// The end note is included when the step lands on it. The step must not be 0, since the note would
// never move.
void add_run(std::vector<int>& notes, int from, int to, int step) {
  if (step > 0) {
    for (int note = from; note <= to; note += step) notes.push_back(note);
  } else {
    for (int note = from; note >= to; note += step) notes.push_back(note);
  }
}

}  // namespace

std::vector<int> tune_notes(Celebration tune) {
  std::vector<int> notes;
  switch (tune) {
    case Celebration::tune_a:
      add_run(notes, 10, 82, 3);
      add_run(notes, 84, 40, -2);
      break;
    case Celebration::tune_b:
      add_run(notes, 40, 82, 3);
      add_run(notes, 84, 60, -2);
      break;
    case Celebration::tune_c:
      for (int i = 0; i < 16; ++i) notes.push_back(i % 2 == 0 ? 34 : 20);
      break;
    case Celebration::tune_d:
      for (int half = 0; half < 2; ++half) {
        add_run(notes, 10, 52, 3);
        add_run(notes, 54, 21, -3);
        // The notes of both runs stay above 0, so the player can tell this rest from a note.
        notes.push_back(0);
      }
      break;
    case Celebration::tune_e:
      for (int half = 0; half < 2; ++half) {
        add_run(notes, 60, 4, -4);
        notes.push_back(0);
      }
      break;
    default: break;
  }
  return notes;
}

const Banner& banner(Celebration which) {
  // "\xB2" is the shaded block (178), "\xDB" the full block (219).
  static const Banner correct{
      {
          "\xB2\xB2\xB2  \xB2\xB2\xB2  \xB2\xB2\xB2\xB2  \xB2\xB2\xB2\xB2  \xB2\xB2\xB2 \xB2\xB2\xB2 \xB2\xB2\xB2  "
          "\xDB",
          "\xB2    \xB2 \xB2  \xB2  \xB2  \xB2  \xB2  \xB2   \xB2    \xB2   \xDB",
          "\xB2    \xB2 \xB2  \xB2\xB2\xB2   \xB2\xB2\xB2   \xB2\xB2  \xB2    \xB2   \xDB",
          "\xB2    \xB2 \xB2  \xB2 \xB2   \xB2 \xB2   \xB2   \xB2    \xB2    ",
          "\xB2\xB2\xB2  \xB2\xB2\xB2  \xB2  \xB2  \xB2  \xB2  \xB2\xB2\xB2 \xB2\xB2\xB2  \xB2   \xDB",
      },
      3};
  static const Banner yes{{
                              "\xDB\xDB   \xDB\xDB \xDB\xDB\xDB\xDB  \xDB\xDB\xDB\xDB\xDB    \xDB",
                              " \xDB\xDB \xDB\xDB  \xDB     \xDB        \xDB",
                              "  \xDB\xDB\xDB   \xDB\xDB\xDB   \xDB\xDB\xDB\xDB\xDB    \xDB",
                              "   \xDB    \xDB         \xDB     ",
                              "   \xDB    \xDB\xDB\xDB\xDB  \xDB\xDB\xDB\xDB\xDB    \xDB",
                          },
                          8};
  static const Banner right{
      {
          "\xB2\xB2\xB2\xB2\xB2  \xB2\xB2\xB2   \xB2\xB2\xB2   \xB2   \xB2  \xB2\xB2\xB2\xB2\xB2   \xDB",
          "\xB2   \xB2   \xB2   \xB2      \xB2   \xB2    \xB2     \xDB",
          "\xB2\xB2\xB2\xB2    \xB2   \xB2  \xB2\xB2  \xB2\xB2\xB2\xB2\xB2    \xB2     \xDB",
          "\xB2  \xB2    \xB2   \xB2   \xB2  \xB2   \xB2    \xB2      ",
          "\xB2   \xB2  \xB2\xB2\xB2   \xB2\xB2\xB2   \xB2   \xB2    \xB2     \xDB",
      },
      3};
  // The banners are static, so the returned reference outlives the call. A tune passed here gets
  // the CORRECT banner.
  switch (which) {
    case Celebration::banner_yes: return yes;
    case Celebration::banner_right: return right;
    default: return correct;
  }
}

// --- The name ------------------------------------------------------------------------------------

std::optional<std::string> accepted_name(std::string_view typed) {
  if (typed.size() < 2) return std::nullopt;
  std::string name(typed);
  for (char& character : name) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
  }
  if (name.find_first_of("AEIOUY") == std::string::npos) return std::nullopt;
  // Cut after the vowel test, so a name whose only vowel stands beyond character 14 is still
  // accepted.
  if (name.size() > longest_name) name.resize(longest_name);
  return name;
}

}  // namespace wordquiz
