// The keypad dialogue. The screens print through the console's print rules, so where
// a text fills a 40-column row (the offer question, the page prompt) the cursor waits at
// the row's end and the next output starts the following row, as on the classic screen.
//
// The combination listing shows one combination at a time at its place on the page; a
// full page (and the end of the enumeration) brings the page prompt on row 25. Escape
// at a full page ends the listing; any other key opens the next page.
#include "keypad/keypad_screens.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keypad/keypad_model.h"

namespace keypad {

namespace {

using console::Console;

constexpr std::string_view header_rule = "---------------------------------------";  // 39
constexpr std::string_view header_title = "             KEYPAD";
constexpr std::string_view header_credits = "A SEPTET COLLECTION PROGRAM";
constexpr int header_credits_column = 8;

constexpr std::string_view box_edge = "***************";
constexpr std::string_view box_side = "*             *";
constexpr int box_column = 13;
constexpr int box_top_row = 3;
constexpr int box_bottom_row = 7;
constexpr std::string_view title = "KEYPAD";
constexpr int title_row = 5;
constexpr int title_column = 17;
constexpr int start_prompt_row = 23;
constexpr int start_prompt_column = 10;

struct CreditsLine {
  int row;
  int colour;
  std::string_view text;
};

// Rows 9 to 20 of the title screen, centred.
constexpr CreditsLine title_credits[] = {
    {9, credits_colour, "TELEPHONE LETTERS"},          {11, credits_second_colour, "DIGITS TO LETTERS,"},
    {12, credits_second_colour, "LETTERS TO DIGITS,"}, {13, credits_second_colour, "AND EVERY COMBINATION"},
    {14, credits_second_colour, "A NUMBER CAN SPELL"}, {18, credits_colour, "ONE OF THE SEVEN PROGRAMS"},
    {20, credits_colour, "OF THE SEPTET COLLECTION"},
};

constexpr int digit_letters_column = 26;
constexpr int letter_column = 21;
constexpr int page_prompt_row = 25;
constexpr std::string_view page_prompt = "hit <ESC> to return or a key to continue";

class Dialogue {
 public:
  Dialogue(Console& console, ColourSet colours) : console_(console), colours_(colours) {}

  void title_screen();
  // One number, from the header to the end question; false when the user is done.
  bool number_round();

 private:
  // The two loops run back to back: one pause.
  void pause() { console_.pause_counts(pause_first_counts + pause_second_counts); }
  void draw_header();
  std::string read_number();
  void show_translation(const Translation& translation);
  void offer_combinations(const std::string& numeric_form);
  void list_combinations(const std::string& numeric_form);
  void open_page(const PageGeometry& geometry);
  // Shows combination `number`; returns the page prompt's key when the page is full.
  std::uint8_t show_combination(std::int64_t number, const std::string& combination, const PageGeometry& geometry);
  std::uint8_t run_page_prompt();
  char read_yes_no();

