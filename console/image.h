// An RGB picture, and the picture "as shown": the active area scaled to a 4:3 area,
// inside a border of the border colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console {

using Rgb = std::uint32_t;  // 0xRRGGBB

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  void resize(int new_width, int new_height, Rgb fill = 0) {
    width = new_width;
    height = new_height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  }
  Rgb at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  Rgb& at(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// A composed frame: the active picture at its native resolution (640x350 for text,
// the mode's own size for graphics) and the colour of the border around it.
struct Frame {
  Image active;
  Rgb border = 0;
};

// The shown picture at scale 1: the 4:3 area every screen mode fills, and the border
// around it (on each side). At scale N both are N times as large.
inline constexpr int area_width = 640;
inline constexpr int area_height = 480;
inline constexpr int border_width = 8;
inline constexpr int border_height = 6;
inline constexpr int shown_width = area_width + 2 * border_width;     // 656
inline constexpr int shown_height = area_height + 2 * border_height;  // 492

// Scales the frame into an output of width x height with nearest-neighbour sampling
// (PictureScaler, Sampling::nearest): the active area fills the 4:3 area in the middle
// (shown_area), the border the rest.
void render_shown(const Frame& frame, Image& out, int width, int height);

// Writes an image as PNG; false (with errno-style message in `error`) on failure.
bool write_png(const Image& image, const std::string& path, std::string& error);

}  // namespace console
