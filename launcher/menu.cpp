/*
 * Draws the program list on an 80-column screen and moves a highlighted choice through it by key.
 * run_menu takes its colours from scheme_for and its first choice from entry_of, paints everything
 * once through draw_menu, then redraws just the two entries a move affects. window_mark and
 * runs_here both test shows_graphics, so an entry's mark and the refusal to start it agree.
 * Starting a program leaves through the console's chain call, while Escape returns from run_menu.
 */
#include "launcher/menu.h"

#include <string>

#include "console/bios.h"
#include "console/colours.h"
#include "launcher/collection.h"

namespace launcher {

namespace {

constexpr int first_row = 6;
constexpr int notice_row = 21;
constexpr int entry_column = 2;
// From column 2, 78 characters end at column 79, so an entry does not fill the 80-column row.
constexpr int entry_width = 78;
// A description longer than this goes on onto the row below the entry.
constexpr std::size_t name_width = 12;
// 78 - 4 - 12 = 62; the 4 covers the blank, the one-digit number and the two blanks before the
// name.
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
  // Cuts a longer text as well as filling a shorter one, so a long name cannot shift the
  // description.
  text.resize(width, ' ');
  return text;
}

// Where the graphics modes cannot be shown (the terminal), what of a program needs the
// window: nothing, its graphics screens, or the whole program.
std::string window_mark(const console::Console& console, const console::Program& program) {
  if (console.shows_graphics()) return {};
  switch (program.graphics) {
    case console::GraphicsUse::none: return {};
    case console::GraphicsUse::some_screens: return "(its graphics: window only)";
    case console::GraphicsUse::throughout: return "(window only)";
  }
  return {};
}

bool runs_here(const console::Console& console, const console::Program& program) {
  return console.shows_graphics() || program.graphics != console::GraphicsUse::throughout;
}

// One line on the notice row, centred; an empty text clears it.
void show_notice(console::Console& console, const Scheme& scheme, const std::string& text) {
  console.locate(notice_row, 1);
  console.colour(scheme.title, scheme.background);
  // The test keeps the unsigned subtraction from wrapping on a long text; 60 characters get an
  // indent of 10.
  const std::size_t indent = text.size() < 80 ? (80 - text.size()) / 2 : 0;
  console.print(padded(std::string(indent, ' ') + text, 79));
  console.colour(scheme.text, scheme.background);
}

void draw_entry(console::Console& console, const Scheme& scheme, const console::Program& program, int index,
                bool chosen) {
  // Two rows per entry leave room for a continuation: index 0 has rows 6 and 7, index 1 rows 8 and
  // 9. Index 7 would have rows 20 and 21, and 21 is the notice row.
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
    // The search starts at index 62, so a blank exactly there still leaves 62 characters on the
    // first row. Without a blank the text is cut at 62, and the substr below then skips no
    // character.
    std::size_t cut = description.rfind(' ', description_width);
    if (cut == std::string::npos) cut = description_width;
    rest = description.substr(cut + (description[cut] == ' ' ? 1 : 0));
    description.resize(cut);
  }
  // The mark stays whole: after the description when it fits there, else below it.
  if (const std::string mark = window_mark(console, program); !mark.empty()) {
    // The 1 is the blank before the mark: a 13-character mark fits after a description of up to 48
    // characters.
    if (rest.empty() && description.size() + 1 + mark.size() <= description_width) {
      description += " " + mark;
    } else {
      rest += (rest.empty() ? "" : " ") + mark;
    }
  }
  console.print(padded(head + description, entry_width));
  // The split depends on the program and console, not on `chosen`, so a redraw recolours both rows
  // of an entry.
  if (!rest.empty()) {
    console.locate(first_row + index * 2 + 1, entry_column);
    console.print(padded(std::string(head.size(), ' ') + rest, entry_width));
  }
  console.colour(scheme.text, scheme.background);
}

void draw_menu(console::Console& console, const Scheme& scheme, std::span<const console::Program> programs,
               int chosen) {
  // Set on entry because a program that chains back may have left the screen 40 columns wide.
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
  bool notice_shown = false;
  // Starts the program, or says why it cannot start here.
  auto start = [&](int entry) {
    const console::Program& program = programs[static_cast<std::size_t>(entry)];
    // Relies on chain leaving run_menu by console::ChainRequest; if it came back, the notice would
    // appear for a program that can run.
    if (runs_here(console, program)) console.chain(program.name);
    show_notice(console, scheme, program.name + " needs the window for its graphics: start septet without --terminal");
    notice_shown = true;
  };
  for (;;) {
    const console::Key key = console.read_key();
    // Cleared before the key is handled, so a key that asks for a blocked program again puts the
    // notice back.
    if (notice_shown) {
      show_notice(console, scheme, "");
      notice_shown = false;
    }
    int next = chosen;
    if (key.extended()) {
      // Adding count keeps the left side from going negative: with two entries, Up from 0 gives (0
      // + 2 - 1) % 2 = 1. The list must not be empty, since the modulo divides by count.
      if (key.scan_code == console::keys::scan_up) next = (chosen + count - 1) % count;
      if (key.scan_code == console::keys::scan_down) next = (chosen + 1) % count;
      if (key.scan_code == console::keys::scan_home) next = 0;
      if (key.scan_code == console::keys::scan_end) next = count - 1;
    } else if (key.character == console::keys::escape) {
      console.colour(7, 0, 0);
      console.clear();
      return;
    } else if (key.character == console::keys::enter) {
      start(chosen);
    } else if (key.character >= '1' && key.character < '1' + count) {
      start(key.character - '1');
    }
    if (next != chosen) {
      draw_entry(console, scheme, programs[static_cast<std::size_t>(chosen)], chosen, false);
      draw_entry(console, scheme, programs[static_cast<std::size_t>(next)], next, true);
      chosen = next;
    }
  }
}

const console::Program& menu_program() {
  // Static, so the returned reference stays valid; the lambda supplies the collection that the
  // one-argument entry point has no parameter for.
  static const console::Program menu{"septet", "The collection's menu",
                                     [](console::Console& console) { run_menu(console, collection()); }};
  return menu;
}

}  // namespace launcher
