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
  float milesPerHour;
  float kilometersPerHour;
  float knots;
};

struct PressureSet {
  float millibars;
  float inchesOfMercury;
};

// Temperature scales. This system's absolute zero is -459.72 F = -273.18 C = 0 K
// (the Kelvin offset is 273.18, not 273.15).
TemperatureSet temperaturesFromFahrenheit(float fahrenheit);
TemperatureSet temperaturesFromCelsius(float celsius);
TemperatureSet temperaturesFromKelvin(float kelvin);

// Apparent temperatures in degrees Fahrenheit; pass the result to
// temperaturesFromFahrenheit for the other two scales.
float heatIndexFahrenheit(float temperatureFahrenheit, float relativeHumidityPercent);
// Speeds below 5 mph (negative ones included) are computed as 5 mph.
float windChillFahrenheit(float temperatureFahrenheit, float windSpeedMph);

SpeedSet speedsFromMph(float milesPerHour);
SpeedSet speedsFromKmh(float kilometersPerHour);
SpeedSet speedsFromKnots(float knots);

PressureSet pressuresFromMillibars(float millibars);
PressureSet pressuresFromInches(float inchesOfMercury);

// Input ranges, bounds inclusive. The screens round the entered number to float first
// and ask again when the test answers false.
inline constexpr float lowestFahrenheitInput = -459.72F;
inline constexpr float lowestCelsiusInput = -273.18F;
inline constexpr float lowestKelvinInput = 0.0F;
inline constexpr float lowestHeatIndexTemperatureFahrenheit = 70.0F;
inline constexpr float highestHeatIndexTemperatureFahrenheit = 140.0F;
inline constexpr float lowestHeatIndexHumidityPercent = 1.0F;
inline constexpr float highestHeatIndexHumidityPercent = 100.0F;
inline constexpr float lowestWindChillTemperatureFahrenheit = -100.0F;
inline constexpr float highestWindChillTemperatureFahrenheit = 79.0F;
inline constexpr float highestWindChillSpeedMph = 150.0F;
inline constexpr float lowestWindSpeed = 0.0F;
inline constexpr float lowestMillibars = 675.0F;
inline constexpr float highestMillibars = 1700.0F;
inline constexpr float lowestInchesOfMercury = 20.0F;
inline constexpr float highestInchesOfMercury = 50.0F;

bool acceptsFahrenheit(float fahrenheit);
bool acceptsCelsius(float celsius);
bool acceptsKelvin(float kelvin);
bool acceptsHeatIndexTemperature(float fahrenheit);
bool acceptsHeatIndexHumidity(float relativeHumidityPercent);
bool acceptsWindChillTemperature(float fahrenheit);
// At most 150 and not exactly 0; every other speed below 5 is accepted (and computed as 5).
bool acceptsWindChillSpeed(float milesPerHour);
// Any unit of the wind-speed conversion.
bool acceptsWindSpeed(float speed);
bool acceptsMillibars(float millibars);
bool acceptsInchesOfMercury(float inchesOfMercury);

// The display text of a result: rounded to hundredths, in the console's number text
// (leading blank or "-"), with a zero before the point for values strictly between
// -0.1 and 0.1 (" 0.05", "-0.07", but " .1"), padded with blanks to 10 characters.
// A longer text is not cut.
std::string formatReading(float value);

}  // namespace metcalc
