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

constexpr float freezingPointFahrenheit = 32.0F;
constexpr float fahrenheitScaleSteps = 9.0F;
constexpr float celsiusScaleSteps = 5.0F;
constexpr float kelvinOffset = 273.18F;
// Added to kelvins to give degrees Celsius; the same number as the lowest Celsius input.
constexpr float kelvinToCelsiusAddend = lowestCelsiusInput;

constexpr float mphToKmh = 1.609F;
constexpr float kmhToMph = 0.6215F;
constexpr float knotsToMph = 1.1507794F;
constexpr double mphToKnots = 0.86897624;

constexpr double millibarsToInches = 0.029529928;
constexpr float inchesToMillibars = 33.86395F;

constexpr float windChillBase = 0.4013F;
constexpr float windChillLogFactor = 0.6335F;
constexpr float windChillReferenceAddend = -90.0F;
constexpr float windChillLowestSpeedMph = 5.0F;

constexpr float roundingScale = 100.0F;
constexpr float roundingHalf = 0.5F;
constexpr float leadingZeroLimit = 0.1F;
constexpr std::size_t readingWidth = 10;

// A float product of a double factor: widen, multiply in double, round back.
float multiplyInDouble(float value, double factor) {
  const double product = static_cast<double>(value) * factor;
  return static_cast<float>(product);
}

bool isWithin(float value, float lowest, float highest) { return value >= lowest && value <= highest; }

}  // namespace

TemperatureSet temperaturesFromFahrenheit(float fahrenheit) {
  const float aboveFreezing = fahrenheit - freezingPointFahrenheit;
  const float ninths = aboveFreezing / fahrenheitScaleSteps;
  const float celsius = ninths * celsiusScaleSteps;
  const float kelvin = celsius + kelvinOffset;
  return {fahrenheit, celsius, kelvin};
}

TemperatureSet temperaturesFromCelsius(float celsius) {
  const float scaled = fahrenheitScaleSteps * celsius;
  const float fifths = scaled / celsiusScaleSteps;
  const float fahrenheit = fifths + freezingPointFahrenheit;
  const float kelvin = celsius + kelvinOffset;
  return {fahrenheit, celsius, kelvin};
}

TemperatureSet temperaturesFromKelvin(float kelvin) {
  const float celsius = kelvin + kelvinToCelsiusAddend;
  const float scaled = fahrenheitScaleSteps * celsius;
  const float fifths = scaled / celsiusScaleSteps;
  const float fahrenheit = fifths + freezingPointFahrenheit;
  return {fahrenheit, celsius, kelvin};
}

