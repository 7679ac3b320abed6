// The metcalc dialogue.
//
// Everything happens on a 40-column text screen. Menus read one key without echo; the
// conversions read numbers from input lines at fixed rows, test each against its range
// and flash the invalid-entry alert on row 23 when it is out of range, then show a
// result table from the top of a cleared screen and the return prompt below it.
//
// The rows of a result table are 40 characters each and are printed one after the
// other, so each filled row leaves the cursor waiting at its end and the next row starts
// the following screen row; the line end after the last row therefore leaves one empty
// row before the empty lines and the return prompt, as on the classic screen.
//
// A reading is at least 10 characters. Ordinary values give exactly 10 and stand at the
// columns of their headings; a value that needs the exponent form gives up to 13, so a
// value row lays its readings out itself: a long reading pushes the next one right, and
// a row that would run past column 40 is packed against it, so the table keeps its rows.
#include "metcalc/metcalc_screens.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/bios.h"
#include "console/colours.h"
#include "metcalc/weather_formulas.h"

namespace metcalc {

namespace {

using console::Console;

constexpr int screen_columns = 40;

// Colours of the 16-colour text palette.
using namespace console::colours;

// The four colours of the result tables, the main-menu prompt and the alert.
struct ColourScheme {
  int value;
  int heading;
  int frame;
  int background;
};

constexpr ColourScheme colour_display_scheme{light_cyan, yellow, bright_white, red};
constexpr ColourScheme other_display_scheme{black, black, black, light_grey};

ColourScheme scheme_for(int display_kind) {
  const bool colour =
      display_kind == console::bios::display_colour_40 || display_kind == console::bios::display_colour_80;
  return colour ? colour_display_scheme : other_display_scheme;
}

// The text pieces the screens join.
constexpr std::string_view converting = "CONVERTING ";
constexpr std::string_view temperature_equals = "TEMPERATURE = ";
constexpr std::string_view fahrenheit = "FAHRENHEIT";
constexpr std::string_view celsius = "CELSIUS";
constexpr std::string_view kelvin = "KELVIN";
constexpr std::string_view degrees = "DEGREES";
constexpr std::string_view heat_index = "HEAT INDEX";
constexpr std::string_view wind_chill = "WIND CHILL";
constexpr std::string_view wind_speed = "WIND SPEED";
constexpr std::string_view conversion = " CONVERSION";
constexpr std::string_view per_hour = " PER HOUR";
constexpr std::string_view miles = "MILES";
constexpr std::string_view kilometers = "KILOMETERS";
constexpr std::string_view knots = "KNOTS";
constexpr std::string_view atmospheric_pressure = "ATMOSPHERIC PRESSURE";
constexpr std::string_view millibars = "MILLIBARS";
constexpr std::string_view inches_mercury = "INCHES MERCURY";
constexpr std::string_view select_text = " SELECT ";
constexpr std::string_view from_menu = " FROM MENU";
constexpr std::string_view to_text = " TO ";

std::string join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

std::string blank_text(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// Title box.
constexpr int title_box_column = 8;
constexpr int title_box_width = 24;
constexpr int title_bar_rows[] = {8, 10, 12, 14, 16};
constexpr int title_row = 9;
constexpr std::string_view title_line = "   METCALC CONVERSION   ";
struct BoxLine {
  int row;
  std::string_view text;
};
constexpr BoxLine credits_lines[] = {
    {11, "  WEATHER CONVERSIONS   "},
    {13, "  A SEPTET COLLECTION   "},
    {15, "        PROGRAM         "},
};
static_assert(title_line.size() == title_box_width);

// Main menu.
enum Choice {
  fahrenheit_choice = 1,
  celsius_choice,
  kelvin_choice,
  heat_index_choice,
  wind_chill_choice,
  wind_speed_choice,
  pressure_choice,
  exit_choice,
};
constexpr int menu_prompt_row = 22;
constexpr int menu_prompt_column = 16;

// Alert and input lines.
constexpr int alert_row = 23;
constexpr int alert_column = 10;
constexpr std::string_view alert_text = " INVALID - REENTER \a\a";
constexpr int input_line_blanks = 39;
constexpr int temperature_input_row = 21;
constexpr int first_input_row = 18;
constexpr int second_input_row = 20;
// The temperature line of the heat index and the wind chill writes "IN FAHRENHEIT = "
// over the end of "TEMPERATURE = ".
constexpr int in_fahrenheit_column = 13;
constexpr int heading_row = 8;

// Sub-menus.
constexpr int speed_menu_prompt_row = 22;
constexpr int speed_menu_prompt_column = 17;
constexpr int speed_menu_cursor_column = 26;
constexpr int pressure_menu_prompt_row = 18;
constexpr int pressure_menu_prompt_column = 10;

// One piece of an input line's prompt, printed from `column` of the line's row.
struct PromptPiece {
  int column;
  std::string text;
};
using Prompt = std::vector<PromptPiece>;
using RangeTest = bool (*)(float);

struct NumberEntry {
  int row;
  Prompt prompt;
  // Printed by the input operation itself, so it is repeated after "?Redo from start".
  std::string_view input_prompt;
  RangeTest accepts;
};

Prompt temperature_in_fahrenheit_prompt() {
  return {{1, std::string(temperature_equals)}, {in_fahrenheit_column, join({"IN ", fahrenheit, " = "})}};
}

// A text on a table row: it starts at `column` when there is room.
struct PlacedText {
  int column;
  std::string text;
};

// A 40-column row of blanks with each text at its column. A text that runs into the
// next one's column pushes it right; texts that would run past the last column are
// packed against it, each moving left as far as the one before allows.
std::string laid_out_row(std::vector<PlacedText> texts) {
  for (PlacedText& placed : texts) {
    const std::size_t last = placed.text.find_last_not_of(' ');
    placed.text.erase(last == std::string::npos ? 0 : last + 1);
  }
  std::vector<int> starts(texts.size());
  int next_free = 1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    starts[i] = std::max(texts[i].column, next_free);
    next_free = starts[i] + static_cast<int>(texts[i].text.size());
  }
  int limit = screen_columns + 1;
  for (std::size_t i = texts.size(); i-- > 0;) {
    starts[i] = std::max(1, std::min(starts[i], limit - static_cast<int>(texts[i].text.size())));
    limit = starts[i];
  }
  std::string row = blank_text(screen_columns);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto start = static_cast<std::size_t>(starts[i] - 1);
    if (row.size() < start + texts[i].text.size()) row.resize(start + texts[i].text.size(), ' ');
    row.replace(start, texts[i].text.size(), texts[i].text);
  }
  return row;
}

class Dialogue {
 public:
  Dialogue(Console& console, ColourScheme scheme) : console_(console), scheme_(scheme) {}

