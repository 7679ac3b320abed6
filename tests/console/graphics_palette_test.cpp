/*
 * Checks how colour numbers become RGB values, from the fixed sixteen colours and the 64 colour
 * values up to attribute_rgb, which resolves a pixel's attribute by screen mode and PaletteState.
 * The state carries what a program can change: the attribute table, the background and colour set,
 * the bright flag and the stereo board's registers. Tests that change the state do so in steps, so
 * later expectations depend on the earlier calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/graphics/palette.h"

namespace console::graphics {
namespace {

TEST(GraphicsPalette, TheSixteenColoursAreTheClassicOnes) {
  EXPECT_EQ(classic_colour(0).packed(), 0x000000u);
  EXPECT_EQ(classic_colour(6).packed(), 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(classic_colour(7).packed(), 0xAAAAAAu);
  EXPECT_EQ(classic_colour(8).packed(), 0x555555u);
  EXPECT_EQ(classic_colour(9).packed(), 0x5555FFu);
  EXPECT_EQ(classic_colour(14).packed(), 0xFFFF55u);
  // Only the low four bits pick the colour: 31 & 15 = 15.
  EXPECT_EQ(classic_colour(31).packed(), 0xFFFFFFu);  // blinking 31 is white
}

// The low three bits (RGB) each add 0xAA to their channel and the high three (rgb) each add 0x55.
// So 20 = 010100 has g and R set, giving red 0xAA and green 0x55, which is 0xAA5500; 38 = 100110
// has r, R and G, giving 0xFFAA00.
TEST(GraphicsPalette, SixtyFourColourValuesAreBitsRgbRGB) {
  struct Case {
    int value;
    std::uint32_t rgb;
  };
  for (const Case& test : std::vector<Case>{{0, 0x000000},
                                            {1, 0x0000AA},
                                            {4, 0xAA0000},
                                            {20, 0xAA5500},
                                            {56, 0x555555},
                                            {9, 0x0000FF},
                                            {13, 0xAA00FF},
                                            {38, 0xFFAA00},
                                            {63, 0xFFFFFF},
                                            {7, 0xAAAAAA}}) {
    EXPECT_EQ(ega_colour(test.value).packed(), test.rgb) << test.value;
  }
}

TEST(GraphicsPalette, TheEnhancedModeShowsEachAttributeInItsColourValue) {
  PaletteState state;
  // The default table is not the identity: attribute 6 must map to value 20 to give brown, since
  // value 6 itself would be 0xAAAA00.
  EXPECT_EQ(attribute_rgb(ScreenMode::ega_640x350, 6, state).packed(), 0xAA5500u);
  EXPECT_EQ(attribute_rgb(ScreenMode::ega_640x350, 8, state).packed(), 0x555555u);
  EXPECT_EQ(attribute_rgb(ScreenMode::ega_640x350, 15, state).packed(), 0xFFFFFFu);
  state.attribute_colours[1] = 9;
  state.attribute_colours[15] = 13;
  EXPECT_EQ(attribute_rgb(ScreenMode::ega_640x350, 1, state), ega_colour(9));
  EXPECT_EQ(attribute_rgb(ScreenMode::ega_640x350, 15, state), ega_colour(13));
}

TEST(GraphicsPalette, TheFourColourModeHasABackgroundAndTwoColourSets) {
  PaletteState state;  // after the mode is set: black, cyan, magenta, white
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 0, state), classic_colour(0));
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 1, state), classic_colour(3));
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 2, state), classic_colour(5));
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 3, state), classic_colour(7));
  // The first argument is the background, shown by attribute 0; the second picks the set. An even
  // one gives colours 2, 4 and 6 for attributes 1 to 3, an odd one 3, 5 and 7.
  state.select_graphics_colour(1, 0);  // blue sea, green, red, brown
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 0, state), classic_colour(1));
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 1, state), classic_colour(2));
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 3, state), classic_colour(6));
  state.select_graphics_colour(5, 3);  // only the oddness of the palette number counts
  EXPECT_EQ(state.colour_set, 1);
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 0, state), classic_colour(5));
  // Bright adds 8 to the set's colours: 3 becomes 11 and 7 becomes 15.
  state.bright_colours = true;
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 1, state), classic_colour(11));
  EXPECT_EQ(attribute_rgb(ScreenMode::colour_320x200, 3, state), classic_colour(15));
}

TEST(GraphicsPalette, TheTwoColourModeIsBlackAndWhite) {
  const PaletteState state;
  EXPECT_EQ(attribute_rgb(ScreenMode::mono_640x200, 0, state).packed(), 0x000000u);
  EXPECT_EQ(attribute_rgb(ScreenMode::mono_640x200, 1, state).packed(), 0xFFFFFFu);
}

// The result of write_port tells whether the board takes that port; 0x3DA and 0x61 are refused.
// Settings last between writes.
TEST(StereoBoard, PortWritesSwitchTheModeTheColourSetAndThePlane) {
  StereoBoard board;
  EXPECT_TRUE(board.write_port(0x3D8, 0x8A));
  EXPECT_TRUE(board.four_colour_mode);
  EXPECT_TRUE(board.write_port(0x3D9, 16));
  EXPECT_EQ(board.colour_select, 16);
  // 0x60 and 0x20 differ only in bit 0x40, the one that selects the second plane.
  EXPECT_TRUE(board.write_port(0x3DD, 0x60));
  EXPECT_TRUE(board.second_plane_selected);
  EXPECT_TRUE(board.write_port(0x3DD, 0x20));
  EXPECT_FALSE(board.second_plane_selected);
  EXPECT_FALSE(board.write_port(0x3DA, 0xFF));
  EXPECT_FALSE(board.write_port(0x61, 3));
  EXPECT_TRUE(board.write_port(0x3D8, 0x1E));
  EXPECT_FALSE(board.four_colour_mode);
}

// The colour number is 2 for the first plane plus 4 for the second, and a colour select of 16 adds
// 8 to a lit pixel: both planes give 6, or 14 when bright.
TEST(StereoBoard, ThePlanesShowGreenRedAndBrownDimOrBright) {
  EXPECT_EQ(stereo_board_colour(false, false, 0), classic_colour(0));
  EXPECT_EQ(stereo_board_colour(true, false, 0), classic_colour(2));
  EXPECT_EQ(stereo_board_colour(false, true, 0), classic_colour(4));
  EXPECT_EQ(stereo_board_colour(true, true, 0), classic_colour(6));
  EXPECT_EQ(stereo_board_colour(true, false, 16), classic_colour(10));
  EXPECT_EQ(stereo_board_colour(false, true, 16), classic_colour(12));
  EXPECT_EQ(stereo_board_colour(true, true, 16), classic_colour(14));

  // Three pixels cover the lit cases: x = 0 in the first plane only, x = 1 in the second only, x =
  // 2 in both.
  Bitmap first(3, 1);
  Bitmap second(3, 1);
  first.set(0, 0, 1);
  first.set(2, 0, 1);
  second.set(1, 0, 1);
  second.set(2, 0, 1);
  const Bitmap picture = stereo_board_picture(first, second);
  PaletteState state;
  // With a default state this mode shows black and white, so the board must be switched on before
  // the combined picture's attributes resolve to plane colours.
  state.stereo_board.write_port(0x3D8, 0x8A);
  state.stereo_board.write_port(0x3D9, 16);
  EXPECT_EQ(attribute_rgb(ScreenMode::mono_640x200, picture.at(0, 0), state), classic_colour(10));
  EXPECT_EQ(attribute_rgb(ScreenMode::mono_640x200, picture.at(1, 0), state), classic_colour(12));
  EXPECT_EQ(attribute_rgb(ScreenMode::mono_640x200, picture.at(2, 0), state), classic_colour(14));
}

}  // namespace
}  // namespace console::graphics
