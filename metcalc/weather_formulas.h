// Weather formulas of metcalc: temperature scales, heat index, wind chill, wind-speed
// and pressure units, the accepted range of every input, and the fixed-width text of a
// result.
//
// Everything is single precision and every intermediate result is rounded to float at
// once, in a fixed order of operations, so readings come out the same to the hundredth
// on every machine. Two factors (mph to knots, millibars to inches) are double
// constants: the float operand is widened, multiplied in double and the product
// rounded back to float.
#pragma once

#include <string>

namespace metcalc {

struct TemperatureSet {
  float fahrenheit;
  float celsius;
  float kelvin;
};

struct SpeedSet {
  float miles_per_hour;
  float kilometers_per_hour;
  float knots;
};

struct PressureSet {
  float millibars;
  float inches_of_mercury;
};

// Temperature scales. This system's absolute zero is -459.72 F = -273.18 C = 0 K
// (the Kelvin offset is 273.18, not 273.15).
TemperatureSet temperatures_from_fahrenheit(float fahrenheit);
TemperatureSet temperatures_from_celsius(float celsius);
TemperatureSet temperatures_from_kelvin(float kelvin);

// Apparent temperatures in degrees Fahrenheit; pass the result to
// temperatures_from_fahrenheit for the other two scales.
float heat_index_fahrenheit(float temperature_fahrenheit, float relative_humidity_percent);
// Speeds below 5 mph (negative ones included) are computed as 5 mph.
float wind_chill_fahrenheit(float temperature_fahrenheit, float wind_speed_mph);

SpeedSet speeds_from_mph(float miles_per_hour);
SpeedSet speeds_from_kmh(float kilometers_per_hour);
SpeedSet speeds_from_knots(float knots);

PressureSet pressures_from_millibars(float millibars);
PressureSet pressures_from_inches(float inches_of_mercury);

// Input ranges, bounds inclusive. The screens round the entered number to float first
// and ask again when the test answers false.
inline constexpr float lowest_fahrenheit_input = -459.72F;
inline constexpr float lowest_celsius_input = -273.18F;
inline constexpr float lowest_kelvin_input = 0.0F;
inline constexpr float lowest_heat_index_temperature_fahrenheit = 70.0F;
inline constexpr float highest_heat_index_temperature_fahrenheit = 140.0F;
inline constexpr float lowest_heat_index_humidity_percent = 1.0F;
inline constexpr float highest_heat_index_humidity_percent = 100.0F;
inline constexpr float lowest_wind_chill_temperature_fahrenheit = -100.0F;
inline constexpr float highest_wind_chill_temperature_fahrenheit = 79.0F;
inline constexpr float highest_wind_chill_speed_mph = 150.0F;
inline constexpr float lowest_wind_speed = 0.0F;
inline constexpr float lowest_millibars = 675.0F;
inline constexpr float highest_millibars = 1700.0F;
inline constexpr float lowest_inches_of_mercury = 20.0F;
inline constexpr float highest_inches_of_mercury = 50.0F;

bool accepts_fahrenheit(float fahrenheit);
bool accepts_celsius(float celsius);
bool accepts_kelvin(float kelvin);
bool accepts_heat_index_temperature(float fahrenheit);
bool accepts_heat_index_humidity(float relative_humidity_percent);
bool accepts_wind_chill_temperature(float fahrenheit);
// At most 150 and not exactly 0; every other speed below 5 is accepted (and computed as 5).
bool accepts_wind_chill_speed(float miles_per_hour);
// Any unit of the wind-speed conversion.
bool accepts_wind_speed(float speed);
bool accepts_millibars(float millibars);
bool accepts_inches_of_mercury(float inches_of_mercury);

// The display text of a result: rounded to hundredths, in the console's number text
// (leading blank or "-"), with a zero before the point for values strictly between
// -0.1 and 0.1 (" 0.05", "-0.07", but " .1"), padded with blanks to 10 characters.
// A longer text is not cut.
std::string format_reading(float value);

}  // namespace metcalc
