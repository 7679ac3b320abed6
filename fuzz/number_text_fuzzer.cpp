// Number text both ways. Text to number: any text reads as a number that is never "not a
// number", a whole input field reads within single precision's range or not at all, and
// a number read into a single-precision variable is finite. Number to text: any float or
// double (from its bits) prints in its form (a blank or "-" first, at most 7 or 16
// significant digits) and reads back as the same number to that many digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "console/number_text.h"
#include "support/fuzz_support.h"

using septet::fuzz::fault;

namespace {

int significant_digits(const std::string& text) {
  int digits = 0;
  bool leading = true;
  for (const char c : text) {
    if (c == 'E' || c == 'D') break;
    if (c < '0' || c > '9') continue;
    if (c != '0') leading = false;
    if (!leading) ++digits;
  }
  return digits;
}

// The text of `value` and what it reads back as: `digits` significant digits, so the
// number read lies within half a unit of the last digit (relative 5 x 10^-digits, a
// little more for the rounding of the reading itself).
void check_printed(double value, const std::string& text, int digits, double largest) {
  if (std::isnan(value)) {
    if (text != " NaN") fault("number: NaN printed as \"" + text + "\"");
    return;
  }
  if (text.empty() || (text[0] != ' ' && text[0] != '-')) fault("number: no sign place in \"" + text + "\"");
  if (significant_digits(text) > digits) fault("number: too many digits in \"" + text + "\"");
  const double expected = std::isinf(value) ? std::copysign(largest, value) : value;
  const double read = console::text_to_number(text);
  if (!std::isfinite(read)) fault("number: \"" + text + "\" reads back as a number out of range");
  const double tolerance = std::fabs(expected) * (5.0 * std::pow(10.0, -digits) + 1e-15);
  if (std::fabs(read - expected) > tolerance && !(expected == 0 && read == 0)) {
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.17g", expected);
    fault("number: " + std::string(shown) + " printed as \"" + text + "\" reads back otherwise");
  }
  if (!console::parse_input_number(text)) fault("number: \"" + text + "\" is not a whole input field");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    const double value = console::text_to_number(text);
    if (std::isnan(value)) fault("number: \"" + text + "\" reads as NaN");
    if (!std::isfinite(console::to_single_precision(value))) fault("number: \"" + text + "\" held as infinity");
    if (const auto field = console::parse_input_number(text)) {
      if (!(std::fabs(*field) <= std::numeric_limits<float>::max())) {
        fault("number: input field \"" + text + "\" beyond single precision");
      }
    }
    console::whole_number(value);
    return 0;
  }
  // Bits of a float and of a double, from the same bytes.
  std::uint8_t bytes[8] = {};
  std::memcpy(bytes, data + 1, std::min<std::size_t>(size - 1, sizeof bytes));
  float single;
  double wide;
  std::memcpy(&single, bytes, sizeof single);
  std::memcpy(&wide, bytes, sizeof wide);
  check_printed(single, console::number_text(single), 7, std::numeric_limits<float>::max());
  check_printed(wide, console::number_text_double(wide), 16, std::numeric_limits<double>::max());
  return 0;
}
