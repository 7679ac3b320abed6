// The colours of the screen modes and how an attribute (the number stored in a pixel)
// becomes an RGB colour:
// - text and the 16-colour numbers: the classic 16 colours;
// - 320x200: attribute 0 is the chosen background colour, 1-3 come from one of two
//   colour sets (green, red, brown or cyan, magenta, white), dim or bright;
// - 640x200: black and white;
// - 640x350: each of the 16 attributes shows one of 64 colours, bits r g b R G B;
// - the emulated high-resolution stereo board: a 640x200 picture made of two planes,
//   the first plane green, the second red, pixels set on both brown (dim set) or light
//   green, light red and yellow (bright set).
#pragma once

#include <array>
#include <cstdint>

#include "console/graphics/bitmap.h"
#include "console/graphics/screen_mode.h"

namespace console::graphics {

struct RgbColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  // 0xRRGGBB, the form of console::Rgb
  constexpr std::uint32_t packed() const { return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue; }
  friend constexpr bool operator==(const RgbColour&, const RgbColour&) = default;
};

// The 16 colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white,
// 8 grey and 9-15 the bright forms.
RgbColour classic_colour(int colour_number);  // colour_number AND 15

// One of the 64 colours of the 640x350 mode: bits 5..0 are r g b R G B; a capital
// (primary) bit adds 0xAA to its channel, a small (secondary) bit 0x55.
RgbColour ega_colour(int colour_value);  // colour_value AND 63

// The 64-colour value each attribute shows after the mode is set: 0-5 as themselves,
// 6 brown (20), 7 light grey, 8-15 the bright colours 56-63.
inline constexpr std::array<std::uint8_t, 16> default_attribute_colours = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                           56, 57, 58, 59, 60, 61, 62, 63};

// The emulated high-resolution stereo board, driven by writes to three display ports:
// - mode control 3D8h: 8Ah turns the four-colour 640x200 mode on, any other value off;
// - colour select 3D9h: bits 0-3 the background colour, bit 4 the bright set, bit 5
//   the cyan, magenta, white set instead of green, red, brown;
// - plane select 3DDh: 60h sends drawing and text to the second plane, 20h back to the
//   first (other values leave the choice as it is).
// Other ports are not the board's and writing them does nothing.
struct StereoBoard {
  static constexpr int mode_control_port = 0x3D8;
  static constexpr int colour_select_port = 0x3D9;
  static constexpr int plane_select_port = 0x3DD;

  bool four_colour_mode = false;
  int colour_select = 0;
  bool second_plane_selected = false;

  // Returns false when the port does not belong to the board (the write is ignored).
  bool write_port(int port, int value);
};

struct PaletteState {
  // 320x200: the colour (0-15) shown for attribute 0, the colour set (0: green, red,
  // brown; 1: cyan, magenta, white) and whether the bright forms are shown.
  int background_colour = 0;
  int colour_set = 1;
  bool bright_colours = false;
  // 640x350: the 64-colour value of each attribute.
  std::array<std::uint8_t, 16> attribute_colours = default_attribute_colours;
  // 640x200: the stereo board, when its four-colour mode is on, shows the two planes.
  StereoBoard stereo_board;

  // The graphics-colour command of the 320x200 mode: the background colour number and
  // the palette number, of which only oddness counts (odd: cyan, magenta, white).
  void select_graphics_colour(int background, int palette_number);
};

// The RGB colour of `attribute` in `mode`. In 640x200 with the stereo board's
// four-colour mode on, the attribute is the pixel's plane bits: bit 0 the first plane,
// bit 1 the second (see stereo_board_picture).
RgbColour attribute_rgb(ScreenMode mode, int attribute, const PaletteState& state);

// The stereo board's colour for a pixel set on the first plane, the second, both or
// neither, with the board's current colour select.
RgbColour stereo_board_colour(bool on_first_plane, bool on_second_plane, int colour_select);

// The picture the board shows: attribute = (first plane pixel AND 1) +
// 2 x (second plane pixel AND 1). Both planes must be the same size; the result has the
// size of the smaller one otherwise.
Bitmap stereo_board_picture(const Bitmap& first_plane, const Bitmap& second_plane);

}  // namespace console::graphics
