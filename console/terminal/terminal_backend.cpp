// The terminal back-end, on ncurses: see terminal_backend.h for what it shows and how.
//
// ncurses keeps the terminal's picture (curscr) and the one wanted (stdscr); a refresh
// sends only the differences. On top of that the back-end remembers what it put into
// stdscr for every cell of the console's screen and writes only the cells whose
// character, colours or blink phase changed, so an idle screen costs a comparison of
// 2000 cells at a blink flip and nothing on the line.
//
// The locale decides how ncursesw writes characters: the back-end speaks UTF-8, so it
// takes the environment's locale when that is UTF-8 and C.UTF-8 otherwise.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include "console/terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/local_clock.h"
#include "console/terminal/terminal_guard.h"
#include "console/terminal/terminal_keys.h"
#include "console/terminal/terminal_screen.h"
#include "console/terminal/terminal_type.h"
#include "console/text_screen.h"

namespace console {

std::string needs_window_message() {
  return "needs the window for its graphics: run it without --terminal, or with --headless";
}

namespace {

using terminal::CellGlyphs;
using terminal::ColourDepth;
using terminal::Layout;

constexpr double progress_interval_ms = 1000.0 / 30;  // drawings between waits: 30 a second
constexpr double idle_wait_ms = 1000;                 // a wait with nothing blinking wakes this often
constexpr int tight_poll_count = 100;                 // empty polls in a row before polls sleep
constexpr double tight_poll_gap_ms = 2;               // polls closer than this are a tight loop
constexpr int escape_delay_ms = 100;                  // Escape alone, or the start of a key's sequence

// What a cell of the console's screen was drawn as, to draw it again only when it changes.
struct DrawnCell {
  std::uint8_t character = 0;
  std::uint8_t attribute = 0;
  std::uint8_t next = 0;  // the character to the right: it decides a double-width cell's second half
  bool hidden = false;    // a blinking character in the blink's off phase
  bool valid = false;
  bool operator==(const DrawnCell&) const = default;
};

// A colour pair (0: the terminal's own colours) and attributes.
struct Rendition {
  int pair = 0;
  attr_t attributes = A_NORMAL;
};

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

struct TerminalBackend::Terminal {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::optional<terminal::TerminalGuard> guard;
  SCREEN* screen = nullptr;
  ColourDepth depth = ColourDepth::none;
  std::map<std::pair<int, int>, int> pairs;  // (foreground, background) numbers to their colour pair
  bool pairs_full = false;

  const FrameSource* source = nullptr;
  bool full_redraw = true;
  Layout shown_layout;
  int shown_columns = 0;
  int shown_border = -1;
  std::uint64_t shown_generation = ~std::uint64_t{0};
  bool shown_blink_visible = true;
  bool screen_blinks = false;  // some cell of the shown screen blinks
  std::vector<DrawnCell> drawn;
  bool showing_too_small = false;

  double last_draw_ms = -1e9;
  double last_wait_end_ms = 0;
  double last_poll_end_ms = -1e9;
  int empty_polls = 0;

  Terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      throw TerminalUnavailable("--terminal needs a terminal: standard input and output are not one");
    }
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0')
      throw TerminalUnavailable("--terminal needs TERM, the terminal's type; it is not set");
    std::setlocale(LC_CTYPE, "");
    if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    if (!locale_is_utf8()) throw TerminalUnavailable("--terminal needs a UTF-8 locale (C.UTF-8 is missing)");

    if (const std::optional<std::string> problem = terminal::terminal_type_problem(type, STDOUT_FILENO)) {
      throw TerminalUnavailable(std::string("--terminal cannot use the terminal type ") + type + ": " + *problem);
    }