  void title_box();
  int main_menu();
  // One conversion from its heading (or its sub-menu) to the result table.
  void convert(int choice);
  // The return prompt; true for Enter (back to the main menu).
  bool return_prompt();

 private:
  void print_at(int row, int column, int foreground, int background, std::string_view text);
  void print_menu_prompt();
  void alert();
  void heading(std::string_view name, int converting_foreground);
  float read_number(const NumberEntry& entry);

  void temperature_conversion(int choice);
  void heat_index_conversion();
  void wind_chill_conversion();
  void speed_conversion();
  void pressure_conversion();

  // The header rows of the heat index and the wind chill come before the table.
  void temperature_table(const TemperatureSet& temperatures, std::string_view header = {});
  void speed_table(const SpeedSet& speeds);
  void pressure_table(const PressureSet& pressures);
  void print_row(int foreground, const std::string& row);
  void end_table(int foreground, int empty_lines);

  Console& console_;
  ColourScheme scheme_;
};

void Dialogue::print_at(int row, int column, int foreground, int background, std::string_view text) {
  console_.locate(row, column);
  console_.colour(foreground, background);
  console_.print(text);
}

void Dialogue::title_box() {
  const std::string bar = blank_text(title_box_width);
  for (int row : title_bar_rows) print_at(row, title_box_column, bright_white, blue, bar);
  print_at(title_row, title_box_column, bright_white, blue, title_line);
  for (const BoxLine& line : credits_lines) {
    print_at(line.row, title_box_column, bright_white, blue, line.text);
  }
  console_.pause_counts(title_pause_counts);
  console_.colour(light_grey, black);
}

void Dialogue::print_menu_prompt() {
  print_at(menu_prompt_row, menu_prompt_column, scheme_.frame, scheme_.background, select_text);
  console_.colour(bright_white, black);
  console_.print(" ");
}

int Dialogue::main_menu() {
  console_.clear();
  print_at(1, 7, light_cyan, black, join({"METCALC CONVERSION", " ROUTINES"}));
  print_at(2, 6, light_cyan, black, join({select_text, conversion, from_menu}));
  const std::string items[] = {
      join({"1  ", fahrenheit}),
      join({"2  ", celsius}),
      join({"3  ", kelvin}),
      "4  HEAT INDEX",
      join({"5  ", wind_chill}),
      join({"6  ", wind_speed}),
      join({"7  ", atmospheric_pressure}),
      "8  EXIT PROGRAM",
  };
  int row = 4;
  for (const std::string& item : items) {
    print_at(row, 1, light_magenta, black, item);
    row += 2;
  }
  for (;;) {
    print_menu_prompt();
    const console::Key key = console_.read_key();
    if (key.character >= '1' && key.character <= '8') return key.character - '0';
    alert();
  }
}

void Dialogue::alert() {
  print_at(alert_row, alert_column, scheme_.frame, scheme_.background, alert_text);
  console_.pause_counts(alert_pause_counts);
  console_.colour(light_grey, black);
  console_.locate(std::nullopt, 1);
  console_.blanks(input_line_blanks);
}

void Dialogue::heading(std::string_view name, int converting_foreground) {
  console_.clear();
  print_at(heading_row, 1, converting_foreground, black, converting);
  console_.colour(bright_white, blue);
  console_.print(name);
}

// Draws the input line and reads it until the number is in range.
float Dialogue::read_number(const NumberEntry& entry) {
  for (;;) {
    console_.colour(yellow, black);
    console_.locate(entry.row, 1);
    console_.blanks(input_line_blanks);
    for (const PromptPiece& piece : entry.prompt) {
      console_.locate(std::nullopt, piece.column);
      console_.print(piece.text);
    }
    const float value = console_.input_number(entry.input_prompt, false);
    if (entry.accepts(value)) return value;
    alert();
  }
}

void Dialogue::convert(int choice) {
  switch (choice) {
    case fahrenheit_choice:
    case celsius_choice:
    case kelvin_choice: temperature_conversion(choice); break;
    case heat_index_choice: heat_index_conversion(); break;
    case wind_chill_choice: wind_chill_conversion(); break;
    case wind_speed_choice: speed_conversion(); break;
    case pressure_choice: pressure_conversion(); break;
    default: break;
  }
}

void Dialogue::temperature_conversion(int choice) {
  struct Scale {
    std::string_view name;
    RangeTest accepts;
    TemperatureSet (*convert)(float);
  };
  static constexpr Scale scales[] = {
      {fahrenheit, accepts_fahrenheit, temperatures_from_fahrenheit},
      {celsius, accepts_celsius, temperatures_from_celsius},
      {kelvin, accepts_kelvin, temperatures_from_kelvin},
  };
  const Scale& scale = scales[choice - fahrenheit_choice];
  heading(scale.name, light_cyan);
  const float entered = read_number({temperature_input_row, {{1, std::string(temperature_equals)}}, "", scale.accepts});
  temperature_table(scale.convert(entered));
}

void Dialogue::heat_index_conversion() {
  heading(heat_index, bright_white);
  const float temperature =
      read_number({first_input_row, temperature_in_fahrenheit_prompt(), "", accepts_heat_index_temperature});
  const float humidity =
      read_number({second_input_row, {{1, "PERCENT RELATIVE HUMIDITY = "}}, "", accepts_heat_index_humidity});
  temperature_table(temperatures_from_fahrenheit(heat_index_fahrenheit(temperature, humidity)),
                    join({"        HEAT INDEX ", temperature_equals, blank_text(7)}));
}

void Dialogue::wind_chill_conversion() {
  heading(wind_chill, bright_white);
  const float temperature =
      read_number({first_input_row, temperature_in_fahrenheit_prompt(), "", accepts_wind_chill_temperature});
  const float speed =
      read_number({second_input_row, {{1, join({wind_speed, " IN MPH = "})}}, "", accepts_wind_chill_speed});
  temperature_table(temperatures_from_fahrenheit(wind_chill_fahrenheit(temperature, speed)),
                    join({"  ", wind_chill, " EFFECTIVE ", temperature_equals, "   "}));
}

void Dialogue::speed_conversion() {
  console_.clear();
  print_at(1, 8, bright_white, blue, join({wind_speed, conversion}));
  print_at(3, 4, light_cyan, black, join({select_text, conversion, from_menu}));
  print_at(5, 1, yellow, black, join({"1  ", miles, " ", per_hour}));
  print_at(7, 1, yellow, black, join({"2  ", kilometers, " ", per_hour}));
  print_at(9, 1, yellow, black, join({"3  ", knots}));
  print_at(speed_menu_prompt_row, speed_menu_prompt_column, light_red, black, select_text);
  console_.locate(std::nullopt, speed_menu_cursor_column);
  int unit = 0;
  while (unit == 0) {
    const std::uint8_t key = console_.read_key().character;
    if (key >= '1' && key <= '3') {
      unit = key - '0';
    } else {
      console_.beep();
    }
  }

  struct Unit {
    std::string name;
    SpeedSet (*convert)(float);
  };
  const Unit units[] = {
      {join({miles, " ", per_hour}), speeds_from_mph},
      {join({kilometers, " ", per_hour}), speeds_from_kmh},
      {join({knots, blank_text(9)}), speeds_from_knots},
  };
  const Unit& chosen = units[unit - 1];
  heading(chosen.name, bright_white);
  const float entered = read_number({first_input_row, {{1, join({wind_speed, " ="})}}, " ", accepts_wind_speed});
  speed_table(chosen.convert(entered));
}

void Dialogue::pressure_conversion() {
  console_.clear();
  print_at(1, 7, bright_white, blue, join({atmospheric_pressure, conversion}));
  print_at(3, 8, light_cyan, black, join({select_text, conversion, from_menu}));
  print_at(5, 1, yellow, black, join({"1  ", millibars, to_text, inches_mercury}));
  print_at(7, 1, yellow, black, join({"2  ", inches_mercury, to_text, millibars}));
  print_at(pressure_menu_prompt_row, pressure_menu_prompt_column, light_red, black, join({select_text, " "}));
  int unit = 0;
  while (unit == 0) {
    const std::uint8_t key = console_.read_key().character;
    if (key == '1' || key == '2') {
      unit = key - '0';
    } else {
      console_.beep();
    }
  }

  const bool from_millibars = unit == 1;
  heading(from_millibars ? join({millibars, to_text, inches_mercury}) : join({inches_mercury, to_text, millibars}),
          bright_white);
  const float entered = read_number({first_input_row,
                                     {{1, join({atmospheric_pressure, " ="})}},
                                     " ",
                                     from_millibars ? accepts_millibars : accepts_inches_of_mercury});
  pressure_table(from_millibars ? pressures_from_millibars(entered) : pressures_from_inches(entered));
}

void Dialogue::print_row(int foreground, const std::string& row) {
  console_.colour(foreground, scheme_.background);
  console_.print(row);
}

// The last row of a table with its line end, then the empty lines in `foreground` on
// black.
void Dialogue::end_table(int foreground, int empty_lines) {
  console_.print_line();
  console_.colour(foreground, black);
  for (int line = 0; line < empty_lines; ++line) console_.print_line();
}

void Dialogue::temperature_table(const TemperatureSet& temperatures, std::string_view header) {
  console_.clear();
  const std::string blank_row = blank_text(screen_columns);
  if (!header.empty()) {
    print_row(scheme_.frame, blank_row);
    print_row(scheme_.frame, std::string(header));
  }
  print_row(scheme_.frame, blank_row);
  print_row(scheme_.heading,
            laid_out_row({{4, std::string(degrees)}, {17, std::string(degrees)}, {30, std::string(degrees)}}));
  print_row(scheme_.heading,
            laid_out_row({{4, std::string(fahrenheit)}, {17, std::string(celsius)}, {30, std::string(kelvin)}}));
  print_row(scheme_.heading, blank_row);
  print_row(scheme_.value, laid_out_row({{3, format_reading(temperatures.fahrenheit)},
                                         {16, format_reading(temperatures.celsius)},
                                         {29, format_reading(temperatures.kelvin)}}));
  print_row(scheme_.value, blank_row);
  end_table(bright_white, 3);
}

void Dialogue::speed_table(const SpeedSet& speeds) {
  console_.clear();
  const std::string blank_row = blank_text(screen_columns);
  print_row(scheme_.heading, blank_row);
  print_row(scheme_.heading,
            laid_out_row({{2, std::string(miles)}, {16, std::string(kilometers)}, {32, std::string(knots)}}));
  print_row(scheme_.heading, laid_out_row({{1, std::string(per_hour)}, {15, std::string(per_hour)}}));
  print_row(scheme_.heading, blank_row);
  print_row(scheme_.value, laid_out_row({{1, format_reading(speeds.miles_per_hour)},
                                         {15, format_reading(speeds.kilometers_per_hour)},
                                         {31, format_reading(speeds.knots)}}));
  print_row(scheme_.value, blank_row);
  end_table(light_grey, 4);
}

void Dialogue::pressure_table(const PressureSet& pressures) {
  console_.clear();
  const std::string blank_row = blank_text(screen_columns);
  print_row(scheme_.heading, blank_row);
  print_row(scheme_.heading, laid_out_row({{2, std::string(millibars)}, {21, std::string(inches_mercury)}}));
  print_row(scheme_.heading, blank_row);
  print_row(scheme_.value, laid_out_row({{1, format_reading(pressures.millibars)},
                                         {20, format_reading(pressures.inches_of_mercury)}}));
  print_row(scheme_.value, blank_row);
  end_table(light_grey, 4);
}

bool Dialogue::return_prompt() {
  console_.colour(light_red, black);
  console_.print_line("     PRESS [RETURN] FOR  MAIN MENU");
  console_.print_line("        ANY OTHER KEY TO RESUME");
  console_.print_line();
  return console_.read_key().character == console::keys::enter;
}

}  // namespace

void run(Console& console) {
  const ColourScheme scheme = scheme_for(console.display_kind());
  console.key_line(false);
  console.width(screen_columns);
  console.clear();

  Dialogue dialogue(console, scheme);
  dialogue.title_box();
  for (;;) {
    const int choice = dialogue.main_menu();
    if (choice == exit_choice) console.chain("RETURN");
    do {
      dialogue.convert(choice);
    } while (!dialogue.return_prompt());
  }
}

}  // namespace metcalc
