#include "launcher/menu.h"

#include <string>

#include "launcher/collection.h"

namespace launcher {

namespace {

constexpr int title_colour = 14;
constexpr int text_colour = 15;
constexpr int menu_background = 1;
constexpr int chosen_colour = 0;
constexpr int chosen_background = 7;
constexpr int first_row = 7;

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

void draw_entry(console::Console& console, const console::Program& program, int index, bool chosen) {
  console.locate(first_row + index * 2, 6);
  if (chosen) {
    console.colour(chosen_colour, chosen_background);
  } else {
    console.colour(text_colour, menu_background);
  }
  console.print(padded(" " + std::to_string(index + 1) + "  " + padded(program.name, 10) + program.title, 30));
  console.colour(text_colour, menu_background);
}

void draw_menu(console::Console& console, std::span<const console::Program> programs, int chosen) {
  console.width(40);
  console.colour(text_colour, menu_background, menu_background);
  console.clear();
  console.locate(2, 1, false);
  console.colour(title_colour, menu_background);
  console.print("                SEPTET");
  console.locate(4, 1);
  console.colour(text_colour, menu_background);
  console.print("   A collection of console programs");
  for (int i = 0; i < static_cast<int>(programs.size()); ++i) draw_entry(console, programs[static_cast<std::size_t>(i)], i, i == chosen);
  console.locate(23, 1);
  console.print("  Up/Down and Enter, or the number;");
  console.locate(24, 1);
  console.print("  Esc leaves.");
}

}  // namespace

void run_menu(console::Console& console, std::span<const console::Program> programs) {
  console.key_line(false);
  int chosen = 0;
  const int count = static_cast<int>(programs.size());
  draw_menu(console, programs, chosen);
  for (;;) {
    const console::Key key = console.read_key();
    int next = chosen;
    if (key.extended()) {
      if (key.scan_code == console::keys::scan_up) next = (chosen + count - 1) % count;
      if (key.scan_code == console::keys::scan_down) next = (chosen + 1) % count;
      if (key.scan_code == console::keys::scan_home) next = 0;
      if (key.scan_code == console::keys::scan_end) next = count - 1;
    } else if (key.character == console::keys::escape) {
      console.colour(7, 0, 0);
      console.clear();
      return;
    } else if (key.character == console::keys::enter) {
      console.chain(programs[static_cast<std::size_t>(chosen)].name);
    } else if (key.character >= '1' && key.character < '1' + count) {
      console.chain(programs[static_cast<std::size_t>(key.character - '1')].name);
    }
    if (next != chosen) {
      draw_entry(console, programs[static_cast<std::size_t>(chosen)], chosen, false);
      draw_entry(console, programs[static_cast<std::size_t>(next)], next, true);
      chosen = next;
    }
  }
}

const console::Program& menu_program() {
  static const console::Program menu{"septet", "Septet", [](console::Console& console) { run_menu(console, collection()); }};
  return menu;
}

}  // namespace launcher
