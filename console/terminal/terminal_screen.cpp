/*
 * Pure calculations that a drawing layer can call in any order, since nothing is remembered
 * between calls. A terminal's size gives the placement, its colour count gives a depth, and that
 * depth decides how an attribute's colours are expressed: as ANSI numbers, as the closest entry of
 * the 256-colour table, as packed RGB, or as bold and reverse alone. Wide cells and the blink are
 * worked out from their arguments in the same way.
 */
#include "console/terminal/terminal_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "console/cp437.h"
#include "console/graphics/palette.h"

namespace console::terminal {

Layout layout_for(int screen_columns, int terminal_columns, int terminal_lines) {
  Layout layout;
  // Doubling is chosen only from 80 columns up, where 40 doubled cells always have room, so the
  // fit test below can compare the undoubled width.
  layout.cell_width = screen_columns == 40 && terminal_columns >= 80 ? 2 : 1;
  layout.fits = terminal_columns >= screen_columns && terminal_lines >= needed_lines;
  if (!layout.fits) return layout;
  // An 80-column screen in a 100 x 30 terminal gets top 2 and left 10; an odd line or column left
  // over goes to the bottom or right.
  layout.top = (terminal_lines - needed_lines) / 2;
  layout.left = (terminal_columns - screen_columns * layout.cell_width) / 2;
  return layout;
}

std::vector<std::string> too_small_message(int screen_columns, int terminal_columns, int terminal_lines) {
  return {
      "The terminal is " + std::to_string(terminal_columns) + " x " + std::to_string(terminal_lines) + ".",
      "This screen needs " + std::to_string(screen_columns) + " x " + std::to_string(needed_lines) + ":",
      "make the terminal larger.",
  };
}

ColourDepth colour_depth(int colours, bool rgb) {
  // The order of the tests matters: exactly 256 colours means direct with the RGB flag and
  // palette_256 without it, while more than 256 is direct either way. Counts in between round
  // down, so 88 colours count as sixteen.
  if (colours >= 256 && rgb) return ColourDepth::direct;
  if (colours > 256) return ColourDepth::direct;  // 24-bit colour numbers (xterm-direct)
  if (colours >= 256) return ColourDepth::palette_256;
  if (colours >= 16) return ColourDepth::sixteen;
  if (colours >= 8) return ColourDepth::eight;
  return ColourDepth::none;
}

namespace {

// The text palette numbers blue as 1 and red as 4, the terminal's ANSI colours the other
// way round: bit 0 (blue) and bit 2 (red) change places.
int ansi_colour(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

// How light a text-palette colour looks, for the choice of reverse video.
int lightness(int colour) {
  // The usual luma weights times 1000. The sums are only compared with each other, so they need no
  // division.
  const graphics::RgbColour rgb = graphics::classic_colour(colour);
  return 299 * rgb.red + 587 * rgb.green + 114 * rgb.blue;
}

}  // namespace

TerminalColours colours_for(int foreground, int background, ColourDepth depth) {
  // Blink and other higher bits are dropped here, so foreground 28 is treated as 12.
  foreground &= 15;
  background &= 7;
  TerminalColours colours;
  switch (depth) {
    case ColourDepth::none:
      colours.bold = foreground >= 8;
      // The comparison is strict, so two equal colours stay unreversed.
      colours.reverse = lightness(background) > lightness(foreground);
      break;
    case ColourDepth::eight:
      colours.foreground = ansi_colour(foreground & 7);
      colours.background = ansi_colour(background);
      colours.bold = foreground >= 8;
      break;
    case ColourDepth::sixteen:
      // The bright bit is kept apart from the swap of red and blue: 12 becomes ansi_colour(4) + 8,
      // which is 9.
      colours.foreground = ansi_colour(foreground & 7) + (foreground & 8);
      colours.background = ansi_colour(background);
      break;
    case ColourDepth::palette_256:
      colours.foreground = nearest_256_colour(graphics::classic_colour(foreground).packed());
      colours.background = nearest_256_colour(graphics::classic_colour(background).packed());
      break;
    case ColourDepth::direct:
      colours.foreground = static_cast<int>(graphics::classic_colour(foreground).packed());
      colours.background = static_cast<int>(graphics::classic_colour(background).packed());
      break;
  }
  return colours;
}

Rgb xterm_256_rgb(int number) {
  // The grey ramp runs from 8 at number 232 to 238 at number 255. Numbers below 16 are outside
  // what this function can convert.
  if (number >= 232) {
    const Rgb grey = static_cast<Rgb>(8 + 10 * (number - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int index = number - 16;
  // The cube's levels are 0, 95, 135, 175, 215 and 255; the first step is larger than the others.
  // Number 196 has index 180, so steps 5, 0, 0: pure red.
  auto level = [](int step) { return static_cast<Rgb>(step == 0 ? 0 : 55 + 40 * step); };
  return level(index / 36) << 16 | level(index / 6 % 6) << 8 | level(index % 6);
}

int nearest_256_colour(Rgb rgb) {
  auto channel = [](Rgb colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); };
  int best = 16;
  long best_distance = std::numeric_limits<long>::max();
  for (int number = 16; number <= 255; ++number) {
    const Rgb candidate = xterm_256_rgb(number);
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      const long difference = channel(candidate, shift) - channel(rgb, shift);
      distance += difference * difference;
    }
    // On a tie the lower number stays, so the cube wins over the greys.
    if (distance < best_distance) {
      best_distance = distance;
      best = number;
    }
  }
  return best;
}

namespace {

constexpr char32_t single_line = U'\u2500';  // ─
constexpr char32_t double_line = U'\u2550';  // ═
constexpr char32_t full_block = U'\u2588';   // █

// The box-drawing characters with an arm to the right, single and double:
// └ ┴ ┬ ├ ─ ┼ ┌ and the double verticals with single arms ╟ ╨ ╥ ╙ ╓ ╫;
// ╞ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧ ╤ ╘ ╒ ╪.
constexpr std::string_view single_arms = "\xC0\xC1\xC2\xC3\xC4\xC5\xDA\xC7\xD0\xD2\xD3\xD6\xD7";
constexpr std::string_view double_arms = "\xC6\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD4\xD5\xD8";
// Shades and blocks that fill the whole cell's width: ░ ▒ ▓ █ ▄ ▀.
constexpr std::string_view filling = "\xB0\xB1\xB2\xDB\xDC\xDF";

bool among(std::string_view set, std::uint8_t character) {
  // The sets hold plain char, which may be signed; the cast brings the byte to the same form
  // before comparing.
  return set.find(static_cast<char>(character)) != std::string_view::npos;
}

}  // namespace

CellGlyphs double_width_glyphs(std::uint8_t character, std::uint8_t next) {
  const char32_t glyph = cp437_to_unicode(character);
  if (among(filling, character)) return {glyph, glyph};
  if (among(single_arms, character)) return {glyph, single_line};
  if (among(double_arms, character)) return {glyph, double_line};
  switch (character) {
    // Half of a doubled cell is exactly one terminal column, so a full block and a blank replace
    // the half-block glyph.
    case 0xDD: return {full_block, U' '};  // ▌ the left half: the first column
    case 0xDE: return {U' ', full_block};  // ▐ the right half: the second
    case '-':
    // "->" comes out as "--> ", while the last '-' before a letter gets a blank after it.
    case '=': return {glyph, next == character || next == '>' ? glyph : U' '};  // lines, arrows
    case '_': return {glyph, next == character ? glyph : U' '};
    default: return {glyph, U' '};
  }
}

// Time before 0 counts as 0. The cycle starts visible: shown from 0, hidden from 250, shown again
// from 500.
bool blink_visible_at(double now_ms) { return std::fmod(std::max(0.0, now_ms), 2 * blink_phase_ms) < blink_phase_ms; }

double next_blink_flip_ms(double now_ms) {
  // The result is later than now_ms even on a boundary: 250 gives 500, not 250.
  return (std::floor(std::max(0.0, now_ms) / blink_phase_ms) + 1) * blink_phase_ms;
}

}  // namespace console::terminal
