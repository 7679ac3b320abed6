#include "launcher/menu.h"

#include <string>

#include "console/bios.h"
#include "console/colours.h"
#include "launcher/collection.h"

namespace launcher {

namespace {

constexpr int first_row = 6;
constexpr int entry_column = 2;
constexpr int entry_width = 78;
// A description longer than this goes on onto the row below the entry.
constexpr std::size_t name_width = 12;
constexpr std::size_t description_width = entry_width - 4 - name_width;

// The menu's colours: bright on blue on a colour display, grey on black on a
// monochrome one, the chosen entry inverse on both.
struct Scheme {
  int title = console::colours::yellow;
  int text = console::colours::bright_white;
  int background = console::colours::blue;
  int chosen = console::colours::black;
  int chosen_background = console::colours::light_grey;
};

Scheme scheme_for(const console::Console& console) {
  using namespace console::colours;
  if (console.display_kind() == console::bios::display_monochrome) {
    return Scheme{bright_white, light_grey, black, black, light_grey};
  }
  return Scheme{};
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

void draw_entry(console::Console& console, const Scheme& scheme, const console::Program& program, int index,
                bool chosen) {
  console.locate(first_row + index * 2, entry_column);
  if (chosen) {
    console.colour(scheme.chosen, scheme.chosen_background);
  } else {
    console.colour(scheme.text, scheme.background);
  }
  const std::string head = " " + std::to_string(index + 1) + "  " + padded(program.name, name_width);
  std::string description = program.title;
  std::string rest;
  if (description.size() > description_width) {
    std::size_t cut = description.rfind(' ', description_width);
    if (cut == std::string::npos) cut = description_width;
    rest = description.substr(cut + (description[cut] == ' ' ? 1 : 0));
    description.resize(cut);
  }
  console.print(padded(head + description, entry_width));
  if (!rest.empty()) {
    console.locate(first_row + index * 2 + 1, entry_column);
    console.print(padded(std::string(head.size(), ' ') + rest, entry_width));
  }
  console.colour(scheme.text, scheme.background);
}

void draw_menu(console::Console& console, const Scheme& scheme, std::span<const console::Program> programs,
               int chosen) {
  console.width(80);
  console.colour(scheme.text, scheme.background, scheme.background);
  console.clear();
  console.locate(2, 1, false);
  console.colour(scheme.title, scheme.background);
  console.print(std::string(37, ' ') + "SEPTET");
  console.locate(3, 1);
  console.colour(scheme.text, scheme.background);
  console.print(std::string(26, ' ') + "A collection of console programs");
  for (int i = 0; i < static_cast<int>(programs.size()); ++i) {
    draw_entry(console, scheme, programs[static_cast<std::size_t>(i)], i, i == chosen);
  }
  console.locate(23, 1);
  console.print("    Up/Down and Enter, or the program's number, starts a program. Esc leaves.");
}

// The entry of the program the menu comes back from, or the first.
int entry_of(std::span<const console::Program> programs, const std::string& name) {
  for (std::size_t i = 0; i < programs.size(); ++i) {
    if (programs[i].name == name) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

void run_menu(console::Console& console, std::span<const console::Program> programs) {
  console.key_line(false);
  const Scheme scheme = scheme_for(console);
  const int count = static_cast<int>(programs.size());
  int chosen = entry_of(programs, console.chained_from());
  draw_menu(console, scheme, programs, chosen);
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
      draw_entry(console, scheme, programs[static_cast<std::size_t>(chosen)], chosen, false);
      draw_entry(console, scheme, programs[static_cast<std::size_t>(next)], next, true);
      chosen = next;
    }
  }
}

const console::Program& menu_program() {
  static const console::Program menu{"septet", "The collection's menu",
                                     [](console::Console& console) { run_menu(console, collection()); }};
  return menu;
}

}  // namespace launcher