    guard.emplace(STDOUT_FILENO);
    std::fflush(stdout);
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
      guard.reset();
      throw TerminalUnavailable(std::string("--terminal cannot use the terminal type ") + type);
    }
    guard->arm(leave_sequence());
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(escape_delay_ms);
    cbreak();  // Ctrl+C, Ctrl+\ and Ctrl+Z keep their signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, FALSE);
    curs_set(0);
    if (has_colors()) {
      start_color();
      depth = terminal::colour_depth(COLORS, tigetflag("RGB") > 0);
    }
    full_redraw = true;
  }

  ~Terminal() {
    if (screen == nullptr) return;
    endwin();
    delscreen(screen);
    guard->release();
  }

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The bytes that take the terminal out of the screen's mode, for a signal handler:
  // plain attributes and colours, the cursor shown, the keypad's normal mode and the
  // terminal's own screen back (or the cursor on the last line, without one).
  static std::string leave_sequence() {
    std::string leave = capability("sgr0") + capability("op") + capability("cnorm") + capability("rmkx");
    const std::string alternate_off = capability("rmcup");
    if (!alternate_off.empty()) {
      leave += alternate_off;
    } else if (const char* last_line = tiparm(tigetstr("cup"), LINES - 1, 0)) {
      leave += last_line;
      leave += "\r\n";
    }
    return leave;
  }

  double now_ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  // --- Colours -----------------------------------------------------------------------

  // The colour pair and attributes of a cell's attribute byte.
  Rendition rendition_of(std::uint8_t attribute) {
    const terminal::TerminalColours colours = terminal::colours_for(attribute & 15, (attribute >> 4) & 7, depth);
    Rendition rendition;
    if (colours.bold) rendition.attributes |= A_BOLD;
    if (colours.reverse) rendition.attributes |= A_REVERSE;
    if (depth != ColourDepth::none) rendition.pair = pair_of(colours.foreground, colours.background);
    return rendition;
  }

  // The window's background (what werase fills with) and its drawing attributes.
  void set_background(Rendition rendition) {
    wchar_t space[2] = {L' ', L'\0'};
    cchar_t blank{};
    setcchar(&blank, space, rendition.attributes, 0, &rendition.pair);
    wbkgrndset(stdscr, &blank);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
  }

  int pair_of(int foreground, int background) {
    const auto key = std::pair{foreground, background};
    if (const auto found = pairs.find(key); found != pairs.end()) return found->second;
    const int number = static_cast<int>(pairs.size()) + 1;
    if (pairs_full || number >= COLOR_PAIRS || init_extended_pair(number, foreground, background) == ERR) {
      // More pairs than the terminal has: one with the same background keeps the layout
      // readable (pair 0, the terminal's own colours, when none has it).
      pairs_full = true;
      for (const auto& [colours, pair] : pairs) {
        if (colours.second == background) return pair;
      }
      return 0;
    }
    pairs.emplace(key, number);
    return number;
  }

  void put(int line, int column, char32_t glyph, Rendition rendition) {
    if (line < 0 || column < 0 || line >= LINES || column >= COLS) return;
    wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    cchar_t cell{};
    setcchar(&cell, text, rendition.attributes, 0, &rendition.pair);
    mvwadd_wch(stdscr, line, column, &cell);
  }

  // --- The picture ---------------------------------------------------------------------

  const TextScreen* cells() const { return source != nullptr ? source->text_cells() : nullptr; }

  // The screen's columns: those of the console's text screen, 80 before there is one.
  int screen_columns() const {
    const TextScreen* text = cells();
    return text != nullptr ? text->columns() : 80;
  }

  bool fits() const { return terminal::layout_for(screen_columns(), COLS, LINES).fits; }

  void show_too_small() {
    set_background(Rendition{});
    werase(stdscr);
    const std::vector<std::string> lines = terminal::too_small_message(screen_columns(), COLS, LINES);
    const int first = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int line = first + static_cast<int>(i);
      if (line >= LINES) break;
      const std::string& text = lines[i];
      const int column = std::max(0, (COLS - static_cast<int>(text.size())) / 2);
      mvwaddnstr(stdscr, line, column, text.c_str(), std::max(0, COLS - column));
    }
    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
    showing_too_small = true;
    full_redraw = true;
  }

  // Draws what changed since the last time; `force`: even when nothing seems to.
  void redraw(bool force = false) {
    const TextScreen* text = cells();
    if (text == nullptr) return;
    const Layout layout = terminal::layout_for(text->columns(), COLS, LINES);
    if (!layout.fits) {
      if (!showing_too_small || force) show_too_small();
      return;
    }
    const double now = now_ms();
    const bool blink_visible = terminal::blink_visible_at(now);
    const std::uint64_t generation = source->generation();
    const bool relayout = full_redraw || showing_too_small || layout != shown_layout ||
                          text->columns() != shown_columns || text->border() != shown_border;
    if (!relayout && !force && generation == shown_generation &&
        (!screen_blinks || blink_visible == shown_blink_visible)) {
      return;
    }
    last_draw_ms = now;
    const int columns = text->columns();
    if (relayout) {
      // The terminal around the screen takes the border colour; then the background is
      // plain again, so that ncurses adds nothing of it to the cells drawn.
      const Rendition border = rendition_of(static_cast<std::uint8_t>((text->border() & 7) << 4));
      set_background(border);
      werase(stdscr);
      set_background(Rendition{});
      drawn.assign(static_cast<std::size_t>(TextScreen::rows * columns), DrawnCell{});
      shown_layout = layout;
      shown_columns = columns;
      shown_border = text->border();
      showing_too_small = false;
      full_redraw = false;
    }
    bool blinks = false;
    for (int row = 1; row <= TextScreen::rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        const Cell& cell = text->cell(row, column);
        const bool blinking = (cell.attribute & 0x80) != 0;
        blinks = blinks || blinking;
        DrawnCell wanted{cell.character, cell.attribute, 0, blinking && !blink_visible, true};
        if (layout.cell_width == 2 && column < columns) wanted.next = text->cell(row, column + 1).character;
        DrawnCell& shown = drawn[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
        if (shown == wanted) continue;
        shown = wanted;
        draw_cell(layout, row, column, wanted);
      }
    }
    screen_blinks = blinks;
    shown_generation = generation;
    shown_blink_visible = blink_visible;
    place_cursor(*text, layout);
    wnoutrefresh(stdscr);
    doupdate();
  }

  void draw_cell(const Layout& layout, int row, int column, const DrawnCell& cell) {
    const Rendition rendition = rendition_of(cell.attribute);
    const int line = layout.top + row - 1;
    const int first = layout.left + (column - 1) * layout.cell_width;
    if (layout.cell_width == 2) {
      const CellGlyphs glyphs = cell.hidden ? CellGlyphs{} : terminal::double_width_glyphs(cell.character, cell.next);
      put(line, first, glyphs.first, rendition);
      put(line, first + 1, glyphs.second, rendition);
    } else {
      put(line, first, cell.hidden ? U' ' : cp437_to_unicode(cell.character), rendition);
    }
  }

  void place_cursor(const TextScreen& text, const Layout& layout) {
    if (!text.cursor_shown()) {
      curs_set(0);
      return;
    }
    const int line = layout.top + text.cursor_row() - 1;
    const int column = layout.left + (text.cursor_column() - 1) * layout.cell_width;
    wmove(stdscr, line, column);
    curs_set(1);
  }

  // --- Keys ------------------------------------------------------------------------------

  // Reads the keys that arrive within `timeout_ms` (0: only those already there) into
  // `keys`, and handles a resize; true when a key arrived.
  bool read_input(int timeout_ms, KeyQueue* keys) {
    bool arrived = false;
    wtimeout(stdscr, std::max(0, timeout_ms));
    for (;;) {
      wint_t code = 0;
      const int status = wget_wch(stdscr, &code);
      if (status == ERR) break;
      wtimeout(stdscr, 0);  // the rest of what has arrived, without waiting
      if (status == KEY_CODE_YES && code == KEY_RESIZE) {
        full_redraw = true;
        continue;
      }
      const std::optional<Key> key =
          terminal::key_of(terminal::TerminalInput{status == KEY_CODE_YES, static_cast<std::uint32_t>(code)});
      if (!key || keys == nullptr) continue;
      (void)keys->push(*key);  // a full queue loses the key, as the BIOS buffer did
      arrived = true;
    }
    return arrived;
  }

  // How long a wait may sleep before the picture needs a look again.
  int sleep_limit_ms(double limit_ms) const {
    double sleep = std::min(limit_ms, idle_wait_ms);
    if (screen_blinks) sleep = std::min(sleep, terminal::next_blink_flip_ms(now_ms()) - now_ms());
    return std::max(1, static_cast<int>(std::ceil(sleep)));
  }

  // A terminal smaller than the screen holds the run here until it is made larger: the
  // message stays up, keys are dropped.
  void hold_while_too_small() {
    while (cells() != nullptr && !fits()) {
      redraw();
      read_input(static_cast<int>(idle_wait_ms), nullptr);
      if (full_redraw) showing_too_small = false;  // resized: the message may need new numbers
    }
  }

  void end_wait() { last_wait_end_ms = now_ms(); }
};

