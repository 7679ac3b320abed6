// Number text: the classic run-time's conversions between numbers and their printed
// form, and back from text to number.
//
// Single precision prints at most 7 significant digits, double precision 16; the value
// is rounded to that many digits, trailing zeros are dropped, a blank stands before
// values >= 0 and "-" before negatives, and there is no zero before the point
// (" .5", "-.5"). Large and tiny values take the exponent form (" 1E+07",
// " 1.234568E-05", with D instead of E in double precision).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

// The text form of a single-precision number: leading blank or "-", no trailing blank.
std::string number_text(float value);

// The same for double precision: up to 16 significant digits, "D" exponent.
std::string number_text_double(double value);

// The longest leading number of `text` (leading blanks, tabs and line feeds skipped,
// blanks inside the number skipped, E/D/e/d exponents, &H hex and &O / & octal as 16-bit
// signed); 0 when nothing parses.
double text_to_number(std::string_view text);

// A number read into a single-precision variable, by line input and by file input
// alike. Beyond single precision's range the classic run-time reported an overflow and
// went on with the largest value; here the value is held at the largest single-precision
// value with its sign (+-3.402823E+38), without a message, so that a number too large
// for its variable is never infinity and line input and files agree.
float to_single_precision(double value);

// A whole input field as a number, as line input needs it: surrounding blanks allowed,
// an empty field is 0, anything left over after the number makes it not a number; a
// number out of single precision's range is held as to_single_precision() holds it.
std::optional<double> parse_input_number(std::string_view field);

// The nearest whole number; halves go away from zero (2.5 -> 3, -2.5 -> -3).
long whole_number(double value);

}  // namespace console