  Console& console_;
  ColourSet colours_;
};

void Dialogue::title_screen() {
  console_.locate(box_top_row, box_column);
  console_.print(box_edge);
  for (int row = box_top_row + 1; row < box_bottom_row; ++row) {
    console_.locate(row, box_column);
    console_.print(box_side);
  }
  console_.locate(box_bottom_row, box_column);
  console_.print(box_edge);

  for (const CreditsLine& line : title_credits) {
    console_.colour(line.colour);
    console_.locate(line.row, (40 - static_cast<int>(line.text.size())) / 2 + 1);
    console_.print(line.text);
  }

  console_.colour(digit_label_colour);
  console_.locate(title_row, title_column);
  for (char letter : title) {
    console_.print(std::string(1, letter));
    pause();
  }

  console_.colour(colours_.text);
  console_.locate(start_prompt_row, start_prompt_column);
  console_.print("PRESS A KEY TO START");
  console_.read_key();
  console_.print_line();
}

void Dialogue::draw_header() {
  console_.clear();
  console_.colour(colours_.highlight);
  console_.print_line(header_rule);
  console_.print_line(header_title);
  console_.locate(std::nullopt, header_credits_column);
  console_.print_line(header_credits);
  console_.print_line(header_rule);
  console_.print_line();
  console_.print_line();
  console_.colour(colours_.text);
}

// Asks until the text has at most 11 digits and letters; the prompt is repeated below.
std::string Dialogue::read_number() {
  for (;;) {
    std::string typed = console_.input_line("TEL # : ");
    if (!is_too_long(typed)) return typed;
    console_.print_line("THAT'S TOO LONG.  PLEASE TRY ANOTHER.");
    console_.print_line();
  }
}

bool Dialogue::number_round() {
  draw_header();
  console_.print_line("ENTER NUMBERS AND/OR LETTERS.");
  console_.print_line();
  const std::string typed = read_number();
  console_.print_line();
  if (!typed.empty()) {
    const Translation translation = translate(typed);
    show_translation(translation);
    if (offers_combinations(typed)) offer_combinations(translation.numeric_form);
  }

  console_.colour(colours_.text);
  console_.print("TRANSLATE ANOTHER? (Y/N): ");
  const char answer = read_yes_no();
  console_.print_line(std::string(1, answer));
  if (answer == 'N' || answer == 'n') return false;
  console_.print_line();
  console_.print_line();
  return true;
}

void Dialogue::show_translation(const Translation& translation) {
  const KeypadTable& table = keypad_table();
  for (const TranslationLine& line : translation.lines) {
    if (line.kind == LineKind::digit) {
      const KeypadEntry& entry = table[static_cast<std::size_t>(line.key_digit)];
      console_.colour(digit_label_colour);
      console_.print("POSSIBLE LETTERS: ");
      console_.locate(std::nullopt, digit_letters_column);
      console_.colour(digit_letters_colour);
      console_.print(entry.digit + " ");
      pause();
      for (const std::string& letter : entry.letters) console_.print(letter + " ");
      console_.print_line();
    } else {
      console_.colour(colours_.highlight);
      console_.print("NUMERIC TO ALPHA: ");
      console_.locate(std::nullopt, letter_column);
      console_.colour(letter_colour);
      console_.print(std::string(1, line.character));
      pause();
      console_.print(" -> " + table[static_cast<std::size_t>(line.key_digit)].digit);
      console_.print_line();
    }
  }
  console_.print_line();
  console_.colour(letter_colour);
  console_.print("NUMERIC: ");
  console_.colour(colours_.highlight);
  console_.print_line(translation.numeric_form);
  console_.print_line();
  console_.colour(colours_.text);
}

void Dialogue::offer_combinations(const std::string& numeric_form) {
  console_.print("SEE ALL COMBINATIONS OF LETTERS? (Y/N): ");
  const char answer = read_yes_no();
  if (answer == 'Y' || answer == 'y') {
    console_.print_line(std::string(1, answer));
    list_combinations(numeric_form);
  }
  console_.print_line();
}

void Dialogue::list_combinations(const std::string& numeric_form) {
  if (!can_list(numeric_form)) return;
  const int length = static_cast<int>(numeric_form.size());
  const PageGeometry geometry = page_geometry(length);
  open_page(geometry);

  CombinationOdometer odometer(numeric_form);
  std::int64_t number = 1;
  show_combination(number, odometer.combination(), geometry);
  bool escaped = false;
  while (!escaped && odometer.advance()) {
    escaped = show_combination(++number, odometer.combination(), geometry) == console::keys::escape;
  }
  if (!escaped) run_page_prompt();  // the enumeration is complete: any key ends it

  console_.width(40);
  draw_header();
}

void Dialogue::open_page(const PageGeometry& geometry) {
  console_.width(geometry.width_columns);
  console_.clear();
  console_.print_line(listing_heading);
}

std::uint8_t Dialogue::show_combination(std::int64_t number, const std::string& combination,
                                        const PageGeometry& geometry) {
  const PagePosition position = combination_position(number, static_cast<int>(combination.size()), geometry);
  console_.locate(position.row, position.column);
  console_.print(combination);
  if (!position.fills_page) return 0;
  const std::uint8_t key = run_page_prompt();
  if (key != console::keys::escape) open_page(geometry);
  return key;
}

std::uint8_t Dialogue::run_page_prompt() {
  console_.locate(page_prompt_row, 1);
  console_.print(page_prompt);
  return console_.read_key().character;
}

// Waits for Y, y, N or n; every other key is ignored.
char Dialogue::read_yes_no() {
  for (;;) {
    const console::Key key = console_.read_key();
    switch (key.character) {
      case 'Y':
      case 'y':
      case 'N':
      case 'n': return static_cast<char>(key.character);
      default: break;
    }
  }
}

}  // namespace

void run(Console& console) {
  const int display_kind = console.display_kind();
  console.key_line(false);
  const ColourSet colours = colour_set_for(display_kind);
  console.width(40);
  console.colour(colours.text, colours.background, colours.background);
  console.clear();

  Dialogue dialogue(console, colours);
  dialogue.title_screen();
  while (dialogue.number_round()) {
  }
  console.chain("RETURN");
}

}  // namespace keypad
