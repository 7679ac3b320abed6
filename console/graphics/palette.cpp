/*
 * Turns the attribute stored in a pixel into an RGB colour. attribute_rgb picks the rule for the
 * mode: the 16-colour table, a four-colour set, or channel levels computed from a 64-colour value.
 * Port writes to the stereo board and the graphics-colour command set the state it consults, and
 * stereo_board_picture merges two planes into attributes for the same lookup. Indices are masked
 * before use, so out-of-range numbers wrap round instead of failing.
 */
#include "console/graphics/palette.h"

#include <algorithm>

namespace console::graphics {
namespace {

constexpr std::array<RgbColour, 16> classic_colours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Colour numbers of attributes 1-3 in the 320x200 mode, by colour set; the bright forms
// are 8 higher.
constexpr std::array<std::array<int, 3>, 2> colour_set_numbers = {{{2, 4, 6}, {3, 5, 7}}};

// Attribute 0 takes the background number as it is, untouched by `bright`. The others go through
// the set: attribute 2 of set 1 is 5, or 13 when bright.
RgbColour four_colour_rgb(int attribute, int background_colour, int colour_set, bool bright) {
  attribute &= 3;
  if (attribute == 0) return classic_colour(background_colour);
  const int number =
      colour_set_numbers[static_cast<std::size_t>(colour_set & 1)][static_cast<std::size_t>(attribute - 1)];
  return classic_colour(bright ? number + 8 : number);
}

}  // namespace

RgbColour classic_colour(int colour_number) { return classic_colours[static_cast<std::size_t>(colour_number & 15)]; }

// Each channel sums its two bits, at most 0xAA + 0x55 = 0xFF, so the byte cannot overflow. Value
// 20 has bits 4 and 2 set: red 0xAA, green 0x55, blue 0, the same brown as classic colour 6.
RgbColour ega_colour(int colour_value) {
  const int value = colour_value & 63;
  auto channel = [value](int primary_bit, int secondary_bit) {
    int level = 0;
    if (value & (1 << primary_bit)) level += 0xAA;
    if (value & (1 << secondary_bit)) level += 0x55;
    return static_cast<std::uint8_t>(level);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

bool StereoBoard::write_port(int port, int value) {
  switch (port) {
    case mode_control_port: four_colour_mode = (value & 0xFF) == 0x8A; return true;
    case colour_select_port: colour_select = value & 0x3F; return true;
    case plane_select_port:
      if ((value & 0xFF) == 0x60) second_plane_selected = true;
      if ((value & 0xFF) == 0x20) second_plane_selected = false;
      return true;
    default: return false;
  }
}

void PaletteState::select_graphics_colour(int background, int palette_number) {
  background_colour = background & 15;
  colour_set = palette_number & 1;  // two's complement keeps -1 odd
}

// Splits the colour-select bits for the four-colour lookup. With 30h, a pixel on both planes is
// attribute 3 of the bright set 1, 7 + 8 = 15, white.
RgbColour stereo_board_colour(bool on_first_plane, bool on_second_plane, int colour_select) {
  const int attribute = (on_first_plane ? 1 : 0) + (on_second_plane ? 2 : 0);
  return four_colour_rgb(attribute, colour_select & 15, (colour_select >> 5) & 1, (colour_select & 0x10) != 0);
}

RgbColour attribute_rgb(ScreenMode mode, int attribute, const PaletteState& state) {
  switch (mode) {
    case ScreenMode::text: return classic_colour(attribute);
    case ScreenMode::colour_320x200:
      return four_colour_rgb(attribute, state.background_colour, state.colour_set, state.bright_colours);
    case ScreenMode::mono_640x200:
      if (state.stereo_board.four_colour_mode) {
        return stereo_board_colour((attribute & 1) != 0, (attribute & 2) != 0, state.stereo_board.colour_select);
      }
      return (attribute & 1) ? classic_colour(15) : classic_colour(0);
    case ScreenMode::ega_640x350: return ega_colour(state.attribute_colours[static_cast<std::size_t>(attribute & 15)]);
  }
  return classic_colour(0);
}

Bitmap stereo_board_picture(const Bitmap& first_plane, const Bitmap& second_plane) {
  const int width = std::min(first_plane.width(), second_plane.width());
  const int height = std::min(first_plane.height(), second_plane.height());
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* first = first_plane.row(y);
    const std::uint8_t* second = second_plane.row(y);
    std::uint8_t* out = picture.row(y);
    for (int x = 0; x < width; ++x) {
      // Masking with 1 keeps the result within 0-3 whatever else the pixel bytes hold.
      out[x] = static_cast<std::uint8_t>((first[x] & 1) | ((second[x] & 1) << 1));
    }
  }
  return picture;
}

}  // namespace console::graphics
