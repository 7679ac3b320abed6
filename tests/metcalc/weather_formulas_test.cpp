/*
 * Checks the weather conversions, the heat index and wind chill formulas, the text format of a
 * reading and the accepted input ranges. The tests are tables of cases walked by a loop, apart
 * from a few direct checks of very large readings. Results are compared as formatted text rather
 * than as floats, so an expected value pins both the formula and its rounding to hundredths. A
 * case's numbers pass from a conversion through a values overload into a vector, and then through
 * format_reading to be compared with the padded expected text. The tests share no state and can
 * run in any order.
 */
#include "metcalc/weather_formulas.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace metcalc {
namespace {

// Fills a text with trailing blanks up to 10 characters, the least width format_reading returns. A
// longer text keeps its length, because resize would otherwise cut it: " 212" gains six blanks,
// while a text of 13 characters comes back unchanged.
std::string padded(std::string text) {
  text.resize(text.size() < 10 ? 10 : text.size(), ' ');
  return text;
}

// The order of the members here is the order of the expected texts in the case table: Fahrenheit,
// Celsius, Kelvin. Changing it in one place only would compare a reading with another unit's text.
std::vector<float> values(const TemperatureSet& set) { return {set.fahrenheit, set.celsius, set.kelvin}; }
std::vector<float> values(const SpeedSet& set) { return {set.miles_per_hour, set.kilometers_per_hour, set.knots}; }
std::vector<float> values(const PressureSet& set) { return {set.millibars, set.inches_of_mercury}; }

// One row of the worked examples. The two vectors run in parallel and must have equal length:
// three for temperatures and speeds, two for pressures, one for a bare heat index or wind chill.
struct ReadingCase {
  std::string description;
  std::vector<float> computed;
  // A reading that is not negative starts with a blank where the minus sign would stand, so " 212"
  // but "-17.78".
  std::vector<std::string> expected;  // number text before padding
};

// Worked examples, each checked as the texts shown on screen.
TEST(WeatherFormulas, WorkedExamplesGiveTheirReadings) {
  // The temperature rows fix 273.18 as the step between Celsius and Kelvin: 300 K is 26.82 C, and
  // 26.82 * 1.8 + 32 = 80.276 shows as 80.28 F. Wind chill takes speeds of 1 and -10 mph as 5 mph,
  // so both rows expect the same 27.51.
  const std::vector<ReadingCase> cases = {
      {"212 F", values(temperatures_from_fahrenheit(212.0F)), {" 212", " 100", " 373.18"}},
      {"0 F", values(temperatures_from_fahrenheit(0.0F)), {" 0", "-17.78", " 255.4"}},
      {"-459.72 F", values(temperatures_from_fahrenheit(-459.72F)), {"-459.72", "-273.18", " 0"}},
      {"-273.18 C", values(temperatures_from_celsius(-273.18F)), {"-459.72", "-273.18", " 0"}},
      {"0 K", values(temperatures_from_kelvin(0.0F)), {"-459.72", "-273.18", " 0"}},
      {"98.6 F", values(temperatures_from_fahrenheit(98.6F)), {" 98.6", " 37", " 310.18"}},
      {"300 K", values(temperatures_from_kelvin(300.0F)), {" 80.28", " 26.82", " 300"}},
      {"heat index 90 F 50 %",
       values(temperatures_from_fahrenheit(heat_index_fahrenheit(90.0F, 50.0F))),
       {" 96.05", " 35.58", " 308.76"}},
      {"heat index 100 F 40 %", {heat_index_fahrenheit(100.0F, 40.0F)}, {" 111.13"}},
      {"heat index 70 F 1 %", {heat_index_fahrenheit(70.0F, 1.0F)}, {" 63.81"}},
      {"wind chill 30 F 10 mph",
       values(temperatures_from_fahrenheit(wind_chill_fahrenheit(30.0F, 10.0F))),
       {" 16.07", "-8.85", " 264.33"}},
      {"wind chill 30 F 20 mph", {wind_chill_fahrenheit(30.0F, 20.0F)}, {" 4.63"}},
      {"wind chill 30 F 1 mph as 5 mph", {wind_chill_fahrenheit(30.0F, 1.0F)}, {" 27.51"}},
      {"wind chill 30 F -10 mph as 5 mph", {wind_chill_fahrenheit(30.0F, -10.0F)}, {" 27.51"}},
      {"60 mph", values(speeds_from_mph(60.0F)), {" 60", " 96.54", " 52.14"}},
      {"100 km/h", values(speeds_from_kmh(100.0F)), {" 62.15", " 100", " 54.01"}},
      {"10 knots", values(speeds_from_knots(10.0F)), {" 11.51", " 18.52", " 10"}},
      {"0 mph", values(speeds_from_mph(0.0F)), {" 0", " 0", " 0"}},
      {"0 km/h", values(speeds_from_kmh(0.0F)), {" 0", " 0", " 0"}},
      {"0 knots", values(speeds_from_knots(0.0F)), {" 0", " 0", " 0"}},
      {"1013.25 mb", values(pressures_from_millibars(1013.25F)), {" 1013.25", " 29.92"}},
      {"29.92 in", values(pressures_from_inches(29.92F)), {" 1013.21", " 29.92"}},
  };
  for (const ReadingCase& reading : cases) {
    SCOPED_TRACE(reading.description);
    // Must be an ASSERT: it leaves the test on a mismatch, before the loop below can index past
    // the end of computed.
    ASSERT_EQ(reading.computed.size(), reading.expected.size());
    for (std::size_t index = 0; index < reading.expected.size(); ++index) {
      EXPECT_EQ(format_reading(reading.computed[index]), padded(reading.expected[index])) << "value " << index;
    }
  }
}

TEST(WeatherFormulas, ReadingRoundsToHundredthsAndZeroLeadsOnlyBelowOneTenth) {
  // Halves are settled by the floor, also for negative values: -0.004 gives floor(0.1) = 0, but
  // -0.006 gives floor(-0.1) = -1, shown as -0.01. The choice of leading zero follows the rounded
  // value, so 0.099 becomes .1 and loses its zero.
  const std::vector<std::pair<float, std::string>> cases = {
      {-17.7777F, "-17.78"},                   // floor of x*100+0.5, towards minus infinity
      {0.004F, " 0"},        {-0.004F, " 0"},  // rounds to zero, not "-0"
      {0.006F, " 0.01"},     {-0.006F, "-0.01"}, {0.05F, " 0.05"}, {-0.07F, "-0.07"},
      {0.099F, " .1"},  // rounds up to the limit itself
      {0.1F, " .1"},         {-0.1F, "-.1"},     {0.5F, " .5"},    {-0.5F, "-.5"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(format_reading(value), padded(expected)) << "value " << value;
  }
}

TEST(WeatherFormulas, ReadingLongerThanTheWidthIsNotCut) {
  // Thirteen characters, over the width of 10, so nothing is padded or cut. The number itself is
  // shortened to seven significant digits.
  EXPECT_EQ(format_reading(12345678.0F), " 1.234568E+07");
  // Too large to scale by 100 in single precision: shown as it is, not as the overflow.
  EXPECT_EQ(format_reading(1e37F), " 1E+37    ");
  // The value fits a float, whose limit is about 3.4e38, but a hundred times it does not. The two
  // trailing blanks bring its eight characters to 10.
  EXPECT_EQ(format_reading(-2.5e38F), "-2.5E+38  ");
}

// One probe of a range check. input only labels a failure; accepts is a plain function pointer, so
// each check must keep the signature bool(float).
struct RangeCase {
  const char* input;
  bool (*accepts)(float);
  float value;
  bool accepted;
};

TEST(WeatherFormulas, InputRangesIncludeTheirBounds) {
  // Most limits are probed in pairs, the bound itself and a value just outside it. Wind chill
  // speed differs from plain wind speed: it refuses 0 but accepts -10, while wind speed accepts 0
  // and refuses -0.01.
  const std::vector<RangeCase> cases = {
      {"fahrenheit", accepts_fahrenheit, -459.72F, true},
      {"fahrenheit", accepts_fahrenheit, -459.73F, false},
      {"celsius", accepts_celsius, -273.18F, true},
      {"celsius", accepts_celsius, -273.19F, false},
      {"kelvin", accepts_kelvin, 0.0F, true},
      {"kelvin", accepts_kelvin, -0.01F, false},
      {"heat index temperature", accepts_heat_index_temperature, 69.0F, false},
      {"heat index temperature", accepts_heat_index_temperature, 70.0F, true},
      {"heat index temperature", accepts_heat_index_temperature, 140.0F, true},
      {"heat index temperature", accepts_heat_index_temperature, 141.0F, false},
      {"heat index humidity", accepts_heat_index_humidity, 0.0F, false},
      {"heat index humidity", accepts_heat_index_humidity, 1.0F, true},
      {"heat index humidity", accepts_heat_index_humidity, 100.0F, true},
      {"heat index humidity", accepts_heat_index_humidity, 101.0F, false},
      {"wind chill temperature", accepts_wind_chill_temperature, -101.0F, false},
      {"wind chill temperature", accepts_wind_chill_temperature, -100.0F, true},
      {"wind chill temperature", accepts_wind_chill_temperature, 79.0F, true},
      {"wind chill temperature", accepts_wind_chill_temperature, 80.0F, false},
      {"wind chill speed", accepts_wind_chill_speed, 0.0F, false},
      {"wind chill speed", accepts_wind_chill_speed, 3.0F, true},
      {"wind chill speed", accepts_wind_chill_speed, -10.0F, true},
      {"wind chill speed", accepts_wind_chill_speed, 150.0F, true},
      {"wind chill speed", accepts_wind_chill_speed, 151.0F, false},
      {"wind speed", accepts_wind_speed, 0.0F, true},
      {"wind speed", accepts_wind_speed, -0.01F, false},
      {"millibars", accepts_millibars, 674.0F, false},
      {"millibars", accepts_millibars, 675.0F, true},
      {"millibars", accepts_millibars, 1700.0F, true},
      {"millibars", accepts_millibars, 1701.0F, false},
      {"inches", accepts_inches_of_mercury, 19.0F, false},
      {"inches", accepts_inches_of_mercury, 20.0F, true},
      {"inches", accepts_inches_of_mercury, 50.0F, true},
      {"inches", accepts_inches_of_mercury, 51.0F, false},
  };
  for (const RangeCase& range : cases) {
    EXPECT_EQ(range.accepts(range.value), range.accepted) << range.input << " " << range.value;
  }
}

}  // namespace
}  // namespace metcalc
