/*
 * Checks the calculations behind the terminal's display against tables of worked results, without
 * opening a terminal. They cover where the 25 rows go in the terminal, which colours and
 * attributes stand for a text colour at each colour depth, how one cell fills two columns, and
 * when blinking text shows. The tmux tests build their expected panes from the same layout and
 * glyph functions, so a mistake there could pass unseen without the fixed values here.
 */
#include "console/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include "console/graphics/palette.h"

namespace console::terminal {
namespace {

TEST(Layout, CentredAndFortyColumnsTwiceAsWideWhereTheyFit) {
  struct Case {
    int screen_columns, terminal_columns, terminal_lines;
    // The order is fits, cell width, top, left. A 40-column screen in 100 x 30 doubles to 80
    // columns, so top is (30 - 25) / 2 = 2 and left (100 - 80) / 2 = 10; in 79 columns it stays
    // single, with left (79 - 40) / 2 = 19. When it does not fit, both offsets are 0, though the
    // cell width still follows the columns, as 40 in 100 x 24 shows.
    Layout expected;
  } cases[] = {
      {80, 80, 25, {true, 1, 0, 0}},   {80, 100, 30, {true, 1, 2, 10}}, {80, 81, 26, {true, 1, 0, 0}},
      {40, 80, 25, {true, 2, 0, 0}},   {40, 100, 30, {true, 2, 2, 10}}, {40, 79, 25, {true, 1, 0, 19}},
      {40, 40, 25, {true, 1, 0, 0}},   {40, 60, 40, {true, 1, 7, 10}},  {80, 79, 25, {false, 1, 0, 0}},
      {80, 200, 24, {false, 1, 0, 0}}, {40, 39, 50, {false, 1, 0, 0}},  {40, 100, 24, {false, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen_columns) + " in " + std::to_string(c.terminal_columns) + "x" +
                 std::to_string(c.terminal_lines));
    EXPECT_EQ(layout_for(c.screen_columns, c.terminal_columns, c.terminal_lines), c.expected);
  }
}

TEST(Layout, ATooSmallTerminalIsToldItsSizeAndTheSizeNeeded) {
  EXPECT_EQ(too_small_message(80, 60, 20),
            (std::vector<std::string>{"The terminal is 60 x 20.",
                                      "This screen needs 80 x 25:", "make the terminal larger."}));
  // The limit is the 40 columns of the narrower screen, not the 10 this terminal has.
  for (const std::string& line : too_small_message(40, 10, 5)) EXPECT_LE(line.size(), 40u);
}

TEST(Colours, DepthFromTheTerminalsColours) {
  // No colours can be reported as -1 or as 0, and both must count as none.
  EXPECT_EQ(colour_depth(-1, false), ColourDepth::none);
  EXPECT_EQ(colour_depth(0, false), ColourDepth::none);
  EXPECT_EQ(colour_depth(8, false), ColourDepth::eight);
  EXPECT_EQ(colour_depth(16, false), ColourDepth::sixteen);
  // A count between two depths falls to the lower one: 88 colours are used as 16.
  EXPECT_EQ(colour_depth(88, false), ColourDepth::sixteen);
  EXPECT_EQ(colour_depth(256, false), ColourDepth::palette_256);
  // The flag alone makes 256 colours direct; 0x1000000, which is 2 to the 24th, is direct without
  // it.
  EXPECT_EQ(colour_depth(256, true), ColourDepth::direct);
  EXPECT_EQ(colour_depth(0x1000000, false), ColourDepth::direct);
}

TEST(Colours, SixteenWhereTheTerminalHasThemInItsOrder) {
  // The text palette's blue (1) is the terminal's 4, its red (4) the terminal's 1.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) {
    // Backgrounds are tested from the dark eight only, hence the mask.
    const TerminalColours colours = colours_for(colour, colour & 7, ColourDepth::sixteen);
    EXPECT_EQ(colours.foreground, ansi[colour]) << colour;
    EXPECT_EQ(colours.background, ansi[colour & 7]) << colour;
    EXPECT_FALSE(colours.bold);
    EXPECT_FALSE(colours.reverse);
  }
}

TEST(Colours, EightWithBoldForTheBrightHalf) {
  // The fields are foreground, background, bold, reverse. Yellow 14 is 8 + 6: the 8 becomes bold
  // and the 6 the terminal's 3. Brown is the same 3 without bold, so bold alone separates them.
  EXPECT_EQ(colours_for(14, 1, ColourDepth::eight), (TerminalColours{3, 4, true, false}));  // yellow on blue
  EXPECT_EQ(colours_for(6, 4, ColourDepth::eight), (TerminalColours{3, 1, false, false}));  // brown on red
  EXPECT_EQ(colours_for(8, 0, ColourDepth::eight), (TerminalColours{0, 0, true, false}));   // dark grey
  EXPECT_EQ(colours_for(31, 7, ColourDepth::eight),
            (TerminalColours{7, 7, true, false}));  // the blink bit is no colour
}

// A cube entry is 16 + 36r + 6g + b, with steps 0 to 5 standing for 0, 95, 135, 175, 215 and 255.
// Brown AA5500 is nearest to steps 3, 1, 0, which gives 16 + 108 + 6 = 130. The greys start at 232
// with 8 and rise by 10, so 88 is entry 240, closer to 85 than the cube's 95.
TEST(Colours, TheNearestOf256AreTheCubesAndGreys) {
  EXPECT_EQ(nearest_256_colour(0x000000), 16);
  EXPECT_EQ(nearest_256_colour(0xFFFFFF), 231);
  EXPECT_EQ(nearest_256_colour(0x0000AA), 19);   // blue: 0, 0, 175
  EXPECT_EQ(nearest_256_colour(0xAA5500), 130);  // brown: 175, 95, 0, not the theme's yellow
  EXPECT_EQ(nearest_256_colour(0x555555), 240);  // dark grey: the grey 88
  EXPECT_EQ(nearest_256_colour(0xAAAAAA), 248);  // light grey: the grey 168
  EXPECT_EQ(xterm_256_rgb(19), Rgb{0x0000AF});
  EXPECT_EQ(xterm_256_rgb(232), Rgb{0x080808});
  for (int colour = 0; colour < 16; ++colour) {
    const TerminalColours colours = colours_for(colour, colour & 7, ColourDepth::palette_256);
    // Entries below 16 are left out because a user's theme may change them.
    EXPECT_GE(colours.foreground, 16);
    EXPECT_EQ(colours.foreground, nearest_256_colour(graphics::classic_colour(colour).packed()));
    // Each of the 16 stays distinct from the others.
    for (int other = 0; other < colour; ++other) {
      EXPECT_NE(colours.foreground, colours_for(other, 0, ColourDepth::palette_256).foreground)
          << colour << " " << other;
    }
  }
}

TEST(Colours, DirectColoursAreThePalettesOwn) {
  EXPECT_EQ(colours_for(6, 1, ColourDepth::direct), (TerminalColours{0xAA5500, 0x0000AA, false, false}));
}

TEST(Colours, WithoutColoursBrightIsBoldAndALightBackgroundReverse) {
  // -1 stands for no colour chosen. Only bold and reverse remain, so 0 on 7 and 1 on 7 come out
  // alike.
  EXPECT_EQ(colours_for(7, 0, ColourDepth::none), (TerminalColours{-1, -1, false, false}));
  EXPECT_EQ(colours_for(15, 1, ColourDepth::none), (TerminalColours{-1, -1, true, false}));
  EXPECT_EQ(colours_for(0, 7, ColourDepth::none), (TerminalColours{-1, -1, false, true}));
  EXPECT_EQ(colours_for(1, 7, ColourDepth::none), (TerminalColours{-1, -1, false, true}));
}

TEST(Glyphs, DoubleWidthCellsKeepLinesAndBoxesWhole) {
  struct Case {
    std::uint8_t character;
    // The cell to the right decides whether a line runs on into the second column; 0 stands for no
    // cell there, as at the end of a row.
    std::uint8_t next;
    char32_t first, second;
  } cases[] = {
      {'A', 'B', U'A', U' '},   {0xC4, 0xC4, U'─', U'─'},  // a single line goes on
      {0xDA, 0xC4, U'┌', U'─'},                            // a corner's arm
      {0xBF, ' ', U'┐', U' '},                             // a corner with no arm to the right
      {0xB3, ' ', U'│', U' '},  {0xC9, 0xCD, U'╔', U'═'},  // double lines
      {0xD6, 0xC4, U'╓', U'─'},                            // a double vertical with a single arm
      {0xD5, 0xCD, U'╒', U'═'},                            // a single vertical with a double arm
      {0xDB, ' ', U'█', U'█'},                             // blocks and shades fill both
      {0xDF, ' ', U'▀', U'▀'},  {0xB1, ' ', U'▒', U'▒'},  {0xDD, ' ', U'█', U' '},  // the left half: the first column
      {0xDE, ' ', U' ', U'█'},                                                      // the right half: the second
      {'-', '-', U'-', U'-'},                                                       // a run of dashes goes on
      {'-', '>', U'-', U'-'},                                                       // into an arrow
      {'-', 'B', U'-', U' '},                                                       // a hyphen does not
      {'-', 0, U'-', U' '},     {'=', '=', U'=', U'='},   {'_', '_', U'_', U'_'},
      {'_', '>', U'_', U' '},   {0, 0, U' ', U' '},       {1, 0, U'☺', U' '},
  };
  for (const Case& c : cases) {
    // Cast so that the trace prints a number and not a raw character.
    SCOPED_TRACE(static_cast<int>(c.character));
    const CellGlyphs glyphs = double_width_glyphs(c.character, c.next);
    EXPECT_EQ(glyphs.first, c.first);
    EXPECT_EQ(glyphs.second, c.second);
  }
}

TEST(Blink, TwoHertzInQuarterSeconds) {
  // Each half second begins with 250 ms shown and ends with 250 ms hidden; the boundary itself
  // belongs to the new phase.
  EXPECT_TRUE(blink_visible_at(0));
  EXPECT_TRUE(blink_visible_at(249.9));
  EXPECT_FALSE(blink_visible_at(250));
  EXPECT_FALSE(blink_visible_at(499));
  EXPECT_TRUE(blink_visible_at(500));
  EXPECT_DOUBLE_EQ(next_blink_flip_ms(0), 250);
  // The next flip is later than the time given even when that time is itself a flip, so a wait
  // until it cannot end at once. 1234 lies in the fifth quarter, which ends at 5 x 250 = 1250.
  EXPECT_DOUBLE_EQ(next_blink_flip_ms(250), 500);
  EXPECT_DOUBLE_EQ(next_blink_flip_ms(1234), 1250);
}

}  // namespace
}  // namespace console::terminal
