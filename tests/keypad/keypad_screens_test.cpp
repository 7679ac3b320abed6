// Whole keypad dialogues run headless. Each script stops where the test looks: the run
// ends cleanly at the next key wait once the keys are used up, and the screen is then
// the one a user would see at that moment. The first key of every script leaves the
// title screen.
#include "keypad/keypad_screens.h"
#include "keypad/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless/headless_backend.h"
#include "support/headless_run.h"

namespace keypad {
namespace {

using septet::testing::RunResult;

constexpr int script_used_up = console::HeadlessBackend::script_used_up_exit_code;
constexpr int black = 0, blue = 1, green = 2, red = 4, magenta = 5, brown = 6, white = 7;

const std::string heading = "  The following combinations of letters match the phone number you typed.";
const std::string page_prompt = "hit <ESC> to return or a key to continue";
const std::string header_rule(39, '-');

RunResult run(std::string_view keys, console::DisplayKind display = console::DisplayKind::colour) {
  return septet::testing::run_headless(keypad::program(), keys, console::ConsoleSettings{.display = display});
}

// `length` characters of a row from `column`, blanks included.
std::string text_at(const RunResult& result, int row, int column, std::size_t length) {
  std::string text = result.row(row);
  text.resize(std::max(text.size(), column - 1 + length), ' ');
  return text.substr(static_cast<std::size_t>(column - 1), length);
}

// The keys that type `text` followed by Enter.
std::string typed_line(const std::string& text) {
  std::string keys;
  for (char c : text) {
    if (c == '\\' || c == '{') keys += '\\';
    keys += c;
  }
  return keys + R"(\r)";
}

// The first row (1-25) that starts with `prefix`, or 0.
int row_starting_with(const RunResult& result, const std::string& prefix) {
  for (int row = 1; row <= 25; ++row) {
    if (result.row(row).rfind(prefix, 0) == 0) return row;
  }
  return 0;
}

int rows_starting_with(const RunResult& result, const std::string& prefix) {
  int count = 0;
  for (int row = 1; row <= 25; ++row) count += result.row(row).rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

void expect_colours(const RunResult& result, int row, int first_column, int length, int foreground, int background) {
  for (int column = first_column; column < first_column + length; ++column) {
    EXPECT_EQ(result.foreground(row, column), foreground) << "row " << row << " column " << column;
    EXPECT_EQ(result.background(row, column), background) << "row " << row << " column " << column;
  }
}

// The main header of a colour display.
void expect_header(const RunResult& result) {
  EXPECT_EQ(result.row(1), header_rule);
  EXPECT_EQ(result.row(2), "             KEYPAD");
  EXPECT_EQ(result.row(3).find_first_not_of(' '), 7U);  // the credits start at column 8
  EXPECT_EQ(result.row(4), header_rule);
  EXPECT_EQ(result.row(5), "");
  EXPECT_EQ(result.row(6), "");
  expect_colours(result, 1, 1, 39, blue, white);
  expect_colours(result, 2, 14, 6, blue, white);
}

TEST(KeypadTitle, BoxTitleCreditsAndStartPrompt) {
  const RunResult result = run("");
  EXPECT_EQ(result.exit_code, script_used_up);
  EXPECT_EQ(result.screen.columns(), 40);
  EXPECT_EQ(result.screen.border(), white);
  EXPECT_EQ(text_at(result, 3, 13, 15), "***************");
  EXPECT_EQ(text_at(result, 4, 13, 15), "*             *");
  EXPECT_EQ(text_at(result, 5, 13, 15), "*   KEYPAD    *");
  EXPECT_EQ(text_at(result, 6, 13, 15), "*             *");
  EXPECT_EQ(text_at(result, 7, 13, 15), "***************");
  expect_colours(result, 3, 13, 15, black, white);
  EXPECT_EQ(text_at(result, 5, 17, 6), "KEYPAD");
  expect_colours(result, 5, 17, 6, magenta, white);

  // The credits stand on rows 9 to 20, in red and brown only.
  for (int row = 1; row <= 25; ++row) {
    const std::string text = result.row(row);
    if (row >= 9 && row <= 20) {
      for (int column = 1; column <= static_cast<int>(text.size()); ++column) {
        if (text[static_cast<std::size_t>(column - 1)] == ' ') continue;
        const int colour = result.foreground(row, column);
        EXPECT_TRUE(colour == red || colour == brown) << "row " << row << " column " << column;
      }
    } else if (row != 3 && row != 7 && (row < 4 || row > 6) && row != 23) {
      EXPECT_EQ(text, "") << "row " << row;
    }
  }
  EXPECT_NE(result.row(9), "");
  EXPECT_NE(result.row(20), "");

  EXPECT_EQ(text_at(result, 23, 10, 20), "PRESS A KEY TO START");
  expect_colours(result, 23, 10, 20, black, white);
  EXPECT_TRUE(result.tones.empty());  // the pauses are silent
}

TEST(KeypadTitle, TitleIsWrittenOneLetterAtATimeWithAShortPauseAfterEach) {
  const RunResult result = run("");
  ASSERT_EQ(result.pauses.size(), 6u);
  for (std::size_t letters = 1; letters <= 6; ++letters) {
    const auto& pause = result.pauses[letters - 1];
    SCOPED_TRACE(letters);
    EXPECT_EQ(pause.screen.row_text(5).substr(16, 6),
              std::string("KEYPAD").substr(0, letters) + std::string(6 - letters, ' '));
    EXPECT_DOUBLE_EQ(pause.counts, pause_first_counts + pause_second_counts);
    // The start prompt comes only after the title.
    EXPECT_EQ(pause.screen.row_text(23).find("PRESS"), std::string::npos);
  }
}

TEST(KeypadEntry, HeaderAndPrompt) {
  const RunResult result = run("x");
  EXPECT_EQ(result.exit_code, script_used_up);
  expect_header(result);
  EXPECT_EQ(result.row(7), "ENTER NUMBERS AND/OR LETTERS.");
  EXPECT_EQ(result.row(8), "");
  EXPECT_EQ(result.row(9), "TEL # :");
  EXPECT_EQ(result.screen.cursor_row(), 9);
  EXPECT_EQ(result.screen.cursor_column(), 9);
  expect_colours(result, 7, 1, 29, black, white);
}

TEST(KeypadEntry, DisplayKindChoosesTheColours) {
  const RunResult colour = run("x");
  const RunResult monochrome = run("x", console::DisplayKind::monochrome);
  expect_colours(colour, 1, 1, 39, blue, white);
  expect_colours(colour, 7, 1, 29, black, white);
  expect_colours(colour, 25, 1, 40, black, white);
  expect_colours(monochrome, 1, 1, 39, white, black);
  expect_colours(monochrome, 7, 1, 29, white, black);
  expect_colours(monochrome, 25, 1, 40, white, black);
  EXPECT_EQ(monochrome.screen.border(), black);
}

TEST(KeypadEntry, MoreThanElevenDigitsAndLettersAreRefused) {
  for (const std::string typed : {"123456789012", "1-2-3-4-5-6-7-8-9-0-1-2", "GETHELPGETHE"}) {
    const RunResult result = run("x" + typed + R"(\r)");
    EXPECT_EQ(result.row(9), "TEL # : " + typed);
    EXPECT_EQ(result.row(10), "THAT'S TOO LONG.  PLEASE TRY ANOTHER.");
    EXPECT_EQ(result.row(11), "");
    EXPECT_EQ(result.row(12), "TEL # :");  // asked again below, nothing cleared
    EXPECT_EQ(result.row(7), "ENTER NUMBERS AND/OR LETTERS.");
    EXPECT_EQ(rows_starting_with(result, "ENTER NUMBERS"), 1);
  }
  // Blanks and punctuation do not count, however many there are.
  const RunResult accepted = run(R"(x(504) 555-1212 ##..\r)");
  EXPECT_EQ(row_starting_with(accepted, "THAT'S TOO LONG"), 0);
  EXPECT_NE(row_starting_with(accepted, "NUMERIC: (504) 555-1212 ##.."), 0);
}

TEST(KeypadEntry, RefusedNumberCanBeFollowedByAGoodOne) {
  const RunResult result = run(R"(x123456789012\r5\r)");
  EXPECT_EQ(row_starting_with(result, "NUMERIC: 5"), 16);
  EXPECT_EQ(result.row(14), "POSSIBLE LETTERS:        5 J K L");
}

TEST(KeypadEntry, EmptyLineGoesStraightToTheEndQuestion) {
  const RunResult result = run(R"(x\r)");
  EXPECT_EQ(result.row(9), "TEL # :");
  EXPECT_EQ(result.row(10), "");
  EXPECT_EQ(result.row(11), "TRANSLATE ANOTHER? (Y/N):");
  EXPECT_EQ(row_starting_with(result, "NUMERIC"), 0);
}

TEST(KeypadTranslation, GetHelpNumberLinesColoursAndOffer) {
  const RunResult result = run(R"(x1-800-GETHELP\r)");
  EXPECT_EQ(result.exit_code, script_used_up);
  // Eleven lines and the numeric form scroll the screen up by one row.
  const std::vector<std::string> expected = {
      "             KEYPAD",
      result.row(2),  // the credits line
      header_rule,
      "",
      "",
      "ENTER NUMBERS AND/OR LETTERS.",
      "",
      "TEL # : 1-800-GETHELP",
      "",
      "POSSIBLE LETTERS:        1",
      "POSSIBLE LETTERS:        8 T U V",
      "POSSIBLE LETTERS:        0",
      "POSSIBLE LETTERS:        0",
      "NUMERIC TO ALPHA:   G -> 4",
      "NUMERIC TO ALPHA:   E -> 3",
      "NUMERIC TO ALPHA:   T -> 8",
      "NUMERIC TO ALPHA:   H -> 4",
      "NUMERIC TO ALPHA:   E -> 3",
      "NUMERIC TO ALPHA:   L -> 5",
      "NUMERIC TO ALPHA:   P -> 7",
      "",
      "NUMERIC: 1-800-4384357",
      "",
      "SEE ALL COMBINATIONS OF LETTERS? (Y/N):",
      "",
  };
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(result.row(row), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  // A digit line: the label in magenta, the digit and its letters in red.
  expect_colours(result, 11, 1, 18, magenta, white);
  expect_colours(result, 11, 26, 8, red, white);
  // A letter line: the label in the highlight colour, the letter and its key in green.
  expect_colours(result, 14, 1, 18, blue, white);
  expect_colours(result, 14, 21, 6, green, white);
  // The numeric form: the label in green, the digits in the highlight colour.
  expect_colours(result, 22, 1, 9, green, white);
  expect_colours(result, 22, 10, 13, blue, white);
  expect_colours(result, 24, 1, 40, black, white);
  // The offer fills its 40-column row; the cursor waits at its end.
  EXPECT_EQ(result.screen.cursor_row(), 24);
  EXPECT_TRUE(result.screen.pending_wrap());
}

// Typed texts, their numeric forms, the lines they print and whether the combinations
// are offered (only when the text does not start with a letter).
TEST(KeypadTranslation, NumericFormsAndOffers) {
  struct Case {
    std::string typed;
    std::string numeric_form;
    int digit_lines;
    int letter_lines;
    bool offered;
  };
  const std::vector<Case> cases = {
      {"GETHELP", "4384357", 0, 7, false},
      {"gethelp", "4384357", 0, 7, false},
      {"(504) 555-1212", "(504) 555-1212", 10, 0, true},
      {"Q1", "Q1", 1, 0, false},
      {"1zq", "1ZQ", 1, 0, true},
      {"2/3", "2/3", 2, 0, true},
      // Characters no key carries are copied through and print no line.
      {"A#B", "2#2", 0, 2, false},
      {"*67.+", "*67.+", 2, 0, true},
      {"c{", "2[", 0, 1, false},
  };
  for (const Case& c : cases) {
    const RunResult result = run("x" + typed_line(c.typed));
    EXPECT_EQ(rows_starting_with(result, "POSSIBLE LETTERS:"), c.digit_lines) << c.typed;
    EXPECT_EQ(rows_starting_with(result, "NUMERIC TO ALPHA:"), c.letter_lines) << c.typed;
    const int numeric_row = row_starting_with(result, "NUMERIC: ");
    ASSERT_NE(numeric_row, 0) << c.typed;
    EXPECT_EQ(result.row(numeric_row), "NUMERIC: " + c.numeric_form) << c.typed;
    EXPECT_EQ(result.row(numeric_row + 1), "") << c.typed;
    EXPECT_EQ(result.row(numeric_row + 2),
              c.offered ? "SEE ALL COMBINATIONS OF LETTERS? (Y/N):" : "TRANSLATE ANOTHER? (Y/N):")
        << c.typed;
  }
}

TEST(KeypadTranslation, LowerCaseLettersShowAsCapitals) {
  const RunResult lower = run(R"(xgethelp\r)");
  const RunResult upper = run(R"(xGETHELP\r)");
  for (int row = 1; row <= 25; ++row) {
    if (row == 9) continue;  // the typed text itself
    EXPECT_EQ(lower.row(row), upper.row(row)) << "row " << row;
  }
  EXPECT_EQ(lower.row(11), "NUMERIC TO ALPHA:   G -> 4");
}

TEST(KeypadQuestions, OtherKeysAreIgnoredAtBothQuestions) {
  // At the offer: a, Enter, Escape and an arrow change nothing; "n" prints no key.
  const RunResult result = run(R"(x7\ra\r\e{up}n)");
  const int offer_row = row_starting_with(result, "SEE ALL COMBINATIONS");
  ASSERT_NE(offer_row, 0);
  // The line end after the full row leaves one empty row.
  EXPECT_EQ(result.row(offer_row + 1), "");
  EXPECT_EQ(result.row(offer_row + 2), "TRANSLATE ANOTHER? (Y/N):");
  expect_colours(result, offer_row + 2, 1, 26, black, white);

  const RunResult still_asking = run(R"(x7\rnq\r\e{down}5)");
  EXPECT_EQ(still_asking.exit_code, script_used_up);
  EXPECT_EQ(still_asking.chained_to, "");
  EXPECT_EQ(still_asking.row(row_starting_with(still_asking, "TRANSLATE")), "TRANSLATE ANOTHER? (Y/N):");
}

TEST(KeypadQuestions, NoChainsToTheMenu) {
  for (const char* keys : {R"(x\rn)", R"(x\rN)", R"(x7\rnn)", R"(x7\ry\en)"}) {
    const RunResult result = run(keys);
    EXPECT_EQ(result.chained_to, "RETURN") << keys;
    EXPECT_EQ(result.exit_code, 0) << keys;
  }
  const RunResult result = run(R"(x\rN)");
  EXPECT_EQ(result.row(11), "TRANSLATE ANOTHER? (Y/N): N");
}

TEST(KeypadQuestions, YesStartsAFreshNumber) {
  const RunResult result = run(R"(x23\rnY)");
  expect_header(result);
  EXPECT_EQ(result.row(7), "ENTER NUMBERS AND/OR LETTERS.");
  EXPECT_EQ(result.row(9), "TEL # :");
  EXPECT_EQ(rows_starting_with(result, "NUMERIC"), 0);

  // The numeric form starts empty for every number.
  const RunResult second = run(R"(x23\rny5\r)");
  EXPECT_NE(row_starting_with(second, "NUMERIC: 5"), 0);
  EXPECT_EQ(row_starting_with(second, "NUMERIC: 235"), 0);
}

// The first page of short listings: 40 columns, the heading on rows 1 and 2, the
// combinations down the columns from row 3, the page prompt on row 25.
TEST(KeypadListing, FirstPagesOfShortNumbers) {
  struct Placed {
    int row;
    int column;
    std::string text;
  };
  struct Case {
    std::string typed;
    std::vector<Placed> shown;
    Placed first_free;  // the place after the last combination stays blank
  };
  const std::vector<Case> cases = {
      {"7", {{3, 1, "P"}, {4, 1, "R"}, {5, 1, "S"}}, {6, 1, " "}},
      {"23",
       {{3, 1, "AD"},
        {4, 1, "AE"},
        {5, 1, "AF"},
        {6, 1, "BD"},
        {7, 1, "BE"},
        {8, 1, "BF"},
        {9, 1, "CD"},
        {10, 1, "CE"},
        {3, 5, "CF"}},
       {4, 5, "  "}},
      {"2-3", {{3, 1, "A-D"}, {10, 1, "C-E"}, {11, 1, "C-F"}}, {12, 1, "   "}},  // 12 rows
      {"10-01", {{3, 1, "10-01"}}, {4, 1, "     "}},
      {"1z0", {{3, 1, "1Z0"}}, {4, 1, "   "}},
  };
  for (const Case& c : cases) {
    const RunResult result = run("x" + c.typed + R"(\ry)");
    EXPECT_EQ(result.exit_code, script_used_up) << c.typed;
    EXPECT_EQ(result.screen.columns(), 40) << c.typed;
    EXPECT_EQ(text_at(result, 1, 1, 40), heading.substr(0, 40)) << c.typed;
    EXPECT_EQ(result.row(2), heading.substr(40)) << c.typed;
    for (const Placed& placed : c.shown) {
      EXPECT_EQ(text_at(result, placed.row, placed.column, placed.text.size()), placed.text)
          << c.typed << " at row " << placed.row;
    }
    EXPECT_EQ(text_at(result, c.first_free.row, c.first_free.column, c.first_free.text.size()), c.first_free.text)
        << c.typed;
    EXPECT_EQ(result.row(25), page_prompt) << c.typed;
    expect_colours(result, 3, 1, static_cast<int>(c.typed.size()), black, white);
    expect_colours(result, 25, 1, 40, black, white);
  }
}

TEST(KeypadListing, AnyKeyAtTheFinalPromptEndsTheListing) {
  for (const char* keys : {R"(x7\ryz)", R"(x7\ry\e)", R"(x7\ry\r)", R"(x7\ry{left})"}) {
    const RunResult result = run(keys);
    EXPECT_EQ(result.screen.columns(), 40) << keys;
    expect_header(result);
    EXPECT_EQ(result.row(7), "") << keys;
    EXPECT_EQ(result.row(8), "TRANSLATE ANOTHER? (Y/N):") << keys;
    EXPECT_EQ(row_starting_with(result, "POSSIBLE"), 0) << keys;  // not shown again
  }
}

TEST(KeypadListing, GetHelpPagesOnEightyColumns) {
  // 13 characters: 21 rows, 5 columns 15 cells apart, 105 combinations a page.
  const RunResult first = run(R"(x1-800-GETHELP\ry)");
  EXPECT_EQ(first.screen.columns(), 80);
  EXPECT_EQ(first.row(1), heading);
  EXPECT_EQ(first.row(2), "");
  EXPECT_EQ(text_at(first, 3, 1, 13), "1-T00-GDTGDJP");
  EXPECT_EQ(text_at(first, 4, 1, 13), "1-T00-GDTGDJR");
  EXPECT_EQ(text_at(first, 6, 1, 13), "1-T00-GDTGDKP");
  EXPECT_EQ(text_at(first, 3, 16, 13), "1-T00-GDTGFKP");   // combination 22
  EXPECT_EQ(text_at(first, 23, 61, 13), "1-T00-GDUGFKS");  // combination 105
  EXPECT_EQ(first.row(24), "");
  EXPECT_EQ(first.row(25), page_prompt);

  // Any key but Escape opens the next page, which goes on from combination 106.
  const RunResult second = run(R"(x1-800-GETHELP\ry )");
  EXPECT_EQ(second.screen.columns(), 80);
  EXPECT_EQ(second.row(1), heading);
  EXPECT_EQ(text_at(second, 3, 1, 15), "1-T00-GDUGFLP  ");
  EXPECT_EQ(second.row(25), page_prompt);

  // Escape at a full page ends the listing.
  const RunResult escaped = run(R"(x1-800-GETHELP\ry \e)");
  EXPECT_EQ(escaped.screen.columns(), 40);
  expect_header(escaped);
  EXPECT_EQ(escaped.row(8), "TRANSLATE ANOTHER? (Y/N):");
}

TEST(KeypadListing, AfterEscapeTheNextListingStartsAgainAndRunsToItsEnd) {
  // 22222: 243 combinations on pages of 100 (20 rows, 5 columns 7 cells apart).
  const std::string first_listing = R"(x22222\ry\ey)";
  const RunResult again = run(first_listing + R"(22222\ry)");
  EXPECT_EQ(text_at(again, 3, 1, 7), "AAAAA  ");
  EXPECT_EQ(text_at(again, 22, 29, 5), "BACAA");  // combination 100
  EXPECT_EQ(again.row(25), page_prompt);

  const RunResult last_page = run(first_listing + R"(22222\ry  )");
  EXPECT_EQ(text_at(last_page, 3, 1, 7), "CBBAC  ");  // combination 201
  EXPECT_EQ(text_at(last_page, 22, 8, 5), "CCCBC");   // combination 240
  EXPECT_EQ(text_at(last_page, 5, 15, 5), "CCCCC");   // combination 243, the last
  EXPECT_EQ(text_at(last_page, 6, 15, 5), "     ");
  EXPECT_EQ(last_page.row(25), page_prompt);

  const RunResult ended = run(first_listing + R"(22222\ry  q)");
  expect_header(ended);
  EXPECT_EQ(ended.row(8), "TRANSLATE ANOTHER? (Y/N):");
}

TEST(KeypadListing, NumericFormOverFifteenCharactersListsNothing) {
  const RunResult result = run(R"(x1 (504) 555-1234\ry)");
  EXPECT_EQ(result.screen.columns(), 40);
  EXPECT_EQ(row_starting_with(result, heading.substr(0, 10)), 0);
  EXPECT_EQ(result.row(19), "NUMERIC: 1 (504) 555-1234");
  EXPECT_EQ(result.row(20), "");
  EXPECT_EQ(result.row(21), "SEE ALL COMBINATIONS OF LETTERS? (Y/N):");
  EXPECT_EQ(result.row(22), "y");
  EXPECT_EQ(result.row(23), "");
  EXPECT_EQ(result.row(24), "TRANSLATE ANOTHER? (Y/N):");
}

}  // namespace
}  // namespace keypad
