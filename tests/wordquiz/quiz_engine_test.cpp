/*
 * Pins down the rules of the quiz engine without a screen, keyboard or speaker: how bank entries
 * become questions, how answers are shuffled, which question comes next, and how scores, verdict
 * texts, celebrations and typed names are worked out. Randomness enters through a RandomSource
 * argument. Tests that must follow exact draws pass a scripted one, while tests that check a
 * property over the whole bank pass a real generator. Slots and question numbers count from 1, so
 * tests that index a container by them rely on index 0 being something else.
 */
#include "wordquiz/quiz_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/random.h"
#include "wordquiz/question_bank.h"

namespace wordquiz {
namespace {

// Hands out the given numbers in order; running past the end is a test fault.
RandomSource sequence(std::vector<float> values) {
  // Numbers and position sit behind shared pointers, so copies of the returned function advance
  // one common position instead of each starting again at the first number.
  auto shared = std::make_shared<std::vector<float>>(std::move(values));
  auto next = std::make_shared<std::size_t>(0);
  return [shared, next]() {
    if (*next >= shared->size()) {
      // ADD_FAILURE does not stop the test, so a value must still be returned; 0.0 lets the engine
      // run on and the later checks report too.
      ADD_FAILURE() << "more random draws than expected";
      return 0.0f;
    }
    return (*shared)[(*next)++];
  };
}

// Turns the 1-based slots into a plain list: slot 1 lands at index 0, and slot 0 is left out. A
// right_slot of 3 therefore means index 2 of this list.
std::vector<std::string> answers_of(const Question& question) {
  std::vector<std::string> answers;
  for (int slot = 1; slot <= question.answer_count; ++slot) {
    answers.push_back(question.answers[static_cast<std::size_t>(slot)]);
  }
  return answers;
}

// --- The parser ---------------------------------------------------------------------

struct ParseCase {
  const char* description;
  BankEntry entry;
  std::string word;
  // Expected texts from slot 1 on, without the star; the list's length is also the expected
  // answer_count.
  std::vector<std::string> answers;
  int right_slot;
};

// The first three strings of an entry are joined before splitting and the fourth is the
// explanation. Reading stops when fewer than three characters remain, counting the closing ; that
// is added if absent: "XY;" is read, but "X;" and "X" (which becomes "X;") are not. The rule looks
// at the whole remainder, so the empty answer in ";THREE;" still gets its slot.
TEST(QuestionParser, WellFormedTexts) {
  const std::vector<ParseCase> cases = {
      {"entry 2 as shipped",
       {"SALUTARY;*BENEFICIAL;FINAL;INITIAL;SICKENING;", "", "", "VITAMINS ARE SALUTARY."},
       "SALUTARY",
       {"BENEFICIAL", "FINAL", "INITIAL", "SICKENING"},
       1},
      {"pieces joined in order", {"WORD;ONE;", "*TWO;THREE;", "FOUR;", ""}, "WORD", {"ONE", "TWO", "THREE", "FOUR"}, 2},
      {"a later star replaces an earlier one",
       {"WORD;*ONE;TWO;*THREE;", "", "", ""},
       "WORD",
       {"ONE", "TWO", "THREE"},
       3},
      {"the closing ; is added", {"WORD;*ONE;TWO", "", "", ""}, "WORD", {"ONE", "TWO"}, 1},
      {"a one-character last answer is not read", {"WORD;*ONE;TWO;X;", "", "", ""}, "WORD", {"ONE", "TWO"}, 1},
      {"a two-character last answer is read", {"WORD;*ONE;TWO;XY;", "", "", ""}, "WORD", {"ONE", "TWO", "XY"}, 1},
      {"a one-character answer without its ; is not read", {"WORD;*ONE;TWO;X", "", "", ""}, "WORD", {"ONE", "TWO"}, 1},
      {"at most nine answers",
       {"WORD;*A1;A2;A3;A4;A5;A6;A7;A8;A9;A10;A11;", "", "", ""},
       "WORD",
       {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"},
       1},
      {"a star on a tenth answer is not seen",
       {"WORD;*A1;A2;A3;A4;A5;A6;A7;A8;A9;*A10;", "", "", ""},
       "WORD",
       {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"},
       1},
      {"an empty answer inside the list keeps its slot",
       {"WORD;*ONE;;THREE;", "", "", ""},
       "WORD",
       {"ONE", "", "THREE"},
       1},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.description);
    const std::optional<Question> question = parse_entry(c.entry);
    // An empty result means the end of the bank, not a bad entry. The assertion keeps the lines
    // below from dereferencing it, and it ends the whole test, so later cases do not run.
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(question->word, c.word);
    EXPECT_EQ(answers_of(*question), c.answers);
    EXPECT_EQ(question->answer_count, static_cast<int>(c.answers.size()));
    EXPECT_EQ(question->right_slot, c.right_slot);
    EXPECT_EQ(question->explanation, std::string(c.entry.explanation));
  }
}

// Only the first piece decides: "AB" ends the bank even though answers follow in the second piece.
// Number 28 is the last entry of the 29, while 29 and -1 lie outside the bank; these too give an
// empty result rather than an error.
TEST(QuestionParser, ShortFirstPieceIsTheEndOfTheBank) {
  EXPECT_FALSE(parse_entry({"", "", "", ""}).has_value());
  EXPECT_FALSE(parse_entry({"AB", "*CD;EF;", "", ""}).has_value());
  EXPECT_FALSE(load_question(question_bank(), 28).has_value());
  EXPECT_FALSE(load_question(question_bank(), 29).has_value());
  EXPECT_FALSE(load_question(question_bank(), -1).has_value());
}

// A broken entry throws, unlike the end of the bank, and the error carries the word if it was
// already found. In the first case the word must end inside the first piece: the ; in the second
// piece does not count, so the word is reported as empty.
TEST(QuestionParser, MalformedTextsNameTheirWord) {
  struct Malformed {
    const char* description;
    BankEntry entry;
    std::string word;
  };
  const std::vector<Malformed> cases = {
      {"no ; after the word", {"NOSEMICOLON", "*ONE;TWO;", "", ""}, ""},
      {"no answer marked", {"WORD;ONE;TWO;", "", "", ""}, "WORD"},
      {"only one answer", {"WORD;*ONE;", "", "", ""}, "WORD"},
      {"the marked answer is empty", {"WORD;*;ONE;TWO;", "", "", ""}, "WORD"},
      {"the second answer is lost to the 3-character rule", {"WORD;*ONE;X;", "", "", ""}, "WORD"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      parse_entry(c.entry);
      // Reached only when parse_entry returned normally; without this line a missing exception
      // would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const MalformedQuestion& error) {
      EXPECT_EQ(error.word(), c.word);
    }
  }
}

// --- The shipped bank -----------------------------------------------------------------

TEST(QuestionBank, ShapeOfTheShippedBank) {
  const auto bank = question_bank();
  // Entry 0 is a title and entry 28 ends the bank, which leaves questions 1 to 27. The size is
  // asserted because the code below indexes into the bank.
  ASSERT_EQ(bank.size(), 29u);
  EXPECT_EQ(bank[0].first_piece, "WORDQUIZ");
  EXPECT_EQ(count_questions(bank), 27);

  std::vector<std::string> words;
  int explained = 0;
  for (int n = 1; n <= 27; ++n) {
    SCOPED_TRACE(n);
    const std::optional<Question> question = load_question(bank, n);
    ASSERT_TRUE(question.has_value());
    words.push_back(question->word);
    EXPECT_EQ(question->answer_count, 4);
    // The shipped entries mark their first answer as the right one. The shuffle test further down
    // depends on this when it reads the right text from slot 1.
    EXPECT_EQ(question->right_slot, 1);
    const std::string first(bank[static_cast<std::size_t>(n)].first_piece);
    EXPECT_NE(first.find(';'), std::string::npos) << "the word and its ; lie in the first piece";
    // 79 characters is one less than two full rows of 40 columns.
    EXPECT_LE(question->explanation.size(), 79u);
    if (question->explanation.size() >= 2) ++explained;
  }
  EXPECT_EQ(explained, 20);
  EXPECT_EQ(words.front(), "SALUBRIOUS");
  EXPECT_EQ(words.back(), "SLANDER");
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
  // Equal words would stand side by side in a sorted list, so looking at neighbours is enough to
  // prove that no word occurs twice.
  EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end());
}

// The runs of blanks inside entry 5 are layout, not slips: they push the next word past the end of
// a 40-column row. Closing them up would make the line-break test below fail.
TEST(QuestionBank, EntriesTwoAndFiveAsQuoted) {
  const auto bank = question_bank();
  const BankEntry& two = bank[2];
  EXPECT_EQ(std::string(two.first_piece) + std::string(two.second_piece) + std::string(two.third_piece),
            "SALUTARY;*BENEFICIAL;FINAL;INITIAL;SICKENING;");
  EXPECT_EQ(two.explanation, "VITAMINS ARE SALUTARY.");
  const BankEntry& five = bank[5];
  EXPECT_EQ(std::string(five.first_piece) + std::string(five.second_piece) + std::string(five.third_piece),
            "SARCASM;*BITTER REMARK THAT HURTS SOMEONE'S      FEELINGS;FORM OF HUMOR;CONSTRUCTIVE CRITICISM;"
            "INJURY OF THE SPINE;");
  EXPECT_EQ(five.explanation, " THIS COMPUTER SHOULDN'T SAY 'DUMMY'     WITH SARCASM WHEN YOU MISS A QUESTION.");
}

// A text wider than its row goes on at the next row where the first row's text starts
// (so the break falls between two words); a shorter one leaves the row's last column free.
void expect_clean_break(const std::string& text, int first_column) {
  // Number of cells from first_column to column 40, both included: a text starting at column 5 has
  // 36.
  const std::size_t first_row = static_cast<std::size_t>(40 - first_column + 1);
  if (text.size() <= first_row) {
    EXPECT_LT(text.size(), first_row) << "a text that fills its row exactly leaves an empty row: " << text;
    return;
  }
  const std::size_t lead = text.find_first_not_of(' ');                          // blanks before the text on row 1
  const std::size_t indent = static_cast<std::size_t>(first_column - 1) + lead;  // text column - 1
  // The rest of the text goes on at column 1 of the next row, so it must bring its own blanks.
  // Example: the SARCASM answer has 34 characters up to SOMEONE'S, then 6 blanks. From column 5,
  // 36 characters fit, so the second row gets 4 blanks and FEELINGS, which starts at column 5
  // again.
  const std::string second = text.substr(first_row);
  // An ASSERT in a helper returns from the helper only; the calling test goes on with its next
  // text.
  ASSERT_GE(second.size(), indent) << text;
  EXPECT_EQ(second.substr(0, indent), std::string(indent, ' ')) << text;
  EXPECT_NE(second[indent], ' ') << text;
  EXPECT_LE(second.size(), 40u) << text;
}

TEST(QuestionBank, LongTextsBreakBetweenWords) {
  const auto bank = question_bank();
  for (int n = 1; n <= 27; ++n) {
    const std::optional<Question> question = load_question(bank, n);
    ASSERT_TRUE(question.has_value());
    SCOPED_TRACE(question->word);
    std::size_t longest = question->word.size();
    for (const std::string& answer : answers_of(*question)) longest = std::max(longest, answer.size());
    // Centres the block by its longest line, dropping fractions and never going below 1: a longest
    // text of 13 gives 11.5, so 11, while 48 gives -6, so 1.
    const int margin = std::max(1, static_cast<int>((36.0f - static_cast<float>(longest)) * 0.5f));
    // An answer's text starts four columns after the margin (" 1) ").
    for (const std::string& answer : answers_of(*question)) {
      // An answer ends at column margin + 3 + its length. A margin above 1 means that no text is
      // longer than 36 - 2 x margin, so the answer ends at column 39 - margin at the latest.
      // Reaching column 40 is thus possible only with margin 1.
      if (answer.size() + 4 + static_cast<std::size_t>(margin) - 1 >= 40) {
        EXPECT_EQ(margin, 1);
      }
      expect_clean_break(answer, margin + 4);
    }
    const std::string& explanation = question->explanation;
    // A text of exactly 40 characters goes to the helper as well, which rejects it for filling its
    // row.
    if (explanation.size() >= 40) {
      expect_clean_break(explanation, 1);
    } else {
      EXPECT_LT(explanation.size(), 40u);
    }
  }
}

// --- Arranging the answers and the loader ------------------------------------------------------

TEST(ArrangeAnswers, OneDrawForEachSlotAndSwap) {
  // The draws split into four equal ranges, one for each slot: 0.6 x 4 = 2.4 lies in the third.
  // When the first slot of a pair is already the right one, the second is not drawn, which is why
  // the second 0.6 stands alone and the script has ten numbers.
  Question question = *parse_entry({"WORD;*AA;BB;CC;DD;", "", "", ""});
  // First draw 0.6 -> slot 3: AA and CC swap. Then: 0.6 -> 3 is the right slot, no swap;
  // 0.0 -> 1, 0.3 -> 2: swap 1 and 2; 0.9 -> 4, 0.99 -> 4: the same slot, no swap;
  // 0.3 -> 2, 0.6 -> 3 is the right slot, no swap; 0.0 -> 1, 0.9 -> 4: swap 1 and 4.
  arrange_answers(question, sequence({0.6f, 0.6f, 0.0f, 0.3f, 0.9f, 0.99f, 0.3f, 0.6f, 0.0f, 0.9f}));
  // AA BB CC DD becomes CC BB AA DD, then BB CC AA DD, then DD CC AA BB. After the opening swap
  // the right answer stays in slot 3.
  EXPECT_EQ(answers_of(question), (std::vector<std::string>{"DD", "CC", "AA", "BB"}));
  EXPECT_EQ(question.right_slot, 3);
}

// Checks what must hold for any shuffle instead of one exact order. The fixed seed makes a failure
// repeatable.
TEST(ArrangeAnswers, TheRightAnswerFollowsItsText) {
  console::Random random(0);
  random.seed(17);
  // Captures the generator by reference, so the questions draw from one continuing sequence and
  // the generator must outlive this function.
  const RandomSource source = [&random] { return random.next(); };
  for (int n = 1; n <= 27; ++n) {
    Question question = *load_question(question_bank(), n);
    const std::string right = question.answers[1];
    std::vector<std::string> before = answers_of(question);
    arrange_answers(question, source);
    EXPECT_EQ(question.answers[static_cast<std::size_t>(question.right_slot)], right);
    std::vector<std::string> after = answers_of(question);
    // Sorted copies show that no text was lost, doubled or changed, whatever order the shuffle
    // left.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
  }
}

TEST(Loader, FirstPassAsksEveryQuestionThenRetakeOnlyTheMissed) {
  console::Random random(0);
  const RandomSource source = [&random] { return random.next(); };
  // A fresh state begins the first pass: load_next moves number on to the question it returns,
  // starting with 1. When it finds no more it returns empty, sets done and leaves number at 28,
  // the entry that ends the bank.
  QuizState state;
  std::vector<int> asked;
  while (load_next(state, question_bank(), source)) asked.push_back(state.number);
  EXPECT_EQ(asked.size(), 27u);
  EXPECT_EQ(asked.front(), 1);
  EXPECT_EQ(asked.back(), 27);
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.number, 28);

