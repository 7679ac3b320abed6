#include "console/decimal_conversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace console {

#if defined(__cpp_lib_to_chars)

std::size_t write_scientific(double value, int precision, char* buffer, std::size_t size) {
  const auto written = std::to_chars(buffer, buffer + size, value, std::chars_format::scientific, precision);
  return written.ec == std::errc{} ? static_cast<std::size_t>(written.ptr - buffer) : 0;
}

DecimalReading read_decimal(std::string_view text) {
  DecimalReading reading;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), reading.value);
  if (result.ec == std::errc::result_out_of_range) {
    reading.out_of_range = true;
    // The exponent's sign tells an overflow from an underflow.
    const std::size_t mark = text.find_first_of("eE");
    const bool small = mark != std::string_view::npos && mark + 1 < text.size() && text[mark + 1] == '-';
    reading.value = small ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return reading;
}

#else

std::size_t write_scientific(double value, int precision, char* buffer, std::size_t size) {
  const int written = std::snprintf(buffer, size, "%.*e", precision, value);
  if (written < 0 || static_cast<std::size_t>(written) >= size) return 0;
  return static_cast<std::size_t>(written);
}

DecimalReading read_decimal(std::string_view text) {
  const std::string terminated(text);
  DecimalReading reading;
  reading.value = std::strtod(terminated.c_str(), nullptr);
  // strtod gives infinity beyond the range and zero below it, as from_chars is read
  // above; a denormal result (also reported as ERANGE) is a value like any other.
  reading.out_of_range =
      std::isinf(reading.value) || (reading.value == 0.0 && text.find_first_of("123456789") < text.find_first_of("eE"));
  return reading;
}

#endif

}  // namespace console
