// An RGB picture, and the picture "as shown": the active area scaled to a 4:3 output
// with nearest-neighbour sampling, inside a border of the border colour.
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

// The default size of the shown picture at scale 1.
inline constexpr int shown_width = 640;
inline constexpr int shown_height = 480;

// Scales the frame into an output of width x height: the active area fills the middle
// nine tenths (so a 4:3 output shows it at 4:3), the border the rest.
void render_shown(const Frame& frame, Image& out, int width, int height);

// Writes an image as PNG; false (with errno-style message in `error`) on failure.
bool write_png(const Image& image, const std::string& path, std::string& error);

}  // namespace console
