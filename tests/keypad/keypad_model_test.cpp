/*
 * Checks the keypad logic without a screen: which key carries a letter, how typed text becomes its
 * numeric form, and how the letter combinations of that form are generated and placed on pages.
 * The numeric form links the steps, since translation produces it and the odometer and the count
 * take such a form as input. Its full length, punctuation included, selects the page layout,
 * whereas the limit on typed text counts digits and letters alone.
 */
#include "keypad/keypad_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace keypad {
namespace {

// The odometer already holds the first combination when built, so that one is stored before
// advancing; a form without letter-bearing digits still gives one entry.
std::vector<std::string> all_combinations(const std::string& numeric_form) {
  std::vector<std::string> combinations;
  CombinationOdometer odometer(numeric_form);
  combinations.push_back(odometer.combination());
  while (odometer.advance()) combinations.push_back(odometer.combination());
  return combinations;
}

TEST(KeypadTable, EveryLetterButQAndZHasExactlyOneKey) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char letter : alphabet) {
    const int digit = key_digit_of_letter(letter);
    if (letter == 'Q' || letter == 'Z') {
      EXPECT_EQ(digit, -1) << letter;
      continue;
    }
    // Stops the test on a missing key, because -1 cast to an unsigned index would read far outside
    // the table.
    ASSERT_GE(digit, 2) << letter;
    const auto& letters = keypad_table()[static_cast<std::size_t>(digit)].letters;
    EXPECT_EQ(std::count(letters.begin(), letters.end(), std::string(1, letter)), 1) << letter;
  }
  // The gap at Q shifts the later letters: three letters a key without it would put S on 8, as 18
  // / 3 + 2, and Y on 10.
  EXPECT_EQ(key_digit_of_letter('S'), 7);
  EXPECT_EQ(key_digit_of_letter('Y'), 9);
  for (int digit = 0; digit < 10; ++digit) {
    EXPECT_EQ(keypad_table()[static_cast<std::size_t>(digit)].digit, std::to_string(digit));
  }
}

// Both bits of 0x30 must be set; either one alone still means a colour display.
TEST(ColourSet, MonochromeOnlyForDisplayBits0x30) {
  for (int kind : {0x00, 0x10, 0x20}) {
    const ColourSet colours = colour_set_for(kind);
    EXPECT_EQ(colours.text, 0);
    EXPECT_EQ(colours.background, 7);
    EXPECT_EQ(colours.highlight, 1);
  }
  const ColourSet monochrome = colour_set_for(0x30);
  EXPECT_EQ(monochrome.text, 7);
  EXPECT_EQ(monochrome.background, 0);
  EXPECT_EQ(monochrome.highlight, 7);
}

TEST(TypedNumberCheck, CountsOnlyDigitsAndLetters) {
  struct Case {
    std::string typed;
    int significant;
  };
  // The first case sits exactly on the limit, 4 digits + 7 letters = 11, and is accepted; 12 is
  // refused with or without hyphens.
  const std::vector<Case> cases = {
      {"1-800-GETHELP", 11}, {"(504) 555-1212", 10},    {"123456789012", 12}, {"1-2-3-4-5-6-7-8-9-0-1-2", 12},
      {"gethelp", 7},        {"  ---///(()) #*.+,", 0}, {"{|}~`@[\\]^_", 0},  // neighbours of the letter ranges
  };
  for (const Case& c : cases) {
    EXPECT_EQ(significant_character_count(c.typed), c.significant) << c.typed;
    EXPECT_EQ(is_too_long(c.typed), c.significant > 11) << c.typed;
  }
}

// The boundary lies between "<", code 60, and "=", code 61. Digits and common punctuation fall
// below it and letters above; empty text has no first code and gets no offer.
TEST(TypedNumberCheck, OffersCombinationsOnlyWhenFirstCodeIsAtMost60) {
  for (const char* typed : {"1-800-GETHELP", "(504) 555-1212", " 7", "-5", "/5", "<", "0"}) {
    EXPECT_TRUE(offers_combinations(typed)) << typed;
  }
  for (const char* typed : {"GETHELP", "gethelp", "=1", "?1", "Q1", "[1", ""}) {
    EXPECT_FALSE(offers_combinations(typed)) << typed;
  }
}

