// Weather formulas of metcalc.
//
// Every line below is one single-precision operation whose result is stored in a float
// before the next one uses it: the order of the operations is part of the result (the
// heat-index sum in particular), so nothing here may be regrouped, and the build keeps
// the compiler from fusing a multiply and an add (-ffp-contract=off, no fast-math).
#include "metcalc/weather_formulas.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "console/number_text.h"

// Float expressions must be evaluated in float, not in a wider register format, or the
// intermediate roundings would differ.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in float");

namespace metcalc {

namespace {

constexpr float freezing_point_fahrenheit = 32.0F;
constexpr float fahrenheit_scale_steps = 9.0F;
constexpr float celsius_scale_steps = 5.0F;
constexpr float kelvin_offset = 273.18F;
// Added to kelvins to give degrees Celsius; the same number as the lowest Celsius input.
constexpr float kelvin_to_celsius_addend = lowest_celsius_input;

constexpr float mph_to_kmh = 1.609F;
constexpr float kmh_to_mph = 0.6215F;
constexpr float knots_to_mph = 1.1507794F;
constexpr double mph_to_knots = 0.86897624;

constexpr double millibars_to_inches = 0.029529928;
constexpr float inches_to_millibars = 33.86395F;

constexpr float wind_chill_base = 0.4013F;
constexpr float wind_chill_log_factor = 0.6335F;
constexpr float wind_chill_reference_addend = -90.0F;
constexpr float wind_chill_lowest_speed_mph = 5.0F;

constexpr float rounding_scale = 100.0F;
constexpr float rounding_half = 0.5F;
constexpr float leading_zero_limit = 0.1F;
constexpr std::size_t reading_width = 10;

// A float product of a double factor: widen, multiply in double, round back.
float multiply_in_double(float value, double factor) {
  const double product = static_cast<double>(value) * factor;
  return static_cast<float>(product);
}

bool is_within(float value, float lowest, float highest) { return value >= lowest && value <= highest; }

}  // namespace

TemperatureSet temperatures_from_fahrenheit(float fahrenheit) {
  const float above_freezing = fahrenheit - freezing_point_fahrenheit;
  const float ninths = above_freezing / fahrenheit_scale_steps;
  const float celsius = ninths * celsius_scale_steps;
  const float kelvin = celsius + kelvin_offset;
  return {fahrenheit, celsius, kelvin};
}

TemperatureSet temperatures_from_celsius(float celsius) {
  const float scaled = fahrenheit_scale_steps * celsius;
  const float fifths = scaled / celsius_scale_steps;
  const float fahrenheit = fifths + freezing_point_fahrenheit;
  const float kelvin = celsius + kelvin_offset;
  return {fahrenheit, celsius, kelvin};
}

TemperatureSet temperatures_from_kelvin(float kelvin) {
  const float celsius = kelvin + kelvin_to_celsius_addend;
  const float scaled = fahrenheit_scale_steps * celsius;
  const float fifths = scaled / celsius_scale_steps;
  const float fahrenheit = fifths + freezing_point_fahrenheit;
  return {fahrenheit, celsius, kelvin};
}

// The 16-term heat-index regression plus 0.5, summed in four groups. Each term is its
// powers multiplied together first, then the coefficient.
float heat_index_fahrenheit(float temperature_fahrenheit, float relative_humidity_percent) {
  const float t = temperature_fahrenheit;
  const float rh = relative_humidity_percent;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float r2 = rh * rh;
  const float r3 = r2 * rh;

  // Group 1: constant and the terms up to the squares.
  const float t_term = t * 0.185212F;
  const float t_rh = t * rh;
  const float t_rh_term = t_rh * 0.100254F;
  float h = t_term - t_rh_term;
  const float rh_term = rh * 5.37941F;
  h = rh_term + h;
  const float t2Term = t2 * 9.41695e-3F;
  h = t2Term + h;
  const float r2Term = r2 * 7.28898e-3F;
  h = r2Term + h;
  h = h + 16.923F;

  // Group 2.
  const float t_r2 = t * r2;
  const float t_r2_term = t_r2 * 8.14971e-4F;
  float a = h - t_r2_term;
  const float t2Rh = t2 * rh;
  const float t2RhTerm = t2Rh * 3.45372e-4F;
  a = t2RhTerm + a;
  const float t3Term = t3 * 3.8646e-5F;
  a = a - t3Term;
  const float t2R2 = t2 * r2;
  const float t2R2Term = t2R2 * 1.02102e-5F;
  a = t2R2Term + a;
  h = a;

  // Group 3, summed on its own and then added.
  float b = r3 * 2.91583e-5F;
  const float t3Rh = t3 * rh;
  const float t3RhTerm = t3Rh * 1.42721e-6F;
  b = t3RhTerm + b;
  const float t3R2 = t3 * r2;
  const float t3R2Term = t3R2 * 2.18429e-8F;
  b = b - t3R2Term;
  const float t_r3 = t * r3;
  const float t_r3_term = t_r3 * 1.97483e-7F;
  b = t_r3_term + b;
  h = b + h;

  // Group 4 and the bias.
  const float t3R3 = t3 * r3;
  const float t3R3Term = t3R3 * 4.81975e-11F;
  h = h - t3R3Term;
  const float t2R3 = t2 * r3;
  const float t2R3Term = t2R3 * 8.43296e-10F;
  h = t2R3Term + h;
  h = h + 0.5F;
  return h;
}

// wind chill = t - (t - 90) * (0.4013 - 0.6335 * log10 v), with v at least 5 mph.
float wind_chill_fahrenheit(float temperature_fahrenheit, float wind_speed_mph) {
  const float t = temperature_fahrenheit;
  const float v = wind_speed_mph < wind_chill_lowest_speed_mph ? wind_chill_lowest_speed_mph : wind_speed_mph;
  // The decimal logarithm as the quotient of two single-precision natural logarithms.
  const float log_speed = std::log(v);
  const float log_ten = std::log(10.0F);
  float w = log_speed / log_ten;
  w = w * wind_chill_log_factor;
  float y = wind_chill_base - w;
  const float below_reference = t + wind_chill_reference_addend;
  y = below_reference * y;
  return t - y;
}

SpeedSet speeds_from_mph(float miles_per_hour) {
  const float kilometers_per_hour = miles_per_hour * mph_to_kmh;
  const float knots = multiply_in_double(miles_per_hour, mph_to_knots);
  return {miles_per_hour, kilometers_per_hour, knots};
}

SpeedSet speeds_from_kmh(float kilometers_per_hour) {
  const float miles_per_hour = kilometers_per_hour * kmh_to_mph;
  // Knots come from the mph value already rounded to float.
  const float knots = multiply_in_double(miles_per_hour, mph_to_knots);
  return {miles_per_hour, kilometers_per_hour, knots};
}

SpeedSet speeds_from_knots(float knots) {
  const float miles_per_hour = knots * knots_to_mph;
  const float kilometers_per_hour = miles_per_hour * mph_to_kmh;
  return {miles_per_hour, kilometers_per_hour, knots};
}

PressureSet pressures_from_millibars(float millibars) {
  return {millibars, multiply_in_double(millibars, millibars_to_inches)};
}

PressureSet pressures_from_inches(float inches_of_mercury) {
  const float millibars = inches_of_mercury * inches_to_millibars;
  return {millibars, inches_of_mercury};
}

bool accepts_fahrenheit(float fahrenheit) { return fahrenheit >= lowest_fahrenheit_input; }

bool accepts_celsius(float celsius) { return celsius >= lowest_celsius_input; }

bool accepts_kelvin(float kelvin) { return kelvin >= lowest_kelvin_input; }

bool accepts_heat_index_temperature(float fahrenheit) {
  return is_within(fahrenheit, lowest_heat_index_temperature_fahrenheit, highest_heat_index_temperature_fahrenheit);
}

bool accepts_heat_index_humidity(float relative_humidity_percent) {
  return is_within(relative_humidity_percent, lowest_heat_index_humidity_percent, highest_heat_index_humidity_percent);
}

bool accepts_wind_chill_temperature(float fahrenheit) {
  return is_within(fahrenheit, lowest_wind_chill_temperature_fahrenheit, highest_wind_chill_temperature_fahrenheit);
}

bool accepts_wind_chill_speed(float miles_per_hour) {
  return miles_per_hour <= highest_wind_chill_speed_mph && miles_per_hour != 0.0F;
}

bool accepts_wind_speed(float speed) { return speed >= lowest_wind_speed; }

bool accepts_millibars(float millibars) { return is_within(millibars, lowest_millibars, highest_millibars); }

bool accepts_inches_of_mercury(float inches_of_mercury) {
  return is_within(inches_of_mercury, lowest_inches_of_mercury, highest_inches_of_mercury);
}

std::string format_reading(float value) {
  // Round to hundredths, halves up: floor(x * 100 + 0.5) / 100.
  const float scaled = value * rounding_scale;
  const float shifted = scaled + rounding_half;
  const float whole = std::floor(shifted);
  // A value so large that scaling it overflows has no hundredths to round: it is
  // shown as it is rather than as the overflow.
  const float rounded = std::isfinite(scaled) ? whole / rounding_scale : value;

  std::string text;
  if (rounded > 0.0F && rounded < leading_zero_limit) {
    // The number text has no zero before the point; write 1.0x and turn " 1" into " 0".
    const float plus_one = rounded + 1.0F;
    text = console::number_text(plus_one);
    text.replace(0, 2, " 0");
  } else if (rounded < 0.0F && rounded > -leading_zero_limit) {
    const float minus_one = rounded - 1.0F;
    text = console::number_text(minus_one);
    text.replace(0, 2, "-0");
  } else {
    text = console::number_text(rounded);
  }
  if (text.size() < reading_width) {
    text.append(reading_width - text.size(), ' ');
  }
  return text;
}

}  // namespace metcalc
