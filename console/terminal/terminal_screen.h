// The text screen as the terminal shows it, without the terminal: where the 25 rows go,
// how wide a cell is, which colours stand for the 16 of the text palette, and which
// characters a cell is drawn with. The terminal back-end draws what these say; tests
// check them without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/image.h"
#include "console/text_screen.h"

namespace console::terminal {

// --- Placement -------------------------------------------------------------------------

// Where the screen is drawn in a terminal of `terminal_columns` x `terminal_lines`: in
// the middle, a 40-column screen two terminal columns a cell when the terminal has 80
// columns or more (so it keeps its shape), one otherwise.
struct Layout {
  bool fits = false;   // false: the terminal is smaller than the screen needs
  int cell_width = 1;  // terminal columns a cell
  int top = 0;         // the terminal line and column of row 1, column 1 (0-based)
  int left = 0;
  bool operator==(const Layout&) const = default;
};

Layout layout_for(int screen_columns, int terminal_columns, int terminal_lines);

// The smallest terminal a screen of `screen_columns` fits: screen_columns x 25.
inline constexpr int needed_lines = TextScreen::rows;

// The lines shown in a terminal too small for the screen, until it is made larger.
std::vector<std::string> too_small_message(int screen_columns, int terminal_columns, int terminal_lines);

// --- Colours ---------------------------------------------------------------------------

// What the terminal can show, from its terminfo entry's number of colours (and its RGB
// flag, for terminals whose colour numbers are 24-bit values).
enum class ColourDepth { none, eight, sixteen, palette_256, direct };
ColourDepth colour_depth(int colours, bool rgb);

// A text-palette colour (0-15) as the terminal draws it: its colour number (-1: no
// colours) and, where only 8 are there, bold for the bright half (most such terminals
// show bold text bright); without colours, reverse video stands for a light background.
struct TerminalColours {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalColours&) const = default;
};

// The colours of an attribute's foreground (0-15; the blink bit is not colour) and
// background (0-7).
TerminalColours colours_for(int foreground, int background, ColourDepth depth);

// The xterm 256-colour number (16-255: the 6x6x6 cube and the 24 greys, whose colours
// every such terminal agrees on; 0-15 follow the terminal's theme) nearest to `rgb`.
int nearest_256_colour(Rgb rgb);
// The RGB of an xterm colour number 16-255.
Rgb xterm_256_rgb(int number);

// --- Characters ------------------------------------------------------------------------

// The two characters of a cell drawn two columns wide: its glyph, then what fills the
// second column. Lines and blocks go on through it (a horizontal line, the arm of a
// corner, a shade, a half block), so boxes stay closed; a run of '-', '=' or '_' goes on
// to the next cell of the run, and '-' or '=' on to a '>' (an arrow); everything else is
// followed by a blank. `next` is the
// character of the cell to the right (0 at the end of a row).
struct CellGlyphs {
  char32_t first = U' ';
  char32_t second = U' ';
};
CellGlyphs double_width_glyphs(std::uint8_t character, std::uint8_t next);

// The blink: blinking characters are hidden for 250 ms and shown for 250 ms (2 Hz), by
// the back-end itself, so they blink in every terminal and in step with the window.
inline constexpr double blink_phase_ms = 250;
bool blink_visible_at(double now_ms);
// The time of the next change of phase after `now_ms`.
double next_blink_flip_ms(double now_ms);

}  // namespace console::terminal
