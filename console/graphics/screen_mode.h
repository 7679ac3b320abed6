// The screen modes of the console and the facts about each that the drawing code needs:
// size in pixels, bits per pixel, the default ("top") foreground colour and the circle
// aspect that makes a circle look round on a 4:3 picture.
#pragma once

#include <optional>

namespace console::graphics {

enum class ScreenMode : int {
  text = 0,            // text only; no pixels to draw on
  colour_320x200 = 1,  // 4 colours: background plus one of two three-colour sets
  mono_640x200 = 2,    // 2 colours: black and white
  ega_640x350 = 9,     // 16 attributes, each one of 64 colours
};

struct ModeGeometry {
  int width_pixels = 0;
  int height_pixels = 0;
  int bits_per_pixel = 0;  // 0 for the text mode
  int top_colour = 0;      // default foreground of points, lines, circles and text
};

// The mode for a mode number as programs give it (0, 1, 2 or 9); empty for any other.
constexpr std::optional<ScreenMode> screen_mode_from_number(int number) {
  switch (number) {
    case 0: return ScreenMode::text;
    case 1: return ScreenMode::colour_320x200;
    case 2: return ScreenMode::mono_640x200;
    case 9: return ScreenMode::ega_640x350;
    default: return std::nullopt;
  }
}

constexpr ModeGeometry mode_geometry(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::colour_320x200: return {320, 200, 2, 3};
    case ScreenMode::mono_640x200: return {640, 200, 1, 1};
    case ScreenMode::ega_640x350: return {640, 350, 4, 15};
    case ScreenMode::text: break;
  }
  return {0, 0, 0, 7};
}

constexpr bool is_graphics_mode(ScreenMode mode) { return mode != ScreenMode::text; }

// The text a mode starts with is in its top colour (7 in the text mode), on black.
constexpr int default_text_colour(ScreenMode mode) { return mode_geometry(mode).top_colour; }
// Text columns of a graphics mode: 40 in 320x200, 80 in the others.
constexpr int text_columns(ScreenMode mode) { return mode == ScreenMode::colour_320x200 ? 40 : 80; }
// Pixel rows of a text cell in a graphics mode: 14 in 640x350, 8 in the others.
constexpr int cell_height(ScreenMode mode) { return mode == ScreenMode::ega_640x350 ? 14 : 8; }

// The mode a width statement leaves the screen in: the text mode takes 40 or 80 columns;
// in the two CGA modes the width picks the mode (40 is 320x200, 80 is 640x200); 640x350
// has only 80. Empty: the width is refused.
constexpr std::optional<ScreenMode> mode_for_width(ScreenMode mode, int columns) {
  if (columns != 40 && columns != 80) return std::nullopt;
  switch (mode) {
    case ScreenMode::text: return ScreenMode::text;
    case ScreenMode::colour_320x200:
    case ScreenMode::mono_640x200: return columns == 40 ? ScreenMode::colour_320x200 : ScreenMode::mono_640x200;
    case ScreenMode::ega_640x350: break;
  }
  if (columns == 80) return ScreenMode::ega_640x350;
  return std::nullopt;
}

// Height over width of one pixel's share of a 4:3 picture, (height x 4) / (width x 3):
// 5/6 in 320x200, 5/12 in 640x200, 0.7292 in 640x350. A circle's y-radius is its
// x-radius times this, so it comes out round on the screen.
constexpr float default_circle_aspect(ScreenMode mode) {
  const ModeGeometry geometry = mode_geometry(mode);
  if (geometry.width_pixels == 0) return 1.0f;
  return static_cast<float>(geometry.height_pixels * 4) / static_cast<float>(geometry.width_pixels * 3);
}

}  // namespace console::graphics
