#include "sticky/lesson_engine.h"

#include <algorithm>
#include <string>

#include "sticky/collision_diagrams.h"
#include "sticky/lesson_sections.h"

namespace sticky {

namespace {

using console::Console;
using console::graphics::BlockImage;
using console::graphics::LineShape;
using console::graphics::PutAction;

constexpr int screen_height = 200;
constexpr int cell = 8;

// The title: a colour-1 band with the two lines in block letters of colour mode 10
// (letters in the background colour on colour-1 squares), each letter sounding its note.
constexpr blockletters::BlockText title_lines[] = {
    {.text = "STICKY", .x = 68, .y = 10, .step = 22, .mode = 10},
    {.text = "COLLISIONS", .x = 58, .y = 31, .step = 22, .mode = 10},
};
constexpr int title_band_bottom = 50;

constexpr int credits_column = 20;
constexpr std::string_view credits[] = {"A PHYSICS LESSON", "SEPTET PROGRAM 6"};
constexpr int credits_first_row = 9;

struct MenuLine {
  int row;
  std::string_view text;
};
constexpr int menu_column = 4;
constexpr MenuLine menu_lines[] = {
    {12, " YOUR CHOICES ARE:"}, {14, "1. INTRODUCTION"}, {16, "2. PROBLEM SOLVING METHOD"},
    {18, "3. EXAMPLE PROBLEM"}, {20, "4. PROBLEM TWO"},  {22, "5. EXIT"},
};

// Title screen: light blue background; sections: dark grey. Palette 1 (cyan, magenta,
// white) throughout.
constexpr int title_background = 9;
constexpr int section_background = 8;
constexpr int palette = 1;

constexpr std::string_view exit_text = "PROGRAM STOPPED.  LOADING THE MENU.";

}  // namespace

void Lesson::start() {
  // The capitals and the six signs after them: records 5 to 8.
  letters_ = blockletters::load_letter_blocks(console_, 5, 8);
  console_.key_line(false);
  console_.screen(1);
  console_.clear();
  blockletters::capture_blank_letter(console_, letters_);
  flush_keys();
  console_.caps_lock(true);
}

int Lesson::show_menu() {
  console_.clear();
  console_.graphics_colour(title_background, palette);
  // Background music, note length 1/64, tempo 255: the letter notes that follow.
  console_.play("MBL64T255");
  console_.line(0, 0, 319, title_band_bottom, {.colour = 1, .shape = LineShape::filled_box});
  for (const blockletters::BlockText& line : title_lines) blockletters::draw_block_text(console_, letters_, line);
  for (int i = 0; i < 2; ++i) {
    console_.locate(credits_first_row + i, credits_column);
    console_.print(credits[i]);
  }
  short_pause();
  for (const MenuLine& line : menu_lines) {
    console_.locate(line.row, menu_column);
    console_.print(line.text);
  }
  const int choice = read_choice();
  console_.graphics_colour(section_background, palette);
  return choice;
}

int Lesson::read_choice() {
  for (;;) {
    // Always at the same place: a tab back to column 4 would take a new row and scroll
    // the title away a row at every refused key. The old value is cleared after it.
    console_.locate(menu_prompt_row, menu_prompt_column);
    console_.print(menu_prompt);
    const int value_column = console_.cursor_column();
    console_.print("   ");
    console_.locate(menu_prompt_row, value_column);
    flush_keys();
    const console::Key key = console_.read_key();
    const int value = key.character >= '0' && key.character <= '9' ? key.character - '0' : 0;
    console_.print_number(static_cast<float>(value));
    if (value >= 1 && value <= exit_choice) return value;
    console_.beep();
  }
}

void Lesson::page_prompt(PromptVariant variant) {
  if (variant == PromptVariant::line) console_.print_line();
  if (variant != PromptVariant::immediate) short_pause();
  const int row = console_.cursor_row();
  const int column = console_.cursor_column();
  console_.locate(row, page_prompt_column);
  console_.print(page_prompt_text);
  flush_keys();
  const console::Key key = console_.read_key();
  console_.locate(row, page_prompt_column);
  console_.print(std::string(page_prompt_text.size(), ' '));
  console_.locate(row, column);
  if (key.character == console::keys::escape) throw BackToMenu{};
}

void Lesson::print_marked(std::string_view text) {
  for (const char character : text) {
    if (character != '~' && character != '|') {
      console_.print(std::string(1, character));
      continue;
    }
    // The cell just left of the cursor; with the last column just filled, the cursor
    // still stands on that row, after column 40.
    const int column = console_.cursor_past_row_end() ? console_.text_columns() + 1 : console_.cursor_column();
    if (column <= 1) continue;  // no character before it on this row
    const int x = cell * column - 2 * cell;
    const int y = cell * console_.cursor_row() - cell;
    const BlockImage cell_image = console_.get_block(x, y, x + cell - 1, y + cell - 1);
    console_.put_block(x, y, cell_image, PutAction::bitwise_xor);  // clears the cell
    const int shift = character == '~' ? 4 : -4;
    // Only the part that stays on the screen is put: a subscript on row 25 or a
    // superscript on row 1 loses its outer half.
    const int first = std::max(0, -(y + shift));
    const int last = std::min(cell - 1, screen_height - 1 - (y + shift));
    if (first == 0 && last == cell - 1) {
      console_.put_block(x, y + shift, cell_image, PutAction::bitwise_xor);
    } else if (first <= last) {
      BlockImage part(cell, last - first + 1, cell_image.bits_per_pixel());
      for (int row = first; row <= last; ++row) {
        for (int px = 0; px < cell; ++px) part.set_pixel(px, row - first, cell_image.pixel(px, row));
      }
      console_.put_block(x, y + shift + first, part, PutAction::bitwise_xor);
    }
  }
}

void Lesson::clear_below(int row) {
  console_.line(0, static_cast<float>(cell * row - cell), 319, screen_height - 1,
                {.colour = 0, .shape = LineShape::filled_box});
  console_.locate(row, 1);
}

void Lesson::flush_keys() {
  // The queue, and whatever the keyboard still holds.
  console_.flush_keys();
  while (!console_.key_poll().empty()) {
  }
}

void Lesson::short_pause() { console_.pause_counts(short_pause_counts); }

void Lesson::long_pause() {
  console_.pause_counts(long_pause_counts);
  short_pause();
}

void Lesson::stop_program() {
  console_.screen(1);
  console_.clear();
  console_.graphics_colour(title_background, palette);
  console_.locate(5, 3);
  console_.print(exit_text);
  console_.chain("MENU");
}

void run(Console& console) {
  Lesson lesson(console);
  lesson.start();
  Diagrams diagrams(lesson);
  for (;;) {
    const int choice = lesson.show_menu();
    if (choice == exit_choice) lesson.stop_program();
    try {
      run_section(choice, lesson, diagrams);
    } catch (const BackToMenu&) {
      // Escape at a page prompt: the section is over, the menu shows again.
    }
  }
}

}  // namespace sticky
