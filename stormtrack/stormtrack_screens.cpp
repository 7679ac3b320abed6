// The stormtrack dialogue.
//
// The menu is drawn afresh every time it is shown, with the pointer on the first item;
// the arrow keys move the pointer round the seven items and Enter runs the one under it.
// Reading, saving and the information screen stay on the text screen; adding fixes,
// plotting and starting again switch to the chart and come back to the text screen
// before the menu returns. What a file operation has to report (a save that failed, a
// file that gave no track) stands on the menu below the items until the next item runs.
//
// Fixes are typed on the chart's bottom rows with a small line editor that takes only
// the characters "." to ":" (the point, "/", the digits and ":"), and each value is
// checked against the chart's range, a beep and the same question again when it is out.
// A value of 0, Enter alone included, leaves the entry.
#include "stormtrack/stormtrack_screens.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/colours.h"
#include "console/number_text.h"
#include "stormtrack/storm_chart.h"
#include "stormtrack/track_file.h"
#include "stormtrack/track_store.h"

namespace stormtrack {

namespace {

using console::Console;
using console::Key;

constexpr int screen_columns = 40;

using namespace console::colours;

constexpr std::string_view title = "STORM TRACKER";
constexpr std::string_view title_rule = "----- -------";
constexpr int title_row = 4;
constexpr int title_column = 10;

struct PlacedText {
  int row;
  int column;
  std::string_view text;
};
constexpr PlacedText credits[] = {
    {2, 7, "A SEPTET COLLECTION PROGRAM"},
    {6, 3, "Follow a tropical storm fix by fix on"},
    {7, 4, "a chart of the Gulf and Caribbean"},
};
constexpr PlacedText credits_badge = {8, 13, " STORM SEASON "};

constexpr std::string_view menu_items[] = {
    "About the program",
    "Read Coordinates from disk",
    "Add Coordinates",
    "Save Coordinates to Disk",
    "Plot Coordinates on map",
    "Start with new coordinates",
    "Exit",
};
constexpr int item_count = 7;
constexpr int item_column = 9;
constexpr std::string_view pointer = "======>";
constexpr std::string_view pointer_blanks = "       ";
constexpr int help_row = 24;
constexpr std::string_view help_line = " Arrows move pointer.  ENTER selects.";
// A notice stands on the rows around the help line.
constexpr int notice_rows[] = {23, 25};

enum Item { about = 1, read_file, add_fixes, save_file, plot, start_again, exit_program };

int item_row(int item) { return 2 * item + 8; }

// The information screen: three paragraphs from row 4, separated by empty rows.
constexpr std::string_view about_paragraphs[][6] = {
    {"For many residents along the Gulf Coast", "the storm season means following each",
     "storm on a hurricane tracking chart."},
    {"This program tracks a storm from the", "coordinates announced at regular",
     "intervals on radio and TV, plots them", "on the screen and saves them to disk."},
    {"Enter each fix as it is announced: its", "latitude north (10 to 35) and its",
     "longitude west (60 to 105). Read the", "track back from disk to go on with it",
     "later, and plot it to see where the", "storm has been. A track holds 41 fixes."},
};
constexpr int about_paragraph_lines[] = {3, 4, 6};

constexpr std::string_view clearing_text =
    "                                        CLEARING...";  // forty blanks and the word
static_assert(clearing_text.size() == 51);
constexpr int clearing_row = 20;
constexpr std::size_t clearing_width = 39;

constexpr int entry_row = 21;
constexpr int prompt_row = 23;
constexpr std::string_view latitude_prompt = "NORTH LATITUDE  (10-35) ";
constexpr std::string_view longitude_prompt = "WEST LONGITUDE (60-105) ";
constexpr float lowest_latitude = 10, highest_latitude = 35;
constexpr float lowest_longitude = 60, highest_longitude = 105;

class Dialogue {
 public:
  explicit Dialogue(Console& console) : console_(console) {}

