// Decimal text of binary floating-point values and back, both exact: every digit of a
// value's decimal expansion, and correctly rounded reading. The standard library's
// <charconv> does it where it converts floating point; the C library's printf and strtod
// do it elsewhere (glibc's and musl's are exact and correctly rounded): the web build's
// C++ library converts only integers.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// Writes `value` as "d.ddd...e+xx" with `precision` digits after the point into
// `buffer`; returns the length written (the text is not terminated).
std::size_t write_scientific(double value, int precision, char* buffer, std::size_t size);

// Reads a decimal number of the form "d.ddd...e[+-]xx", as written by the number code
// (no blanks, no sign of its own). Beyond the range of a double it is infinity, below it
// zero; `out_of_range` says so.
struct DecimalReading {
  double value = 0.0;
  bool out_of_range = false;
};
DecimalReading read_decimal(std::string_view text);

}  // namespace console