  // The index is the question number itself, so index 0 stands for no question.
  state.missed[4] = state.missed[19] = state.missed[27] = true;
  EXPECT_TRUE(any_missed(state));
  // A retake needs these three settings together: the mode, done cleared, and number back at 0 so
  // that the search starts before question 1. The missed marks must stay, as they choose what is
  // asked.
  state.retake = true;
  state.done = false;
  state.number = 0;
  asked.clear();
  while (std::optional<Question> question = load_next(state, question_bank(), source)) {
    asked.push_back(state.number);
    // Compares the word only, since the order of the answers may depend on the random source.
    EXPECT_EQ(question->word, load_question(question_bank(), state.number)->word);
  }
  EXPECT_EQ(asked, (std::vector<int>{4, 19, 27}));
  // The retake stops one past its own limit, last_retake_number.
  EXPECT_EQ(state.number, last_retake_number + 1);
  EXPECT_TRUE(state.done);
}

// --- Scoring, verdict, count-ups --------------------------------------------------------------------

TEST(Scoring, RunBonusesOfSixRightAnswersInARow) {
  std::vector<int> bonuses;
  for (int streak = 1; streak <= 6; ++streak) bonuses.push_back(run_bonus(streak));
  // For these streaks the bonus is half the streak in whole numbers: 1 / 2 gives 0, 5 / 2 gives 2.
  EXPECT_EQ(bonuses, (std::vector<int>{0, 1, 1, 2, 2, 3}));
}

// The first draw decides whether there is a bonus at all: 0.15 passes and 0.16 does not. The
// second sets the amount, and a third is taken only if that amount is above 10. With score 40 no
// third number is supplied, so an extra draw would be reported as a failure.
TEST(Scoring, HardQuestionBonus) {
  EXPECT_FALSE(hard_question_bonus(10, sequence({0.16f})).has_value());
  // score 40: 0.5 x (40 / 20 + 1) + 2 = 3.5, rounded up to 4.
  EXPECT_EQ(hard_question_bonus(40, sequence({0.15f, 0.5f})), 4);
  // score 300: 0.9 x 16 + 2 = 16.4 is above 10; then 0.25 x 10 + 1 = 3.5 -> 4.
  EXPECT_EQ(hard_question_bonus(300, sequence({0.0f, 0.9f, 0.25f})), 4);
}

// The scoring note is half the count plus 1, with halves rounded up: 3 gives 2.5, so 3. For 165
// this is 83.5, so 84, which is then halved to 42, while the 83 for 164 stays.
TEST(Scoring, CountUpNotes) {
  // The first scoring screen counts 0 to 3: notes 1, 2, 2, 3, the lowest notes there are.
  EXPECT_EQ(scoring_count_note(0), 1);
  EXPECT_EQ(scoring_count_note(1), 2);
  EXPECT_EQ(scoring_count_note(2), 2);
  EXPECT_EQ(scoring_count_note(3), 3);
  EXPECT_EQ(scoring_count_note(164), 83);
  EXPECT_EQ(scoring_count_note(165), 42);  // 84 is halved

  EXPECT_TRUE(final_count_values(0).empty());
  EXPECT_EQ(final_count_values(5), (std::vector<int>{1, 2, 3, 4, 5}));
  // 120 / 57 + 1 = 3.1: steps of 3.
  const std::vector<int> values = final_count_values(120);
  EXPECT_EQ(values.front(), 1);
  EXPECT_EQ(values[1], 4);
  // The steps run 1, 4, 7 and so on; after 118 the next would be 121, beyond 120. The count-up can
  // therefore end below the score itself.
  EXPECT_EQ(values.back(), 118);
  EXPECT_EQ(final_count_note(80), 80);
  // 80 is the highest note left alone; 81 is halved to 40.5 and rounded up.
  EXPECT_EQ(final_count_note(81), 41);
  EXPECT_EQ(final_count_note(330), 42);  // 165, 83 (82.5 rounded up), then 42
  // In these four cases the column is 25 plus the number of digits in the score.
  EXPECT_EQ(final_score_column(0), 26);
  EXPECT_EQ(final_score_column(57), 27);
  EXPECT_EQ(final_score_column(100), 28);
  EXPECT_EQ(final_score_column(1000), 29);
}

TEST(Verdict, TableOfRatios) {
  // The ratio is held in tenths: 28 to 20 is 1.4, so 14. A zero second number cannot be divided by
  // and gives 31, the lowest ratio of the top band below.
  EXPECT_EQ(verdict_ratio(28, 20), 14);
  EXPECT_EQ(verdict_ratio(28, 0), 31);
  struct Row {
    int ratio;
    const char* text;
  };
  for (const Row& row :
       {Row{10, " YOU HAVE DONE VERY WELL"}, Row{11, " YOU HAVE DONE VERY WELL"}, Row{12, " YOU'RE DOING A GOOD JOB"},
        Row{13, " YOU'RE DOING A GOOD JOB"}, Row{14, " YOU ARE DOING FINE"}, Row{19, " YOU ARE DOING FINE"},
        Row{20, " YOU'RE REALLY LEARNING"}, Row{30, " YOU'RE REALLY LEARNING"}, Row{31, " YOU'VE LEARNED A LOT"},
        Row{280, " YOU'VE LEARNED A LOT"}}) {
    // The rows stand on both sides of each change of text: 11 and 12, 13 and 14, 19 and 20, 30 and
    // 31. Moving a limit by one breaks a row here.
    EXPECT_EQ(verdict_text(row.ratio), row.text) << row.ratio;
  }
}

// The width holds for a one-digit answer number. Questions have at most nine answers, so a second
// digit, which would lengthen the row to 41, does not arise.
TEST(Texts, WrongTryRowsAreFortyCharactersEach) {
  for (int tries : {1, 2, 3, 4}) {
    for (const std::string& text : wrong_try_texts(tries, 3)) EXPECT_EQ(text.size(), 40u) << tries;
  }
  EXPECT_EQ(wrong_try_texts(1, 3)[0], " I'M SORRY, 3 IS NOT THE CORRECT ANSWER.");
  // From the third wrong try on, the texts no longer change.
  EXPECT_EQ(wrong_try_texts(4, 1), wrong_try_texts(3, 1));
}

// --- The celebration ------------------------------------------------------------------------------

TEST(Celebration, ChainOfTests) {
  // Each outcome has its own draw, and the next is taken only if this one misses. 0.5 misses the
  // first six tests but would hit the seventh, so the last line ends with 0.6, which falls through
  // to tune_a without an eighth draw.
  EXPECT_EQ(choose_celebration(sequence({0.1f})), Celebration::tune_b);
  EXPECT_EQ(choose_celebration(sequence({0.5f, 0.15f})), Celebration::tune_c);
  EXPECT_EQ(choose_celebration(sequence({0.5f, 0.5f, 0.17f})), Celebration::tune_d);
  EXPECT_EQ(choose_celebration(sequence({0.5f, 0.5f, 0.5f, 0.19f})), Celebration::tune_e);
  EXPECT_EQ(choose_celebration(sequence({0.5f, 0.5f, 0.5f, 0.5f, 0.29f})), Celebration::banner_correct);
  EXPECT_EQ(choose_celebration(sequence({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.39f})), Celebration::banner_yes);
  EXPECT_EQ(choose_celebration(sequence({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.59f})), Celebration::banner_right);
  EXPECT_EQ(choose_celebration(sequence({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f})), Celebration::tune_a);
}

// Checks lengths and the notes where a run begins or ends, so that an off-by-one in a run shows
// up. Sizes are mostly asserted first because the lines after them index into the list.
TEST(Celebration, TuneNotes) {
  const std::vector<int> a = tune_notes(Celebration::tune_a);
  ASSERT_EQ(a.size(), 48u);
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(a[24], 82);
  EXPECT_EQ(a[25], 84);
  EXPECT_EQ(a[47], 40);
  const std::vector<int> b = tune_notes(Celebration::tune_b);
  ASSERT_EQ(b.size(), 28u);
  EXPECT_EQ(b[14], 82);
  EXPECT_EQ(b[27], 60);
  const std::vector<int> c = tune_notes(Celebration::tune_c);
  EXPECT_EQ(c.size(), 16u);
  EXPECT_EQ(c[0], 34);
  EXPECT_EQ(c[15], 20);
  const std::vector<int> d = tune_notes(Celebration::tune_d);
  // Two equal-length rounds of a 15-note run, a 12-note run and a closing 0: indexes 14 and 15 are
  // the seam between the runs, and 27 is the 0.
  ASSERT_EQ(d.size(), 2u * (15 + 12 + 1));
  EXPECT_EQ(d[14], 52);
  EXPECT_EQ(d[15], 54);
  EXPECT_EQ(d[26], 21);
  EXPECT_EQ(d[27], 0);
  const std::vector<int> e = tune_notes(Celebration::tune_e);
  // Two rounds again, each with 15 notes falling from 60 to 4 and then a 0.
  ASSERT_EQ(e.size(), 2u * (15 + 1));
  EXPECT_EQ(e[0], 60);
  EXPECT_EQ(e[14], 4);
  EXPECT_EQ(e[15], 0);
}

TEST(Celebration, BannersUseTheTwoBlockCharacters) {
  for (Celebration which : {Celebration::banner_correct, Celebration::banner_yes, Celebration::banner_right}) {
    const Banner& shown = banner(which);
    for (std::string_view row : shown.rows) {
      // Equal widths matter because the checks below take the last character of a row as the
      // column of the exclamation mark.
      EXPECT_EQ(row.size(), shown.rows[0].size());
      for (char c : row) EXPECT_TRUE(c == ' ' || c == '\xB2' || c == '\xDB');
      // The exclamation mark: a full block in the last column of rows 1-3 and 5.
    }
    EXPECT_EQ(shown.rows[0].back(), '\xDB');
    // Row 4 is the gap between the stroke of the mark and its dot.
    EXPECT_EQ(shown.rows[3].back(), ' ');
    EXPECT_EQ(shown.rows[4].back(), '\xDB');
  }
  EXPECT_EQ(banner(Celebration::banner_correct).column, 3);
  EXPECT_EQ(banner(Celebration::banner_yes).column, 8);
  EXPECT_EQ(banner(Celebration::banner_right).column, 3);
}

// --- The name --------------------------------------------------------------------------------------

TEST(Name, ChecksAndCapitals) {
  struct Case {
    std::string typed;
    // The name as it will be kept, or empty if the typed one is refused.
    std::optional<std::string> name;
  };
  const std::vector<Case> cases = {
      {"bob", "BOB"},
      {"xz", std::nullopt},  // no vowel
      {"y", std::nullopt},   // too short
      {"", std::nullopt},
      {"Ty", "TY"},
      {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMN"},
      // Only a to z change: other characters stay as typed.
      {"jo_[x{}", "JO_[X{}"},
      {"ren\x82", "REN\x82"},
      {"\x82\x82", std::nullopt},
      {"bcdfghjklmnpqrstvwxa", "BCDFGHJKLMNPQR"},  // the vowel check sees the whole name
  };
  // Y counts as a vowel, since "Ty" passes; "y" alone fails on length. The vowel check runs before
  // the cut to 14 characters: the 20-letter case has its only vowel at the very end and is still
  // accepted, although the kept part has none. The brackets and braces sit right after Z and z in
  // ASCII, so they catch a capitals range that reaches one too far.
  for (const Case& c : cases) EXPECT_EQ(accepted_name(c.typed), c.name) << c.typed;
}

}  // namespace
}  // namespace wordquiz