  // Shows the menu and runs items until Exit chains away.
  [[noreturn]] void menu_loop();

 private:
  void show_menu();
  void run_item(int item);
  void header();
  void about_screen();
  void clearing_animation();
  void entry_loop();
  // Asks with the prompt at the prompt row until the value is 0 or in range.
  float ask(std::string_view prompt, float lowest, float highest);
  std::string edit_line();
  void print_at(int row, int column, std::string_view text);

  Console& console_;
  Track track_;
  StormChart chart_;
  Notice notice_;
  // The last column of the prompt row that an entry has written since the chart was
  // drawn.
  int typed_up_to_ = 0;
};

void Dialogue::print_at(int row, int column, std::string_view text) {
  console_.locate(row, column);
  console_.print(text);
}

void Dialogue::show_menu() {
  console_.colour(light_grey, black);
  console_.locate(1, 1);
  console_.clear();
  for (const PlacedText& line : credits) print_at(line.row, line.column, line.text);
  print_at(title_row, title_column, title);
  print_at(title_row + 1, title_column, title_rule);
  console_.colour(black, light_grey);
  print_at(credits_badge.row, credits_badge.column, credits_badge.text);
  console_.colour(light_grey, black);
  for (int item = 1; item <= item_count; ++item) {
    print_at(item_row(item), item_column, menu_items[item - 1]);
  }
  console_.colour(black, light_grey);
  print_at(help_row, 1, help_line);
  if (!notice_.empty()) {
    console_.colour(yellow, black);
    for (std::size_t line = 0; line < notice_.size() && line < std::size(notice_rows); ++line) {
      print_at(notice_rows[line], 1, notice_[line]);
    }
    notice_.clear();
  }
  console_.colour(light_grey, black);
}

void Dialogue::menu_loop() {
  for (;;) {
    show_menu();
    int choice = about;
    print_at(item_row(choice), 1, pointer);
    for (;;) {
      const Key key = console_.read_key();
      print_at(item_row(choice), 1, pointer_blanks);
      if (key.extended()) {
        if (key.scan_code == console::keys::scan_down || key.scan_code == console::keys::scan_right) {
          choice = choice == item_count ? 1 : choice + 1;
        } else if (key.scan_code == console::keys::scan_up || key.scan_code == console::keys::scan_left) {
          choice = choice == 1 ? item_count : choice - 1;
        }
      } else if (key.character == console::keys::enter) {
        console_.print_line();
        run_item(choice);
        break;
      }
      print_at(item_row(choice), 1, pointer);
    }
  }
}

void Dialogue::run_item(int item) {
  switch (item) {
    case about: about_screen(); break;
    case read_file: notice_ = load_track(console_, track_); break;
    case add_fixes: entry_loop(); break;
    case save_file: notice_ = save_track(console_, track_); break;
    case plot: chart_.plot_track(console_, track_, PlotChoice::plot); break;
    case start_again:
      clearing_animation();
      track_.clear();
      chart_.draw_map(console_);
      chart_.press_a_key_and_leave(console_);
      break;
    case exit_program: console_.print_line(); console_.chain("RETURN");
    default: break;
  }
}

// The title in black on light grey on row 1; the second tab, past its column, carries
// the bar on to row 2.
void Dialogue::header() {
  console_.screen(0);
  console_.locate(1, 1);
  console_.colour(black, light_grey);
  console_.tab(11);
  console_.print(title);
  console_.tab(12);
  console_.colour(light_grey, black);
}

void Dialogue::about_screen() {
  console_.clear();
  header();
  console_.print_line();
  console_.print_line();
  bool first = true;
  for (std::size_t paragraph = 0; paragraph < std::size(about_paragraphs); ++paragraph) {
    if (!first) console_.print_line();
    first = false;
    for (int line = 0; line < about_paragraph_lines[paragraph]; ++line) {
      console_.print_line(about_paragraphs[paragraph][line]);
    }
  }
  print_at(24, 12, "PRESS A KEY");
  console_.read_key();
  header();
}

// "CLEARING..." comes in at the left edge of its row tail first, slides right a column a
// step and leaves the row at its end.
void Dialogue::clearing_animation() {
  for (std::size_t start = clearing_text.size(); start >= 1; --start) {
    console_.locate(clearing_row);
    console_.print_line(clearing_text.substr(start - 1, clearing_width));
    console_.pause_counts(clearing_step_counts);
  }
}

void Dialogue::entry_loop() {
  for (;;) {
    console_.locate(1, 1);
    chart_.draw_map(console_);
    chart_.plot_track(console_, track_, PlotChoice::add_fixes);
    typed_up_to_ = 0;
    console_.locate(entry_row, 1);
    if (track_.empty()) console_.print_line("NOTHING TO PLOT");
    console_.print_line("Add Coordinates.");
    if (!track_.empty()) {
      const Fix last = track_.last_fix();
      console_.print("   LAST = (");
      console_.print_number(last.latitude);
      console_.print("N,");
      console_.print_number(last.longitude);
      console_.print_line("W)");
    }
    if (track_.full()) {
      print_at(prompt_row, 1, "Track full: 41 fixes.  Press a key.");
      console_.read_key();
      console_.screen(0);
      console_.clear();
      return;
    }
    const float latitude = ask(latitude_prompt, lowest_latitude, highest_latitude);
    if (latitude == 0) break;
    const float longitude = ask(longitude_prompt, lowest_longitude, highest_longitude);
    if (longitude == 0) break;
    track_.append_fix(latitude, longitude);
  }
  console_.screen(0);
  console_.clear();
}

float Dialogue::ask(std::string_view prompt, float lowest, float highest) {
  for (;;) {
    print_at(prompt_row, 1, prompt);
    // Blank what an earlier entry left after the prompt, so none of its digits stay; the
    // chart beyond it is kept.
    const int column = console_.cursor_column();
    if (typed_up_to_ >= column) {
      console_.blanks(typed_up_to_ - column + 1);
      console_.locate(prompt_row, column);
    }
    const float value = typed_value(edit_line());
    if (value == 0 || (value >= lowest && value <= highest)) return value;
    console_.print("\a");
  }
}

// Shows the text and a "_" at the noted place after every change; Enter ends it. The
// text may grow without limit, but it is shown on its own row only: once it has no
// more room there, its last characters are shown with the "_" in the last column, so
// a long text never runs on to the rows below and scrolls the chart away.
std::string Dialogue::edit_line() {
  std::string text;
  const int row = console_.cursor_row();
  const int column = console_.cursor_column();
  const auto room = static_cast<std::size_t>(screen_columns - column + 1);
  for (;;) {
    // Only the characters that fit are copied, so each key costs the same however long
    // the text has grown.
    std::string shown;
    if (text.size() + 1 > room) {
      shown.assign(text, text.size() + 1 - room);
      shown += '_';
    } else {
      shown = text + "_   ";
      if (shown.size() > room) shown.resize(room);
    }
    console_.locate(row, column);
    console_.print(shown);
    typed_up_to_ = std::max(typed_up_to_, column + static_cast<int>(shown.size()) - 1);
    for (;;) {
      const Key key = console_.read_key();
      if (key.extended()) continue;
      if (key.character == console::keys::enter) return text;
      if (key.character == console::keys::backspace && !text.empty()) {
        text.pop_back();
        break;
      }
      if (key.character >= '.' && key.character <= ':') {
        text.push_back(static_cast<char>(key.character));
        break;
      }
    }
  }
}

}  // namespace

float typed_value(const std::string& text) { return console::to_single_precision(console::text_to_number(text)); }

void run(Console& console) {
  Dialogue dialogue(console);
  console.screen(0);
  console.key_line(false);
  console.width(screen_columns);
  console.locate(1, 1);
  dialogue.menu_loop();
}

}  // namespace stormtrack