TerminalBackend::TerminalBackend() : terminal_(std::make_unique<Terminal>()) {}

TerminalBackend::~TerminalBackend() = default;

void TerminalBackend::attach(const FrameSource* source) {
  terminal_->source = source;
  terminal_->full_redraw = true;
}

double TerminalBackend::now_ms() { return terminal_->now_ms(); }

double TerminalBackend::time_of_day_seconds() { return local_seconds_since_midnight(); }

void TerminalBackend::wait_for_key(KeyQueue& keys) {
  Terminal& terminal = *terminal_;
  terminal.empty_polls = 0;
  for (;;) {
    terminal.hold_while_too_small();
    terminal.redraw();
    if (!keys.empty()) break;
    terminal.read_input(terminal.sleep_limit_ms(idle_wait_ms), &keys);
  }
  terminal.end_wait();
}

void TerminalBackend::poll_keys(KeyQueue& keys) {
  Terminal& terminal = *terminal_;
  terminal.hold_while_too_small();
  const double now = terminal.now_ms();
  if (now - terminal.last_draw_ms >= progress_interval_ms) terminal.redraw();
  const bool arrived = terminal.read_input(0, &keys);
  // Only polls that follow each other closely (measured from the end of the last one)
  // make a tight loop; a program that works between its polls is not slowed down.
  const bool tight = now - terminal.last_poll_end_ms < tight_poll_gap_ms;
  if (arrived || !tight) {
    terminal.empty_polls = 0;
  } else if (++terminal.empty_polls > tight_poll_count) {
    terminal.redraw();
    terminal.read_input(1, &keys);  // a loop that only polls: let the core rest
  }
  terminal.last_poll_end_ms = terminal.now_ms();
  terminal.end_wait();
}

void TerminalBackend::wait_until(double until_ms, KeyQueue& keys) {
  Terminal& terminal = *terminal_;
  terminal.empty_polls = 0;
  for (;;) {
    terminal.hold_while_too_small();
    terminal.redraw();
    const double left_ms = until_ms - terminal.now_ms();
    if (left_ms <= 0) break;
    terminal.read_input(terminal.sleep_limit_ms(left_ms), &keys);
  }
  terminal.end_wait();
}

void TerminalBackend::picture_changed() {
  Terminal& terminal = *terminal_;
  const double now = terminal.now_ms();
  // A screen drawn quickly is shown at its wait; only a long drawing is shown meanwhile.
  if (now - terminal.last_wait_end_ms < progress_interval_ms || now - terminal.last_draw_ms < progress_interval_ms) {
    return;
  }
  try {
    terminal.redraw();
  } catch (...) {
    // Drawing cannot fail in a way the program should see; the next wait draws again.
  }
}

void TerminalBackend::play_tone(const Tone& tone) {
  if (!tone.beep) return;
  beep();
}

void TerminalBackend::entering_graphics() {
  throw RunEnded{needs_window_exit_code, "graphics in the terminal", needs_window_message()};
}

}  // namespace console
