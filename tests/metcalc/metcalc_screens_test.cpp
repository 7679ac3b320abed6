// Whole metcalc dialogues run headless. Each script stops where the test looks: once
// the keys are used up the run ends at the next key wait, and the screen is the one a
// user would see at that moment. The title box and the alert are on screen only during
// their pauses, which the run keeps as well.
#include "metcalc/metcalc_screens.h"
#include "metcalc/program.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "console/headless/headless_backend.h"
#include "metcalc/weather_formulas.h"
#include "support/headless_run.h"

namespace metcalc {
namespace {

using console::DisplayKind;
using console::TextScreen;
using septet::testing::RunResult;

// This code tells a run that stopped at a key wait from one the program ended itself, which exits
// with 0. A test that forgets a key therefore fails on the exit code as well as on the text.
constexpr int script_used_up = console::HeadlessBackend::script_used_up_exit_code;
// Colour numbers as they sit in a cell's attribute. Foregrounds use four bits, 0 to 15, while
// expect_colours reads three background bits, so a background here has to be 0 to 7.
constexpr int black = 0, blue = 1, red = 4, light_grey = 7, light_cyan = 11, light_red = 12, light_magenta = 13,
              yellow = 14, bright_white = 15;

// Colours that change with the display kind. The aggregates below fill the members by position, so
// a new or moved member needs both initialisers changed with it.
struct Scheme {
  int value, heading, frame, background;
};
constexpr Scheme colour_scheme{light_cyan, yellow, bright_white, red};
// One foreground for each part on light grey, so a monochrome table shows no colour difference
// between its heading and its values.
constexpr Scheme mono_scheme{black, black, black, light_grey};

// The five leading blanks put the text in column 6, and the text proper is 29 characters long.
// expect_return_prompt checks exactly those columns, 6 to 34, so a change of wording also changes
// the numbers there.
const std::string return_prompt = "     PRESS [RETURN] FOR  MAIN MENU";
const std::string resume_line = "        ANY OTHER KEY TO RESUME";

// Starts the program from the beginning for each script, so nothing carries over between runs.
// Menu choices take a single key without Enter and number entries end with Enter, written \\r in
// these strings: "1212\\r" is choice 1, then the entry 212. "6160\\r" is menu 6, sub-menu 1, then
// 60.
RunResult run(std::string_view keys, DisplayKind display = DisplayKind::colour) {
  return septet::testing::run_headless(metcalc::program(), keys, console::ConsoleSettings{.display = display});
}

// `length` characters of a row from `column`, trailing blanks included.
std::string text_at(const TextScreen& screen, int row, int column, int length) {
  // Columns count from 1 and string positions from 0, hence the subtraction: column 8 with length
  // 24 reads positions 7 to 30. Unlike RunResult::row, whose text is compared without trailing
  // blanks, this can show that a field is padded. A column more than one past the row's end makes
  // substr throw.
  return screen.row_text(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

// Checks blank cells as well as text, which a comparison of row text cannot do.
void expect_colours(const TextScreen& screen, int row, int first_column, int length, int foreground, int background) {
  for (int column = first_column; column < first_column + length; ++column) {
    // The low four bits are the foreground and the next three the background; the top bit is
    // masked away. Bright white on red is 4 * 16 + 15 = 79, which splits back into 15 and 4.
    const int attribute = screen.cell(row, column).attribute;
    EXPECT_EQ(attribute & 15, foreground) << "row " << row << " column " << column;
    EXPECT_EQ((attribute >> 4) & 7, background) << "row " << row << " column " << column;
  }
}

// Both ends are included. If the last row is above the first, the loop checks nothing and the test
// passes silently.
void expect_empty_rows(const RunResult& result, int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) EXPECT_EQ(result.row(row), "") << "row " << row;
}

// The return prompt in light red on black at `row` and the row below, then nothing.
void expect_return_prompt(const RunResult& result, int row) {
  // The two lines of the prompt are compared as text, but the colour check covers just the first.
  // The empty rows after them run to the bottom, row 25, so leftovers of the earlier input lines
  // would be caught here.
  EXPECT_EQ(result.row(row), return_prompt);
  EXPECT_EQ(result.row(row + 1), resume_line);
  expect_colours(result.screen, row, 6, 29, light_red, black);
  expect_empty_rows(result, row + 2, 25);
}

using septet::testing::Pause;

// The screen at every pause (the title, the beeps, the alert) and how long it lasted.
std::vector<Pause> pauses_of(std::string_view keys, DisplayKind display = DisplayKind::colour) {
  return run(keys, display).pauses;
}

// The screen during the alert's own pause (after its beeps); fails when there is none.
TextScreen alert_screen(std::string_view keys, DisplayKind display = DisplayKind::colour) {
  // The beeps are pauses too, so the alert is picked out by its length rather than by its place in
  // the list. The first match wins when a script raises several alerts.
  for (const Pause& pause : pauses_of(keys, display)) {
    if (pause.counts == alert_pause_counts) return pause.screen;
  }
  // The failure does not stop the caller, which goes on with an empty default screen. Further
  // failures after this message are usually its consequence.
  ADD_FAILURE() << "no alert for keys " << keys;
  return {};
}

TEST(MetcalcTitle, TitleBoxStaysForItsPause) {
  const std::vector<Pause> pauses = pauses_of("");
  // Needs ASSERT rather than EXPECT, because front() on an empty vector is undefined.
  ASSERT_FALSE(pauses.empty());
  EXPECT_DOUBLE_EQ(pauses.front().counts, title_pause_counts);
  const TextScreen& screen = pauses.front().screen;
  EXPECT_EQ(screen.columns(), 40);
  EXPECT_EQ(text_at(screen, 9, 8, 24), "   METCALC CONVERSION   ");
  // The box covers rows 8 to 16 and columns 8 to 31. The strips beside it, 7 columns on the left
  // and 9 on the right, complete the 40 and must keep the plain colours. Text stands on odd rows,
  // with the even ones blank.
  for (int row = 8; row <= 16; ++row) {
    expect_colours(screen, row, 8, 24, bright_white, blue);
    expect_colours(screen, row, 1, 7, light_grey, black);
    expect_colours(screen, row, 32, 9, light_grey, black);
    if (row % 2 == 0) {
      EXPECT_EQ(text_at(screen, row, 8, 24), std::string(24, ' '));
    }
  }
  // These rows must merely hold something; their wording is left free. Row 9 is the one whose text
  // is fixed above.
  for (int row : {11, 13, 15}) EXPECT_NE(text_at(screen, row, 8, 24), std::string(24, ' '));
  for (int row : {1, 7, 17, 25}) EXPECT_EQ(screen.row_text(row), std::string(40, ' '));
}

TEST(MetcalcMenu, RowsColoursAndPrompt) {
  for (const auto& [display, scheme] :
       {std::pair{DisplayKind::colour, colour_scheme}, std::pair{DisplayKind::monochrome, mono_scheme}}) {
    // An empty script is enough to reach the menu: the title goes away after its pause without a
    // key, and the run then ends at the menu's key wait.
    const RunResult result = run("", display);
    EXPECT_EQ(result.exit_code, script_used_up);
    EXPECT_EQ(result.row(1), "      METCALC CONVERSION ROUTINES");
    EXPECT_EQ(result.row(2), "      SELECT  CONVERSION FROM MENU");
    expect_colours(result.screen, 1, 7, 27, light_cyan, black);
    expect_colours(result.screen, 2, 6, 29, light_cyan, black);
    const std::vector<std::string> items = {"1  FAHRENHEIT",           "2  CELSIUS",     "3  KELVIN",
                                            "4  HEAT INDEX",           "5  WIND CHILL",  "6  WIND SPEED",
                                            "7  ATMOSPHERIC PRESSURE", "8  EXIT PROGRAM"};
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Items take every second row, so index 0 is on row 4 and index 7 on row 18, each followed
      // by an empty row.
      const int row = 4 + 2 * static_cast<int>(i);
      EXPECT_EQ(result.row(row), items[i]);
      expect_colours(result.screen, row, 1, static_cast<int>(items[i].size()), light_magenta, black);
      EXPECT_EQ(result.row(row + 1), "");
    }
    EXPECT_EQ(result.row(22), std::string(16, ' ') + "SELECT");
    // The coloured box is one blank wider than the word on both sides. SELECT fills columns 17 to
    // 22 and the box 16 to 23. Column 24 is back on black, and the key is awaited at column 25.
    expect_colours(result.screen, 22, 16, 8, scheme.frame, scheme.background);
    expect_colours(result.screen, 22, 24, 1, bright_white, black);
    EXPECT_EQ(result.screen.cursor_row(), 22);
    EXPECT_EQ(result.screen.cursor_column(), 25);
    expect_empty_rows(result, 23, 25);
  }
}

// Wrong keys at the main menu: the alert with two beeps on row 23, gone after its pause,
// and the menu waits for another key.
TEST(MetcalcMenu, WrongKeysGiveTheAlert) {
  // The list covers digits just outside 1 to 8, a letter, Enter and a key that is not a character,
  // since each could be handled on a different path.
  for (const std::string keys : {"9", "0", "a", "\\r", "{up}"}) {
    SCOPED_TRACE(keys);
    const RunResult result = run(keys);
    EXPECT_EQ(result.exit_code, script_used_up);
    EXPECT_EQ(result.tones.size(), 2U);
    EXPECT_EQ(result.row(23), "");
    // Row 23 reads as empty even if blanks on red were left behind, so the colours are checked to
    // prove that the alert was erased completely.
    expect_colours(result.screen, 23, 1, 39, light_grey, black);
    EXPECT_EQ(result.row(22), std::string(16, ' ') + "SELECT");
    EXPECT_EQ(result.row(1), "      METCALC CONVERSION ROUTINES");

    // The final screen no longer shows the alert, so the script is run again and the screen is
    // taken from the pause itself.
    const TextScreen during = alert_screen(keys);
    EXPECT_EQ(text_at(during, 23, 10, 19), " INVALID - REENTER ");
    expect_colours(during, 23, 10, 19, bright_white, red);
  }
  // The menu still takes a good key after the alert.
  EXPECT_EQ(run("91").row(8), "CONVERTING FAHRENHEIT");
}

TEST(MetcalcMenu, ExitChainsToReturn) {
  // Exit is reached straight away, after a finished conversion whose second Enter returns to the
  // menu, and after two refused keys. The 8 ends the run before another key wait, so the exit code
  // is 0 although the script is used up.
  for (const std::string keys : {"8", "1212\\r\\r8", "9x8"}) {
    const RunResult result = run(keys);
    EXPECT_EQ(result.chained_to, "RETURN") << keys;
    EXPECT_EQ(result.exit_code, 0);
  }
}

// The heading of every conversion and its first input line.
TEST(MetcalcDialogue, HeadingsAndInputLines) {
  struct Case {
    std::string keys;
    std::string name;
    int converting_colour;
    int input_row;
    std::string prompt;
  };
  // The word CONVERTING is light cyan in the three single temperature dialogues and bright white
  // elsewhere, and those three also ask on row 21 instead of 18. The blanks after KNOTS are part
  // of the name, and the colour check below requires them to be blue.
  const std::vector<Case> cases = {
      {"1", "FAHRENHEIT", light_cyan, 21, "TEMPERATURE ="},
      {"2", "CELSIUS", light_cyan, 21, "TEMPERATURE ="},
      {"3", "KELVIN", light_cyan, 21, "TEMPERATURE ="},
      {"4", "HEAT INDEX", bright_white, 18, "TEMPERATURE IN FAHRENHEIT ="},
      {"5", "WIND CHILL", bright_white, 18, "TEMPERATURE IN FAHRENHEIT ="},
      {"61", "MILES  PER HOUR", bright_white, 18, "WIND SPEED ="},
      {"62", "KILOMETERS  PER HOUR", bright_white, 18, "WIND SPEED ="},
      {"63", "KNOTS         ", bright_white, 18, "WIND SPEED ="},
      {"71", "MILLIBARS TO INCHES MERCURY", bright_white, 18, "ATMOSPHERIC PRESSURE ="},
      {"72", "INCHES MERCURY TO MILLIBARS", bright_white, 18, "ATMOSPHERIC PRESSURE ="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const RunResult result = run(c.keys);
    EXPECT_EQ(result.exit_code, script_used_up);
    const int length = static_cast<int>(c.name.size());
    // Read with text_at so that the trailing blanks of a name count. "CONVERTING " is 11
    // characters long, which is why the name starts in column 12.
    EXPECT_EQ(text_at(result.screen, 8, 1, 11 + length), "CONVERTING " + c.name);
    expect_colours(result.screen, 8, 1, 11, c.converting_colour, black);
    expect_colours(result.screen, 8, 12, length, bright_white, blue);
    EXPECT_EQ(result.row(c.input_row), c.prompt);
    expect_colours(result.screen, c.input_row, 1, 39, yellow, black);
    // The entry follows the "=" after one blank.
    EXPECT_EQ(result.screen.cursor_row(), c.input_row);
    // For "TEMPERATURE =", 13 characters long, the blank is in column 14 and the cursor in column
    // 15.
    EXPECT_EQ(result.screen.cursor_column(), static_cast<int>(c.prompt.size()) + 2);
    // Nothing of the main menu or a sub-menu may remain once the dialogue is drawn.
    for (int row = 1; row <= 25; ++row) {
      if (row != 8 && row != c.input_row) {
        EXPECT_EQ(result.row(row), "") << "row " << row;
      }
    }
  }
}

// An entry out of its range: two beeps, the alert erased, the same input line drawn
// again empty; entries accepted earlier in the dialogue stay.
TEST(MetcalcDialogue, EntriesOutOfRangeAreAskedAgain) {
  struct Case {
    std::string keys;
    int asked_row;
    std::string prompt;
    std::string kept_row_18;  // the accepted first entry, when there is one
  };
  const std::string fahrenheit_line = "TEMPERATURE IN FAHRENHEIT =";
  // Most entries lie one step outside a limit that the next test accepts: 69 and 141 against 70
  // and 140 for the heat index, 674 and 1701 against 675 and 1700 millibars. Where the second
  // entry is refused, the first is a good one, so that the dialogue gets that far.
  const std::vector<Case> cases = {
      {"1-459.73\\r", 21, "TEMPERATURE =", ""},
      {"2-273.19\\r", 21, "TEMPERATURE =", ""},
      {"3-0.01\\r", 21, "TEMPERATURE =", ""},
      {"469\\r", 18, fahrenheit_line, fahrenheit_line},
      {"4141\\r", 18, fahrenheit_line, fahrenheit_line},
      {"490\\r0\\r", 20, "PERCENT RELATIVE HUMIDITY =", fahrenheit_line + " 90"},
      {"490\\r101\\r", 20, "PERCENT RELATIVE HUMIDITY =", fahrenheit_line + " 90"},
      {"580\\r", 18, fahrenheit_line, fahrenheit_line},
      {"5-101\\r", 18, fahrenheit_line, fahrenheit_line},
      {"530\\r0\\r", 20, "WIND SPEED IN MPH =", fahrenheit_line + " 30"},
      {"530\\r151\\r", 20, "WIND SPEED IN MPH =", fahrenheit_line + " 30"},
      {"61-1\\r", 18, "WIND SPEED =", "WIND SPEED ="},
      {"71674\\r", 18, "ATMOSPHERIC PRESSURE =", "ATMOSPHERIC PRESSURE ="},
      {"711701\\r", 18, "ATMOSPHERIC PRESSURE =", "ATMOSPHERIC PRESSURE ="},
      {"7219\\r", 18, "ATMOSPHERIC PRESSURE =", "ATMOSPHERIC PRESSURE ="},
      {"7251\\r", 18, "ATMOSPHERIC PRESSURE =", "ATMOSPHERIC PRESSURE ="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const RunResult result = run(c.keys);
    EXPECT_EQ(result.exit_code, script_used_up);
    // Exactly one alert, since each alert beeps twice. A second one would mean that the new input
    // line had refused something on its own.
    EXPECT_EQ(result.tones.size(), 2U);
    EXPECT_EQ(result.row(c.asked_row), c.prompt);
    EXPECT_EQ(result.screen.cursor_row(), c.asked_row);
    EXPECT_EQ(result.screen.cursor_column(), static_cast<int>(c.prompt.size()) + 2);
    // An empty string marks the dialogues that ask on row 21, where row 18 plays no part. Where
    // row 18 is itself asked again, the expected text has no number, which shows that the refused
    // entry was wiped.
    if (!c.kept_row_18.empty()) {
      EXPECT_EQ(result.row(18), c.kept_row_18);
    }
    EXPECT_EQ(result.row(23), "");
    EXPECT_TRUE(result.row(8).starts_with("CONVERTING "));
  }
  // The alert of a number entry is the menu's alert, on row 23.
  const TextScreen during = alert_screen("1-500\\r");
  EXPECT_EQ(text_at(during, 23, 10, 19), " INVALID - REENTER ");
  // The refused number is still visible while the alert is shown; the input line is redrawn
  // afterwards.
  EXPECT_EQ(text_at(during, 21, 1, 18), "TEMPERATURE = -500");
}

// The bounds themselves are accepted, and the result table follows without a beep.
TEST(MetcalcDialogue, EntriesOnTheBoundsAreAccepted) {
  for (const std::string keys : {"1-459.72\\r", "2-273.18\\r", "30\\r", "470\\r1\\r", "4140\\r100\\r", "5-100\\r150\\r",
                                 "579\\r-3\\r", "610\\r", "71675\\r", "711700\\r", "7220\\r", "7250\\r"}) {
    const RunResult result = run(keys);
    // Silence shows that no entry was refused on the way, which the final screen alone could not
    // tell.
    EXPECT_TRUE(result.tones.empty()) << keys;
    // The prompt's row depends on the table above it: 11 for plain temperatures and pressures, 12
    // for wind speeds, 13 for the heat index and the wind chill.
    EXPECT_TRUE(result.row(11) == return_prompt || result.row(12) == return_prompt || result.row(13) == return_prompt)
        << keys;
  }
}

// A line that is no number at all is the input line's own business: it asks again
// itself, without the alert.
TEST(MetcalcDialogue, NonNumberIsAskedAgainByTheInputLine) {
  const RunResult asked = run("1abc\\r");
  EXPECT_EQ(asked.row(21), "TEMPERATURE = abc");
  EXPECT_EQ(asked.row(22), "?Redo from start");
  // The prompt text is not repeated: the new entry is typed at the start of the row below the
  // message.
  EXPECT_EQ(asked.screen.cursor_row(), 23);
  EXPECT_EQ(asked.screen.cursor_column(), 1);
  EXPECT_TRUE(asked.tones.empty());

  const RunResult answered = run("1abc\\r212\\r");
  EXPECT_EQ(text_at(answered.screen, 5, 16, 10), " 100      ");
  EXPECT_TRUE(answered.tones.empty());
}

// The three temperature tables: rows, columns, readings, colours, the prompt below.
TEST(MetcalcTables, TemperatureTables) {
  struct Case {
    std::string keys;
    std::string header;  // row 2 of the heat index and the wind chill
    std::vector<std::string> readings;
  };
  // A reading starts with a blank where a minus sign would stand, and trailing zeros are dropped.
  // Kelvin is Celsius plus 273.18 here, so 0 Fahrenheit gives -17.78 and -17.78 + 273.18 = 255.4.
  // In the last case a wind of 3 must give the same reading as a wind of 5; its two empty readings
  // are skipped.
  const std::vector<Case> cases = {
      {"1212\\r", "", {" 212", " 100", " 373.18"}},
      {"10\\r", "", {" 0", "-17.78", " 255.4"}},
      {"2-273.18\\r", "", {"-459.72", "-273.18", " 0"}},
      {"3300\\r", "", {" 80.28", " 26.82", " 300"}},
      {"490\\r50\\r", "        HEAT INDEX TEMPERATURE =", {" 96.05", " 35.58", " 308.76"}},
      {"530\\r10\\r", "  WIND CHILL EFFECTIVE TEMPERATURE =", {" 16.07", "-8.85", " 264.33"}},
      {"530\\r3\\r", "  WIND CHILL EFFECTIVE TEMPERATURE =", {format_reading(wind_chill_fahrenheit(30, 5)), "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const RunResult result = run(c.keys);
    EXPECT_EQ(result.exit_code, script_used_up);
    // Top row of the table proper. The heading of the heat index and the wind chill takes rows 1
    // and 2 and moves everything down by two, so their values are on row 7 and the prompt on row
    // 13 instead of 5 and 11.
    const int r = c.header.empty() ? 1 : 3;
    if (!c.header.empty()) {
      EXPECT_EQ(result.row(1), "");
      EXPECT_EQ(result.row(2), c.header);
      expect_colours(result.screen, 1, 1, 40, bright_white, red);
      expect_colours(result.screen, 2, 1, 40, bright_white, red);
    }
    EXPECT_EQ(result.row(r), "");
    EXPECT_EQ(result.row(r + 1), "   DEGREES      DEGREES      DEGREES");
    EXPECT_EQ(result.row(r + 2), "   FAHRENHEIT   CELSIUS      KELVIN");
    EXPECT_EQ(result.row(r + 3), "");
    const int reading_columns[] = {3, 16, 29};
    for (std::size_t i = 0; i < 3; ++i) {
      if (c.readings[i].empty()) continue;
      // Padding to ten characters makes the comparison fail when stray characters follow a reading
      // inside its field.
      std::string padded = c.readings[i];
      padded.resize(10, ' ');
      EXPECT_EQ(text_at(result.screen, r + 4, reading_columns[i], 10), padded);
    }
    EXPECT_EQ(result.row(r + 5), "");
    expect_colours(result.screen, r, 1, 40, bright_white, red);
    for (int row = r + 1; row <= r + 3; ++row) expect_colours(result.screen, row, 1, 40, yellow, red);
    for (int row = r + 4; row <= r + 5; ++row) expect_colours(result.screen, row, 1, 40, light_cyan, red);
    // The last row fills its 40 columns, so its line end leaves one empty row before
    // the three empty lines.
    expect_empty_rows(result, r + 6, r + 9);
    expect_return_prompt(result, r + 10);
    EXPECT_TRUE(result.tones.empty());
  }
}

TEST(MetcalcTables, SpeedTables) {
  // The same speed is entered in each unit in turn, and the other two columns must follow: 60 *
  // 1.609 = 96.54 and 60 * 0.869 = 52.14. Zero is included as the lowest accepted entry.
  for (const auto& [keys, readings] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"6160\\r", {" 60", " 96.54", " 52.14"}},
           {"62100\\r", {" 62.15", " 100", " 54.01"}},
           {"6310\\r", {" 11.51", " 18.52", " 10"}},
           {"610\\r", {" 0", " 0", " 0"}},
       }) {
    SCOPED_TRACE(keys);
    const RunResult result = run(keys);
    EXPECT_EQ(result.row(1), "");
    EXPECT_EQ(result.row(2), " MILES         KILOMETERS      KNOTS");
    EXPECT_EQ(result.row(3), " PER HOUR      PER HOUR");
    EXPECT_EQ(result.row(4), "");
    const int reading_columns[] = {1, 15, 31};
    for (std::size_t i = 0; i < 3; ++i) {
      std::string padded = readings[i];
      padded.resize(10, ' ');
      EXPECT_EQ(text_at(result.screen, 5, reading_columns[i], 10), padded);
    }
    EXPECT_EQ(result.row(6), "");
    for (int row = 1; row <= 4; ++row) expect_colours(result.screen, row, 1, 40, yellow, red);
    for (int row = 5; row <= 6; ++row) expect_colours(result.screen, row, 1, 40, light_cyan, red);
    // Five empty rows stand between this table and its prompt, one more than below the temperature
    // tables, so the prompt is on row 12.
    expect_empty_rows(result, 7, 11);
    expect_return_prompt(result, 12);
  }
}

TEST(MetcalcTables, PressureTables) {
  // The two directions do not mirror each other: 1013.25 shows as 29.92, but that rounded figure
  // entered again gives 1013.21.
  for (const auto& [keys, millibars, inches] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"711013.25\\r", " 1013.25", " 29.92"},
           {"7229.92\\r", " 1013.21", " 29.92"},
       }) {
    SCOPED_TRACE(keys);
    const RunResult result = run(keys);
    EXPECT_EQ(result.row(1), "");
    EXPECT_EQ(result.row(2), " MILLIBARS          INCHES MERCURY");
    EXPECT_EQ(result.row(3), "");
    // The expected text must not exceed ten characters, because the unsigned subtraction would
    // wrap round and the string constructor would throw.
    EXPECT_EQ(text_at(result.screen, 4, 1, 10), millibars + std::string(10 - millibars.size(), ' '));
    EXPECT_EQ(text_at(result.screen, 4, 20, 10), inches + std::string(10 - inches.size(), ' '));
    EXPECT_EQ(result.row(5), "");
    for (int row = 1; row <= 3; ++row) expect_colours(result.screen, row, 1, 40, yellow, red);
    for (int row = 4; row <= 5; ++row) expect_colours(result.screen, row, 1, 40, light_cyan, red);
    expect_empty_rows(result, 6, 10);
    expect_return_prompt(result, 11);
  }
}

// On any display but a colour one, the tables, the menu prompt and the alert are black
// on light grey; the other colours stay.
TEST(MetcalcTables, MonochromeScheme) {
  const RunResult heat = run("490\\r50\\r", DisplayKind::monochrome);
  // Eight rows, because the heading's two rows change colour together with the six of the table.
  // The speed and pressure tables below have six and five.
  for (int row = 1; row <= 8; ++row) expect_colours(heat.screen, row, 1, 40, black, light_grey);
  // The return prompt keeps its light red on black, as it does not belong to the table's colours.
  expect_colours(heat.screen, 13, 6, 29, light_red, black);
  const RunResult speed = run("6160\\r", DisplayKind::monochrome);
  for (int row = 1; row <= 6; ++row) expect_colours(speed.screen, row, 1, 40, black, light_grey);
  const RunResult pressure = run("711013.25\\r", DisplayKind::monochrome);
  for (int row = 1; row <= 5; ++row) expect_colours(pressure.screen, row, 1, 40, black, light_grey);

  const TextScreen alert = alert_screen("9", DisplayKind::monochrome);
  expect_colours(alert, 23, 10, 19, black, light_grey);
}

// Results that need the exponent form are shown whole, in order, on the value row, and
// the table keeps its rows.
TEST(MetcalcTables, HugeEntriesKeepTheTable) {
  struct Case {
    std::string keys;
    std::vector<float> values;
    int value_row;
    int prompt_row;
  };
  // The expected numbers come from the program's own formulas, so this test judges how they are
  // laid out and not whether they are right.
  const TemperatureSet temperatures = temperatures_from_fahrenheit(1e30F);
  const SpeedSet speeds = speeds_from_mph(12345678.0F);
  const std::vector<Case> cases = {
      {"11e30\\r", {temperatures.fahrenheit, temperatures.celsius, temperatures.kelvin}, 5, 11},
      {"6112345678\\r", {speeds.miles_per_hour, speeds.kilometers_per_hour, speeds.knots}, 5, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const RunResult result = run(c.keys);
    const std::string row = result.screen.row_text(c.value_row);
    std::size_t position = 0;
    for (float value : c.values) {
      std::string reading = format_reading(value);
      // Trailing blanks are cut because the spacing between long readings is not fixed. A reading
      // of nothing but blanks becomes empty and fails the next check.
      reading.erase(reading.find_last_not_of(' ') + 1);
      // Guards the test itself: without an exponent in the reading, the case would no longer
      // exercise the long form.
      ASSERT_NE(reading.find('E'), std::string::npos) << reading;
      // The search resumes behind the previous reading, which enforces the order and keeps one
      // piece of text from matching twice. The ASSERT after it stops the test before a failed
      // search could spoil the position.
      const std::size_t found = row.find(reading, position);
      ASSERT_NE(found, std::string::npos) << reading << " in [" << row << "]";
      position = found + reading.size();
    }
    expect_colours(result.screen, c.value_row, 1, 40, light_cyan, red);
    EXPECT_EQ(result.row(c.value_row + 1), "");
    expect_empty_rows(result, c.value_row + 2, c.prompt_row - 1);
    expect_return_prompt(result, c.prompt_row);
  }
}

// After a result, Enter goes to the main menu; any other key repeats the conversion
// from its heading, or shows the sub-menu it came from.
TEST(MetcalcReturnPrompt, OtherKeysRepeatTheRightDialogue) {
  struct Case {
    std::string keys;
    int row;
    std::string text;
  };
  // The last key of each script answers the return prompt. Wind speed and pressure go back to
  // their sub-menu on row 1, while the others go straight to their heading on row 8.
  const std::vector<Case> cases = {
      {"1212\\r\\r", 1, "      METCALC CONVERSION ROUTINES"},
      {"1212\\rx", 8, "CONVERTING FAHRENHEIT"},
      {"2100\\r ", 8, "CONVERTING CELSIUS"},
      {"3300\\r{up}", 8, "CONVERTING KELVIN"},
      {"490\\r50\\rx", 8, "CONVERTING HEAT INDEX"},
      {"530\\r10\\rx", 8, "CONVERTING WIND CHILL"},
      {"6310\\rx", 1, "       WIND SPEED CONVERSION"},
      {"711013.25\\rx", 1, "      ATMOSPHERIC PRESSURE CONVERSION"},
      {"7229.92\\r\\e", 1, "      ATMOSPHERIC PRESSURE CONVERSION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const RunResult result = run(c.keys);
    EXPECT_EQ(result.exit_code, script_used_up);
    EXPECT_EQ(result.row(c.row), c.text);
  }
  // The heat index asks both entries again.
  const RunResult again = run("490\\r50\\rx");
  EXPECT_EQ(again.row(18), "TEMPERATURE IN FAHRENHEIT =");
  // Row 20 must be empty, as the humidity is asked again only after a new temperature has been
  // accepted.
  EXPECT_EQ(again.row(20), "");
  // A repeated dialogue computes afresh.
  EXPECT_EQ(text_at(run("1212\\rx32\\r").screen, 5, 16, 10), " 0        ");
  // The x leads back to the sub-menu, so 1 picks miles and 60 is the entry. The unit changes from
  // knots along with the number, which shows that neither is kept from the first round.
  EXPECT_EQ(text_at(run("6310\\rx160\\r").screen, 5, 15, 10), " 96.54    ");
}

TEST(MetcalcSubMenus, RowsAndWrongKeys) {
  const RunResult speed = run("6");
  EXPECT_EQ(speed.row(1), "       WIND SPEED CONVERSION");
  expect_colours(speed.screen, 1, 8, 21, bright_white, blue);
  EXPECT_EQ(speed.row(3), "    SELECT  CONVERSION FROM MENU");
  expect_colours(speed.screen, 3, 4, 29, light_cyan, black);
  EXPECT_EQ(speed.row(5), "1  MILES  PER HOUR");
  EXPECT_EQ(speed.row(7), "2  KILOMETERS  PER HOUR");
  EXPECT_EQ(speed.row(9), "3  KNOTS");
  for (int row : {5, 7, 9}) expect_colours(speed.screen, row, 1, 8, yellow, black);
  EXPECT_EQ(speed.row(22), std::string(17, ' ') + "SELECT");
  // The box again has a blank on both sides of SELECT but sits one column further right than in
  // the main menu, so the cursor waits in column 26.
  expect_colours(speed.screen, 22, 17, 8, light_red, black);
  EXPECT_EQ(speed.screen.cursor_column(), 26);

  const RunResult pressure = run("7");
  EXPECT_EQ(pressure.row(1), "      ATMOSPHERIC PRESSURE CONVERSION");
  expect_colours(pressure.screen, 1, 7, 31, bright_white, blue);
  EXPECT_EQ(pressure.row(3), "        SELECT  CONVERSION FROM MENU");
  EXPECT_EQ(pressure.row(5), "1  MILLIBARS TO INCHES MERCURY");
  EXPECT_EQ(pressure.row(7), "2  INCHES MERCURY TO MILLIBARS");
  EXPECT_EQ(pressure.row(18), "          SELECT");
  expect_colours(pressure.screen, 18, 10, 9, light_red, black);

  // A wrong key beeps once and changes nothing on the screen.
  for (const auto& [keys, then] :
       {std::pair{"6", "x"}, std::pair{"6", "0"}, std::pair{"7", "3"}, std::pair{"7", "{up}"}}) {
    const RunResult before = run(keys);
    // Both members of a pair are plain character pointers, which cannot be added, so one becomes a
    // std::string first.
    const RunResult wrong = run(std::string(keys) + then);
    EXPECT_EQ(wrong.tones.size(), 1U) << keys << then;
    // Compares the last snapshot with that of a run without the wrong key. One tone and an
    // unchanged screen set the sub-menus apart from the main menu, which beeps twice and shows the
    // alert.
    EXPECT_EQ(wrong.snapshots.back(), before.snapshots.back()) << keys << then;
  }
  EXPECT_EQ(run("6x3").row(8), "CONVERTING KNOTS");
  // The 3 is refused because the pressure sub-menu ends at 2, and the following 2 is then taken as
  // the choice.
  EXPECT_EQ(run("732").row(8), "CONVERTING INCHES MERCURY TO MILLIBARS");
}

}  // namespace
}  // namespace metcalc