// The 16-term heat-index regression plus 0.5, summed in four groups. Each term is its
// powers multiplied together first, then the coefficient.
float heatIndexFahrenheit(float temperatureFahrenheit, float relativeHumidityPercent) {
  const float t = temperatureFahrenheit;
  const float rh = relativeHumidityPercent;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float r2 = rh * rh;
  const float r3 = r2 * rh;

  // Group 1: constant and the terms up to the squares.
  const float tTerm = t * 0.185212F;
  const float tRh = t * rh;
  const float tRhTerm = tRh * 0.100254F;
  float h = tTerm - tRhTerm;
  const float rhTerm = rh * 5.37941F;
  h = rhTerm + h;
  const float t2Term = t2 * 9.41695e-3F;
  h = t2Term + h;
  const float r2Term = r2 * 7.28898e-3F;
  h = r2Term + h;
  h = h + 16.923F;

  // Group 2.
  const float tR2 = t * r2;
  const float tR2Term = tR2 * 8.14971e-4F;
  float a = h - tR2Term;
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
  const float tR3 = t * r3;
  const float tR3Term = tR3 * 1.97483e-7F;
  b = tR3Term + b;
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
float windChillFahrenheit(float temperatureFahrenheit, float windSpeedMph) {
  const float t = temperatureFahrenheit;
  const float v = windSpeedMph < windChillLowestSpeedMph ? windChillLowestSpeedMph : windSpeedMph;
  // The decimal logarithm as the quotient of two single-precision natural logarithms.
  const float logSpeed = std::log(v);
  const float logTen = std::log(10.0F);
  float w = logSpeed / logTen;
  w = w * windChillLogFactor;
  float y = windChillBase - w;
  const float belowReference = t + windChillReferenceAddend;
  y = belowReference * y;
  return t - y;
}

SpeedSet speedsFromMph(float milesPerHour) {
  const float kilometersPerHour = milesPerHour * mphToKmh;
  const float knots = multiplyInDouble(milesPerHour, mphToKnots);
  return {milesPerHour, kilometersPerHour, knots};
}

SpeedSet speedsFromKmh(float kilometersPerHour) {
  const float milesPerHour = kilometersPerHour * kmhToMph;
  // Knots come from the mph value already rounded to float.
  const float knots = multiplyInDouble(milesPerHour, mphToKnots);
  return {milesPerHour, kilometersPerHour, knots};
}

SpeedSet speedsFromKnots(float knots) {
  const float milesPerHour = knots * knotsToMph;
  const float kilometersPerHour = milesPerHour * mphToKmh;
  return {milesPerHour, kilometersPerHour, knots};
}

PressureSet pressuresFromMillibars(float millibars) {
  return {millibars, multiplyInDouble(millibars, millibarsToInches)};
}

PressureSet pressuresFromInches(float inchesOfMercury) {
  const float millibars = inchesOfMercury * inchesToMillibars;
  return {millibars, inchesOfMercury};
}

bool acceptsFahrenheit(float fahrenheit) { return fahrenheit >= lowestFahrenheitInput; }

bool acceptsCelsius(float celsius) { return celsius >= lowestCelsiusInput; }

bool acceptsKelvin(float kelvin) { return kelvin >= lowestKelvinInput; }

bool acceptsHeatIndexTemperature(float fahrenheit) {
  return isWithin(fahrenheit, lowestHeatIndexTemperatureFahrenheit, highestHeatIndexTemperatureFahrenheit);
}

bool acceptsHeatIndexHumidity(float relativeHumidityPercent) {
  return isWithin(relativeHumidityPercent, lowestHeatIndexHumidityPercent, highestHeatIndexHumidityPercent);
}

bool acceptsWindChillTemperature(float fahrenheit) {
  return isWithin(fahrenheit, lowestWindChillTemperatureFahrenheit, highestWindChillTemperatureFahrenheit);
}

bool acceptsWindChillSpeed(float milesPerHour) {
  return milesPerHour <= highestWindChillSpeedMph && milesPerHour != 0.0F;
}

bool acceptsWindSpeed(float speed) { return speed >= lowestWindSpeed; }

bool acceptsMillibars(float millibars) { return isWithin(millibars, lowestMillibars, highestMillibars); }

bool acceptsInchesOfMercury(float inchesOfMercury) {
  return isWithin(inchesOfMercury, lowestInchesOfMercury, highestInchesOfMercury);
}

std::string formatReading(float value) {
  // Round to hundredths, halves up: floor(x * 100 + 0.5) / 100.
  const float scaled = value * roundingScale;
  const float shifted = scaled + roundingHalf;
  const float whole = std::floor(shifted);
  // A value so large that scaling it overflows has no hundredths to round: it is
  // shown as it is rather than as the overflow.
  const float rounded = std::isfinite(scaled) ? whole / roundingScale : value;

  std::string text;
  if (rounded > 0.0F && rounded < leadingZeroLimit) {
    // The number text has no zero before the point; write 1.0x and turn " 1" into " 0".
    const float plusOne = rounded + 1.0F;
    text = console::number_text(plusOne);
    text.replace(0, 2, " 0");
  } else if (rounded < 0.0F && rounded > -leadingZeroLimit) {
    const float minusOne = rounded - 1.0F;
    text = console::number_text(minusOne);
    text.replace(0, 2, "-0");
  } else {
    text = console::number_text(rounded);
  }
  if (text.size() < readingWidth) {
    text.append(readingWidth - text.size(), ' ');
  }
  return text;
}

}  // namespace metcalc