TEST(Translation, Capitalises) {
  EXPECT_EQ(capitalised('a'), 'A');
  EXPECT_EQ(capitalised('z'), 'Z');
  EXPECT_EQ(capitalised('Z'), 'Z');
  // Codes above "Z" drop by 32 whether or not they are letters: "{" goes from 123 to 91, which is
  // "[", and "[" from 91 to 59, which is ";".
  EXPECT_EQ(capitalised('{'), '[');
  EXPECT_EQ(capitalised('['), ';');
  EXPECT_EQ(capitalised('5'), '5');
}

TEST(Translation, GetHelpNumber) {
  const Translation translation = translate("1-800-GETHELP");
  EXPECT_EQ(translation.numeric_form, "1-800-4384357");
  const std::vector<TranslationLine> expected = {
      {LineKind::digit, '1', 1},  {LineKind::digit, '8', 8},  {LineKind::digit, '0', 0},  {LineKind::digit, '0', 0},
      {LineKind::letter, 'G', 4}, {LineKind::letter, 'E', 3}, {LineKind::letter, 'T', 8}, {LineKind::letter, 'H', 4},
      {LineKind::letter, 'E', 3}, {LineKind::letter, 'L', 5}, {LineKind::letter, 'P', 7},
  };
  EXPECT_EQ(translation.lines, expected);
}

TEST(Translation, NumericForms) {
  struct Case {
    std::string typed;
    std::string numeric_form;
    std::size_t lines;
  };
  const std::vector<Case> cases = {
      {"GETHELP", "4384357", 7},
      {"gethelp", "4384357", 7},
      {"(504) 555-1212", "(504) 555-1212", 10},
      {"Q1", "Q1", 1},
      {"qz", "QZ", 0},
      {"1 (504) 555-1234", "1 (504) 555-1234", 11},
      // Characters no key carries are copied through and give no line, never the key
      // digit of an earlier letter.
      {"A#B", "2#2", 2},
      {"*67.+", "*67.+", 2},
      {"C{", "2[", 1},  // "{" is capitalised to "[" and copied
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const Translation translation = translate(c.typed);
    EXPECT_EQ(translation.numeric_form, c.numeric_form) << c.typed;
    EXPECT_EQ(translation.lines.size(), c.lines) << c.typed;
  }
  EXPECT_EQ(translate("GETHELP").lines, translate("gethelp").lines);
}

TEST(PageGeometry, TableForEveryListableLength) {
  // Each entry holds screen width, rows, columns and page size. Rows are 4 times the length, at
  // most 21; columns are the width divided by length + 2, rounded down. Length 3 gives 12 rows, 40
  // / 5 = 8 columns and 96 places; from length 7 the width is 80.
  const std::vector<PageGeometry> expected = {
      {40, 4, 13, 52},  {40, 8, 10, 80},  {40, 12, 8, 96},  {40, 16, 6, 96},  {40, 20, 5, 100},
      {40, 21, 5, 105}, {80, 21, 8, 168}, {80, 21, 8, 168}, {80, 21, 7, 147}, {80, 21, 6, 126},
      {80, 21, 6, 126}, {80, 21, 5, 105}, {80, 21, 5, 105}, {80, 21, 5, 105}, {80, 21, 4, 84},
  };
  for (int length = 1; length <= 15; ++length) {
    EXPECT_EQ(page_geometry(length), expected[static_cast<std::size_t>(length - 1)]) << length;
  }
}

TEST(PageGeometry, OnlyLengthsOneToFifteenAreListed) {
  EXPECT_FALSE(can_list(""));
  EXPECT_TRUE(can_list("7"));
  EXPECT_TRUE(can_list("(504) 555-1212"));
  EXPECT_TRUE(can_list("123456789012345"));
  // Blanks and punctuation count here, so this text has 16 characters although only 11 are digits.
  EXPECT_FALSE(can_list("1 (504) 555-1234"));
}

