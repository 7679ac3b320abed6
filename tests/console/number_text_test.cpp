/*
 * Checks how single and double numbers become text and how text becomes numbers again, by
 * comparing literal inputs with literal results. The writing tests compare complete strings,
 * leading blank included, so a change of form, digits or sign place shows up. The reading tests
 * feed text to text_to_number, which takes what it can, and to parse_input_number, which refuses a
 * field it cannot use up. Tests share no state; each leaves a trace of the row at work, so a
 * failure names its input.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

namespace {

using console::number_text;
using console::number_text_double;
using console::parse_input_number;
using console::text_to_number;
using console::whole_number;

// Seventeen significant digits tell any two doubles apart, so a trace shows 0.49999999999999994
// and not 0.5. The longest such text has 24 characters, well within the buffer.
std::string exact_value(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The value is held as a float so that the literal is rounded to single precision before the code
// under test sees it.
struct SingleCase {
  float value;
  const char* text;
};

struct DoubleCase {
  double value;
  const char* text;
};

// Checks every row even after a failure, since EXPECT_EQ does not end the loop. The trace widens
// the float to double, which is exact: 0.1f shows as 0.10000000149011612.
void expect_single_texts(const SingleCase* cases, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) {
    SCOPED_TRACE(exact_value(cases[index].value));
    EXPECT_EQ(number_text(cases[index].value), cases[index].text);
  }
}

// Kept apart from the single version because a double must reach number_text_double without
// passing through a float.
void expect_double_texts(const DoubleCase* cases, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) {
    SCOPED_TRACE(exact_value(cases[index].value));
    EXPECT_EQ(number_text_double(cases[index].value), cases[index].text);
  }
}

// Fixed form holds while the rounded value needs no more than 7 digits before the point or 7 after
// it. Zero of either sign takes the blank sign place.
TEST(NumberText, FixedFormHasSignPlaceAndNoZeroBeforeThePoint) {
  const SingleCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {-1.5f, "-1.5"},
      {100.0f, " 100"},
      {0.1f, " .1"},               // exact value .100000001490116...
      {2.0f / 3.0f, " .6666667"},  // rounds up in the 7th digit
      {123456.7f, " 123456.7"},
      {9999999.0f, " 9999999"},  // largest fixed-form whole number
      {1234567.8f, " 1234568"},  // stored as 1234567.75, rounded to 7 digits
      {123.45678f, " 123.4568"},
      {1.0e-7f, " .0000001"},  // 7 digits after the point: still fixed
      {0.0123456f, " .0123456"},
      {1.5e-5f, " .000015"},
      {-2.5e-3f, "-.0025"},
  };
  expect_single_texts(cases, std::size(cases));
}

TEST(NumberText, ExponentFormForLargeValuesAndLongFractions) {
  const SingleCase cases[] = {
      {1.0e7f, " 1E+07"},
      {-1.0e7f, "-1E+07"},
      {0.00001234568f, " 1.234568E-05"},
      {1.0e-8f, " 1E-08"},
      {0.01234567f, " 1.234567E-02"},  // would need 8 digits after the point
      {1.5e10f, " 1.5E+10"},
      {1.701412e38f, " 1.701412E+38"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  expect_single_texts(cases, std::size(cases));
}

// The form must be chosen after rounding. 9.99999982797E+12 cut to 7 digits carries through all
// the nines, so the digits become a single 1 and the exponent goes from 12 to 13.
TEST(NumberText, RoundingCarriesIntoANewDigit) {
  const SingleCase cases[] = {
      {9999999.5f, " 1E+07"},                             // stored as 1E7 exactly
      {9.9999996f, " 10"},    {9.9999996e12f, " 1E+13"},  // stored as 9.99999982797E+12
      {1.0e-5f, " .00001"},                               // stored just below 1E-5; the form follows the rounded value
      {1.0e38f, " 1E+38"},                                // stored as 9.99999968E+37
  };
  expect_single_texts(cases, std::size(cases));
}

// Singles of this size lie 0.125 apart, so these halves are stored exactly and are true ties, not
// values slightly to one side.
TEST(NumberText, ExactHalvesRoundAwayFromZero) {
  const SingleCase cases[] = {
      {1234567.5f, " 1234568"},
      {1234568.5f, " 1234569"},  // round-half-even would keep 1234568
      {-1234568.5f, "-1234569"},
  };
  expect_single_texts(cases, std::size(cases));
}

// The float nearest to each power of ten lies a little above or below it; either way it
// prints as that power, in fixed form from 1E-7 to 1E6 and in exponent form outside.
// (Below 1E-37 the denormals are too coarse for 7 digits.)
TEST(NumberText, PowersOfTenAcrossTheNormalRange) {
  for (int power = -37; power <= 38; ++power) {
    // The power is worked out in long double so that the cast to float does the rounding that
    // counts.
    const auto value = static_cast<float>(std::pow(10.0L, power));
    std::string expected;
    // 1E7 would need 8 digits before the point and 1E-8 would need 8 after it, one too many in
    // both cases.
    if (power >= 7 || power <= -8) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, " 1E%c%02d", power < 0 ? '-' : '+', std::abs(power));
      expected = buffer;
    } else if (power >= 0) {
      expected = " 1" + std::string(static_cast<std::size_t>(power), '0');
    } else {
      // Power -3 gives two zeros and then the 1: " .001".
      expected = " ." + std::string(static_cast<std::size_t>(-power - 1), '0') + "1";
    }
    // The one power whose nearest float is too far below it for 7 digits.
    if (power == 28) expected = " 9.999999E+27";
    SCOPED_TRACE(power);
    EXPECT_EQ(number_text(value), expected);
  }
}

// Infinity takes the text of the largest finite value with its own sign, so the text still reads
// as a number; NaN keeps the blank sign place.
TEST(NumberText, NonFiniteValuesGiveATextWithoutTrouble) {
  const float infinity = std::numeric_limits<float>::infinity();
  EXPECT_EQ(number_text(infinity), " 3.402823E+38");
  EXPECT_EQ(number_text(-infinity), "-3.402823E+38");
  EXPECT_EQ(number_text(std::numeric_limits<float>::quiet_NaN()), " NaN");
  const double double_infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(number_text_double(double_infinity), " 1.797693134862315D+308");
  EXPECT_EQ(number_text_double(-double_infinity), "-1.797693134862315D+308");
  EXPECT_EQ(number_text_double(std::numeric_limits<double>::quiet_NaN()), " NaN");
}

// The same rules with 16 digits in place of 7: 1E15 fills 16 places and stays fixed, 1E16 would
// need 17. The .0123456789012345 row needs 16 places after the point, and one more digit tips it
// into exponent form.
TEST(NumberTextDouble, SixteenDigitsAndDExponent) {
  const DoubleCase cases[] = {
      {0.0, " 0"},
      {-1.5, "-1.5"},
      {0.1, " .1"},
      {0.1 + 0.2, " .3"},  // .30000000000000004 has 17 significant digits
      {2.0 / 3.0, " .6666666666666666"},
      {static_cast<double>(0.1f), " .1000000014901161"},  // not rounded as a float
      {1234567890123456.0, " 1234567890123456"},
      {1234567890123456.5, " 1234567890123457"},  // exact half, away from zero
      {1.0e7, " 10000000"},
      {1.0e15, " 1000000000000000"},
      {1.0e16, " 1D+16"},
      {-1.0e16, "-1D+16"},
      {1.0e-16, " .0000000000000001"},
      {1.0e-17, " 1D-17"},
      {0.0123456789012345, " .0123456789012345"},
      // The nearest doubles to these lie too far off for 16 digits: the exact value counts,
      // not the shortest text that reads back the same.
      {1.0e-11, " 9.999999999999999D-12"},
      {1.0e23, " 9.999999999999999D+22"},
      {0.01234567890123456, " 1.234567890123456D-02"},
      {-2.5e-5, "-.000025"},
      {1.5e300, " 1.5D+300"},
      // Rounded up, 1.797693134862316D+308 would read back as an overflow: toward zero.
      {std::numeric_limits<double>::max(), " 1.797693134862315D+308"},
      {-std::numeric_limits<double>::max(), "-1.797693134862315D+308"},
      {1.797693134862315e308, " 1.797693134862315D+308"},
      {1.7976931348623e308, " 1.7976931348623D+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
  };
  expect_double_texts(cases, std::size(cases));
}

struct ReadCase {
  const char* text;
  double value;
};

// Reading stops at the first character that cannot continue the number, and gives 0 if no number
// has begun. Blanks are skipped even between digits, and an exponent letter without digits is
// dropped, so "1E+" is 1. Too large an exponent gives infinity, too small a one 0.
TEST(TextToNumber, LongestLeadingNumber) {
  const ReadCase cases[] = {
      {"", 0.0},
      {"abc", 0.0},
      {"--1", 0.0},
      {"+3", 3.0},
      {"12abc", 12.0},
      {" 1 0", 10.0},
      {" \t\n42", 42.0},
      {"- 5", -5.0},
      {".5", 0.5},
      {"5.", 5.0},
      {".", 0.0},
      {"-.5e-1", -0.05},
      {"1e3", 1000.0},
      {"1.5D2", 150.0},
      {"2d-1", 0.2},
      {"1E", 1.0},
      {"1E+", 1.0},
      {"12.5.3", 12.5},
      {"5-3", 5.0},
      {"0.1", 0.1},  // correctly rounded, not built up digit by digit
      {"000123.4500", 123.45},
      {"0.000", 0.0},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"1e99999999999999999999", std::numeric_limits<double>::infinity()},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    // The comparison is exact, so the result must be the very double the compiler makes of the
    // literal. It does not tell 0 from -0.
    EXPECT_EQ(text_to_number(test_case.text), test_case.value);
  }
}

// The 16 bits are taken as two's complement: &H8000 is 32768 - 65536 = -32768. A bare & means
// octal, so &17 is 8 + 7 = 15 and &18 stops before the 8. A value of more than 16 bits gives 0.
TEST(TextToNumber, HexAndOctalAreSixteenBitSigned) {
  const ReadCase cases[] = {
      {"&H10", 16.0},   {"&h1f", 31.0}, {"&HFFFF", -1.0}, {"&H7FFF", 32767.0}, {"&H8000", -32768.0},
      {"&H10000", 0.0}, {"&O17", 15.0}, {"&17", 15.0},    {"&o777", 511.0},    {"&18", 1.0},
      {"&", 0.0},       {"&H", 0.0},    {"&HG", 0.0},     {"-&H10", -16.0},    {"&H 1 0", 16.0},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    EXPECT_EQ(text_to_number(test_case.text), test_case.value);
  }
}

// Compares texts, not floats: 7 digits do not always single out one float, but the number read
// back must print the same.
TEST(TextToNumber, ReadsBackWhatNumberTextWrites) {
  const float values[] = {0.5f, -1.5f, 1.0e7f, 0.00001234568f, 1.0e-8f, 2.0f / 3.0f, 1.701412e38f};
  for (const float value : values) {
    const std::string text = number_text(value);
    SCOPED_TRACE(text);
    EXPECT_EQ(number_text(static_cast<float>(text_to_number(text))), text);
  }
  EXPECT_EQ(text_to_number(number_text_double(1.0e-17)), 1.0e-17);
  // The largest values must be written no higher than they are, or reading them back would
  // overflow to infinity.
  const double largest = std::numeric_limits<double>::max();
  EXPECT_TRUE(std::isfinite(text_to_number(number_text_double(largest))));
  EXPECT_TRUE(std::isfinite(text_to_number(number_text_double(-largest))));
  const float largest_single = std::numeric_limits<float>::max();
  EXPECT_TRUE(std::isfinite(static_cast<float>(text_to_number(number_text(largest_single)))));
}

// Unlike text_to_number, leftover characters make the field fail: "12abc" is 12 there and nothing
// here. A blank field counts as 0, but a lone sign, point or & does not.
TEST(ParseInputNumber, WholeFieldMustBeANumber) {
  struct FieldCase {
    const char* field;
    // An empty optional stands for a refused field and never equals 0.0, so the blank rows and the
    // refused rows cannot be confused.
    std::optional<double> value;
  };
  const FieldCase cases[] = {
      {"", 0.0},
      {"   ", 0.0},
      {" 12 ", 12.0},
      {"\t3\t", 3.0},
      {"1 0", 10.0},
      {"-.5e-1", -0.05},
      {"1E", 1.0},
      {"&H10", 16.0},
      {"12abc", std::nullopt},
      {"abc", std::nullopt},
      {"--1", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"&", std::nullopt},
      {"1,2", std::nullopt},
      {"1 x", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.field);
    EXPECT_EQ(parse_input_number(test_case.field), test_case.value);
  }
}

// Results outside the range of long stop at its limits, and NaN gives 0. The 2^52 + 1 row needs a
// 64-bit long.
TEST(WholeNumber, HalvesGoAwayFromZero) {
  const struct {
    double value;
    long whole;
  } cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {0.5, 1},
      {-0.5, -1},
      {1.4, 1},
      {-1.6, -2},
      {0.49999999999999994, 0},                // adding a half first would round this up
      {4503599627370497.0, 4503599627370497},  // 2^52 + 1: adding a half would round up
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1.0e30, std::numeric_limits<long>::max()},
      {-1.0e30, std::numeric_limits<long>::min()},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(exact_value(test_case.value));
    EXPECT_EQ(whole_number(test_case.value), test_case.whole);
  }
}

}  // namespace
