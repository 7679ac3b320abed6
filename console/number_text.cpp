// Number text in both directions.
//
// Printing: the binary value is first written out with all of its exact decimal digits
// (every float and double has a finite decimal expansion, at most 112 and 767 significant
// digits), then rounded by hand to 7 or 16 significant digits, halves away from zero. Only
// after that rounding is the form chosen, because a carry can move the value across a
// boundary (9.9999996E-08 rounds to 1E-07, which prints in fixed form as " .0000001").
//
// Reading: a small scanner walks the text the way the classic number reader did, skipping
// blanks anywhere inside the number, and hands the cleaned-up decimal digits to a
// correctly rounded conversion (decimal_conversion.h).
#include "console/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "console/decimal_conversion.h"

namespace console {

namespace {

// Exact expansions need at most 112 (float) and 767 (double) significant digits.
constexpr int float_exact_precision = 120;
constexpr int double_exact_precision = 800;
constexpr int float_significant_digits = 7;
constexpr int double_significant_digits = 16;

// A positive value rounded to a number of significant digits.
struct RoundedDecimal {
  std::string digits;  // no leading or trailing zeros, at least one digit
  int exponent = 0;    // decimal exponent of the first digit
};

// Rounds a finite, positive value to `significant_digits`, halves away from zero, or
// toward zero when asked.
RoundedDecimal round_to_digits(double magnitude, int significant_digits, int exact_precision, bool toward_zero) {
  std::array<char, 832> buffer{};
  const std::string_view text(buffer.data(),
                              write_scientific(magnitude, exact_precision, buffer.data(), buffer.size()));

  // The text is "d.ddd...e+xx": collect the digits, then read the exponent.
  const std::size_t exponent_mark = text.find('e');
  std::string exact_digits;
  exact_digits.reserve(exponent_mark);
  for (std::size_t index = 0; index < exponent_mark; ++index) {
    if (text[index] != '.') exact_digits.push_back(text[index]);
  }
  const bool negative_exponent = text[exponent_mark + 1] == '-';
  int exponent_magnitude = 0;
  std::from_chars(text.data() + exponent_mark + 2, text.data() + text.size(), exponent_magnitude);

  RoundedDecimal rounded;
  rounded.exponent = negative_exponent ? -exponent_magnitude : exponent_magnitude;
  const auto kept = static_cast<std::size_t>(significant_digits);
  rounded.digits = exact_digits.substr(0, kept);
  if (!toward_zero && exact_digits.size() > kept && exact_digits[kept] >= '5') {
    // Round up: the dropped part is at least a half (a tie goes away from zero).
    std::size_t position = rounded.digits.size();
    while (position > 0 && rounded.digits[position - 1] == '9') {
      rounded.digits[position - 1] = '0';
      --position;
    }
    if (position == 0) {
      // All nines carried over into a new leading digit: 9.999... becomes 10.
      rounded.digits.insert(rounded.digits.begin(), '1');
      rounded.digits.pop_back();
      ++rounded.exponent;
    } else {
      ++rounded.digits[position - 1];
    }
  }
  const std::size_t last_nonzero = rounded.digits.find_last_not_of('0');
  rounded.digits.erase(last_nonzero + 1);
  return rounded;
}

// Whether the decimal lies beyond `largest` (or beyond every double).
bool beyond(const RoundedDecimal& rounded, double largest) {
  std::string text =
      rounded.digits.substr(0, 1) + "." + rounded.digits.substr(1) + "e" + std::to_string(rounded.exponent);
  const DecimalReading reading = read_decimal(text);
  return reading.out_of_range || reading.value > largest;
}

// The text of a finite value with the given number of significant digits. Rounding the
// largest value of the type up would give a text that reads back as an overflow
// (1.797693134862316D+308 is beyond the largest double), so a value whose rounded form
// lies beyond `largest` is rounded toward zero instead: every text reads back as a
// finite number.
std::string format_number(double value, int significant_digits, int exact_precision, char exponent_letter,
                          double largest) {
  if (value == 0.0) return " 0";  // also for negative zero, which the classic run-time lacked

  std::string text(1, std::signbit(value) ? '-' : ' ');
  RoundedDecimal rounded = round_to_digits(std::fabs(value), significant_digits, exact_precision, false);
  // Only values from 1E+38 up can lie beyond a largest value.
  if (rounded.exponent >= std::numeric_limits<float>::max_exponent10 && beyond(rounded, largest)) {
    rounded = round_to_digits(std::fabs(value), significant_digits, exact_precision, true);
  }
  const int digit_count = static_cast<int>(rounded.digits.size());
  const int digits_after_point = std::max(0, digit_count - 1 - rounded.exponent);

  if (rounded.exponent >= significant_digits || digits_after_point > significant_digits) {
    // Exponent form: "d.dddE+xx", the point only when more digits follow.
    text.push_back(rounded.digits.front());
    if (digit_count > 1) {
      text.push_back('.');
      text.append(rounded.digits, 1);
    }
    text.push_back(exponent_letter);
    text.push_back(rounded.exponent < 0 ? '-' : '+');
    const int exponent_magnitude = std::abs(rounded.exponent);
    if (exponent_magnitude < 10) text.push_back('0');
    text.append(std::to_string(exponent_magnitude));
    return text;
  }

  if (rounded.exponent < 0) {
    // No zero before the point: " .05".
    text.push_back('.');
    text.append(static_cast<std::size_t>(-rounded.exponent - 1), '0');
    text.append(rounded.digits);
    return text;
  }

  const auto whole_digits = static_cast<std::size_t>(rounded.exponent + 1);
  if (rounded.digits.size() <= whole_digits) {
    text.append(rounded.digits);
    text.append(whole_digits - rounded.digits.size(), '0');
  } else {
    text.append(rounded.digits, 0, whole_digits);
    text.push_back('.');
    text.append(rounded.digits, whole_digits);
  }
  return text;
}

// Not-a-number never arises in the classic run-time (it stopped with an error first), so it
// gets a plain marker. Infinity stands for an overflow and prints as the largest value.
constexpr const char* not_a_number_text = " NaN";

// ---------------------------------------------------------------------------------------
// Reading numbers

struct ScannedNumber {
  double value = 0.0;
  std::size_t end = 0;  // position after the number and any blanks that followed it
  bool found = false;   // at least one digit was read
};

bool is_decimal_digit(char character) { return character >= '0' && character <= '9'; }

int hex_digit_value(char character) {
  if (is_decimal_digit(character)) return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

// Exponents beyond this are overflow or underflow whatever the digits are; clamping keeps
// the arithmetic from overflowing on absurd inputs.
constexpr long long exponent_limit = 1'000'000'000;

class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) {}