TEST(PageGeometry, PagesFillColumnByColumn) {
  const PageGeometry two = page_geometry(2);  // 8 rows, 10 columns
  EXPECT_EQ(combination_position(1, 2, two), (PagePosition{3, 1, false}));
  EXPECT_EQ(combination_position(8, 2, two), (PagePosition{10, 1, false}));
  // Eight rows fill the first column, so the ninth goes back to row 3, one step of length + 2 = 4
  // cells to the right.
  EXPECT_EQ(combination_position(9, 2, two), (PagePosition{3, 5, false}));
  EXPECT_EQ(combination_position(80, 2, two), (PagePosition{10, 37, true}));
  EXPECT_EQ(combination_position(81, 2, two), (PagePosition{3, 1, false}));

  const PageGeometry thirteen = page_geometry(13);  // 21 rows, 5 columns of 15 cells
  EXPECT_EQ(combination_position(22, 13, thirteen), (PagePosition{3, 16, false}));
  EXPECT_EQ(combination_position(105, 13, thirteen), (PagePosition{23, 61, true}));
  EXPECT_EQ(combination_position(106, 13, thirteen), (PagePosition{3, 1, false}));
}

TEST(PageGeometry, CombinationsNeverReachTheLastScreenColumn) {
  for (int length = 1; length <= 15; ++length) {
    const PageGeometry geometry = page_geometry(length);
    const PagePosition last = combination_position(geometry.page_size, length, geometry);
    // The two blank cells in each step keep the last text short of the edge: at length 6 the fifth
    // column starts at 33 and ends at 38 of 40.
    EXPECT_LT(last.column + length - 1, geometry.width_columns) << length;
    EXPECT_LE(last.row, 23) << length;
    EXPECT_TRUE(last.fills_page) << length;
  }
}

TEST(Combinations, OdometerOrderRightmostFastest) {
  EXPECT_EQ(all_combinations("23"), (std::vector<std::string>{"AD", "AE", "AF", "BD", "BE", "BF", "CD", "CE", "CF"}));
  EXPECT_EQ(all_combinations("2-3"),
            (std::vector<std::string>{"A-D", "A-E", "A-F", "B-D", "B-E", "B-F", "C-D", "C-E", "C-F"}));
  EXPECT_EQ(all_combinations("7"), (std::vector<std::string>{"P", "R", "S"}));
  EXPECT_EQ(all_combinations("Q1"), (std::vector<std::string>{"Q1"}));
  EXPECT_EQ(all_combinations("1-00/1"), (std::vector<std::string>{"1-00/1"}));
  // Z is on no key and 0 has no letters, so both stay fixed and only the 2 turns.
  EXPECT_EQ(all_combinations("Z20"), (std::vector<std::string>{"ZA0", "ZB0", "ZC0"}));
}

TEST(Combinations, CountsAreThreeToTheLetterBearingDigits) {
  struct Case {
    std::string numeric_form;
    std::int64_t count;
  };
  const std::vector<Case> cases = {
      {"1-800-4384357", 6561},   // 3^8
      {"(504) 555-1212", 2187},  // 3^7
      {"10-01", 1},
      {"23456789234", 177147},  // 3^11
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combination_count(c.numeric_form), c.count) << c.numeric_form;
  }
  // The odometer visits each combination once, the last one being all third letters.
  const std::vector<std::string> combinations = all_combinations("1-800-4384357");
  EXPECT_EQ(static_cast<std::int64_t>(combinations.size()), 6561);
  // The size alone would miss one combination repeated in place of another; the set shows that all
  // 6561 differ.
  EXPECT_EQ(std::set<std::string>(combinations.begin(), combinations.end()).size(), 6561U);
  EXPECT_EQ(combinations.front(), "1-T00-GDTGDJP");
  EXPECT_EQ(combinations.back(), "1-V00-IFVIFLS");
}

}  // namespace
}  // namespace keypad