  ScannedNumber scan() {
    while (position_ < text_.size() &&
           (text_[position_] == ' ' || text_[position_] == '\t' || text_[position_] == '\n')) {
      ++position_;
    }
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = peek() == '-';
      advance();
    }
    ScannedNumber number = peek() == '&' ? scan_radix() : scan_decimal();
    if (negative) number.value = -number.value;
    number.end = position_;
    return number;
  }

 private:
  char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

  // Steps over the current character and the blanks after it.
  void advance() {
    ++position_;
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
  }

  // &H hex, &O or bare & octal: the low 16 bits, read as a signed whole number.
  ScannedNumber scan_radix() {
    advance();  // the '&'
    int radix = 8;
    if (peek() == 'H' || peek() == 'h') {
      radix = 16;
      advance();
    } else if (peek() == 'O' || peek() == 'o') {
      advance();
    }
    ScannedNumber number;
    std::uint32_t bits = 0;
    for (;;) {
      const int digit = hex_digit_value(peek());
      if (digit < 0 || digit >= radix) break;
      bits = (bits * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit)) & 0xFFFFu;
      number.found = true;
      advance();
    }
    number.value = bits >= 0x8000u ? static_cast<double>(bits) - 65536.0 : bits;
    return number;
  }

  ScannedNumber scan_decimal() {
    // Significant digits with leading zeros dropped, and the decimal exponent of the
    // first of them.
    std::string digits;
    long long first_digit_exponent = -1;
    bool after_point = false;
    ScannedNumber number;
    for (;;) {
      const char character = peek();
      if (is_decimal_digit(character)) {
        number.found = true;
        if (!digits.empty() || character != '0') {
          digits.push_back(character);
        }
        if (after_point) {
          if (digits.empty()) --first_digit_exponent;
        } else if (!digits.empty()) {
          ++first_digit_exponent;
        }
        advance();
      } else if (character == '.' && !after_point) {
        after_point = true;
        advance();
      } else {
        break;
      }
    }
    if (!number.found) return number;

    const char mark = peek();
    if (mark == 'E' || mark == 'e' || mark == 'D' || mark == 'd') {
      // The exponent letter and sign are taken even when no digits follow ("1E" is 1).
      advance();
      bool negative_exponent = false;
      if (peek() == '+' || peek() == '-') {
        negative_exponent = peek() == '-';
        advance();
      }
      long long exponent = 0;
      while (is_decimal_digit(peek())) {
        exponent = std::min(exponent * 10 + (peek() - '0'), exponent_limit);
        advance();
      }
      first_digit_exponent += negative_exponent ? -exponent : exponent;
    }

    if (digits.empty()) return number;  // all zeros
    if (first_digit_exponent > std::numeric_limits<double>::max_exponent10) {
      number.value = std::numeric_limits<double>::infinity();
      return number;
    }
    // Below the smallest denormal (about 4.9E-324) by more than a half: zero.
    if (first_digit_exponent < std::numeric_limits<double>::min_exponent10 - 20) return number;

    std::string normalized;
    normalized.reserve(digits.size() + 24);
    normalized.push_back(digits.front());
    normalized.push_back('.');
    normalized.append(digits, 1);
    normalized.push_back('e');
    normalized.append(std::to_string(first_digit_exponent));
    number.value = read_decimal(normalized).value;  // infinity above the range, zero below
    return number;
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

// Beyond single precision's range: the largest single-precision value with its sign.
double held_in_single_range(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  return std::fabs(value) > largest ? std::copysign(largest, value) : value;
}

bool is_field_blank(char character) {
  return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

}  // namespace

std::string number_text(float value) {
  if (std::isnan(value)) return not_a_number_text;
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  return format_number(static_cast<double>(value), float_significant_digits, float_exact_precision, 'E',
                       std::numeric_limits<float>::max());
}

std::string number_text_double(double value) {
  if (std::isnan(value)) return not_a_number_text;
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
  return format_number(value, double_significant_digits, double_exact_precision, 'D',
                       std::numeric_limits<double>::max());
}

double text_to_number(std::string_view text) { return NumberScanner(text).scan().value; }

float to_single_precision(double value) { return static_cast<float>(held_in_single_range(value)); }

std::optional<double> parse_input_number(std::string_view field) {
  while (!field.empty() && is_field_blank(field.front())) field.remove_prefix(1);
  while (!field.empty() && is_field_blank(field.back())) field.remove_suffix(1);
  if (field.empty()) return 0.0;
  const ScannedNumber number = NumberScanner(field).scan();
  if (!number.found || number.end != field.size()) return std::nullopt;
  return held_in_single_range(number.value);
}

long whole_number(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 and -2^63 as doubles; lround is only defined inside the range of long.
  constexpr double long_limit = static_cast<double>(std::numeric_limits<long>::max());
  if (value >= long_limit) return std::numeric_limits<long>::max();
  if (value < -long_limit) return std::numeric_limits<long>::min();
  return std::lround(value);
}

}  // namespace console
