// Build-time painter of the collection's icon, drawn with the console's own graphics
// in its 16 colours: a monitor of the time whose blue screen shows a comet with its
// tail and seven stars, one for each program. The drawing is made in a logical window
// of 64 x 64 units, so each size is drawn anew at its own pixels rather than scaled:
//
//   make_icon SIZE OUTPUT.png
//
// Pixels outside the drawing are transparent. The output is written to a temporary
// file and renamed.
#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/graphics/bitmap.h"
#include "console/graphics/painter.h"
#include "console/graphics/palette.h"

namespace {

using console::graphics::Bitmap;
using console::graphics::CircleOptions;
using console::graphics::LineOptions;
using console::graphics::LineShape;
using console::graphics::Painter;
using console::graphics::ScreenMode;
namespace colours = console::colours;

constexpr std::uint8_t transparent = 0xFF;  // no attribute of the 16-colour mode

void box(Painter& painter, float x0, float y0, float x1, float y1, int colour) {
  painter.line(x0, y0, x1, y1, LineOptions{colour, LineShape::filled_box});
}

Bitmap draw(int size) {
  Bitmap bitmap(size, size, transparent);
  Painter painter(bitmap, ScreenMode::ega_640x350);
  painter.set_window(0, 0, 63, 63);
  // An edge is a pixel wide at small sizes and about three pixels at large ones.
  const float pixel = 63.0f / static_cast<float>(size - 1);
  const float edge = std::max(pixel, 0.75f);
  const auto outlined = [&](float x0, float y0, float x1, float y1, int fill, int outline) {
    box(painter, x0, y0, x1, y1, outline);
    box(painter, x0 + edge, y0 + edge, x1 - edge, y1 - edge, fill);
  };

  // The case with its shaded foot, the power light and the stand.
  outlined(2, 4, 61, 49, colours::light_grey, colours::dark_grey);
  box(painter, 2, 45, 61, 49, colours::dark_grey);
  box(painter, 50, 46.5f, 55, 47.5f, colours::light_green);
  box(painter, 26, 49, 37, 54, colours::dark_grey);
  outlined(14, 54, 49, 60, colours::light_grey, colours::dark_grey);

  // The screen, in its dark frame.
  box(painter, 6, 8, 57, 42, colours::black);
  box(painter, 8, 10, 55, 40, colours::blue);

  // Seven stars.
  const float stars[7][2] = {{13, 14}, {22, 13}, {31, 16}, {49, 14}, {12, 27}, {51, 29}, {45, 37}};
  for (const auto& [x, y] : stars) {
    painter.point_set(x, y, colours::bright_white);
    if (size >= 128) {  // a small cross where one pixel is too small to see
      painter.line(x - 0.75f, y, x + 0.75f, y, LineOptions{colours::bright_white});
      painter.line(x, y - 0.75f, x, y + 0.75f, LineOptions{colours::bright_white});
    }
  }

  // The comet: the tail widens from its far end to the head, which sits on top of it.
  const LineOptions tail{colours::light_cyan};
  painter.line(37, 19, 12, 38, tail);
  painter.line_to(43, 27, tail);
  painter.line_to(37, 19, tail);
  painter.paint(33, 26, colours::light_cyan, colours::light_cyan);
  painter.line(40, 23, 13, 38, LineOptions{colours::bright_white});
  painter.circle(40, 23, 4.5f, CircleOptions{.colour = colours::yellow, .aspect = 1.0f});
  painter.paint(40, 23, colours::yellow, colours::yellow);
  painter.circle(40.5f, 22.5f, 2, CircleOptions{.colour = colours::bright_white, .aspect = 1.0f});
  painter.paint(40.5f, 22.5f, colours::bright_white, colours::bright_white);
  return bitmap;
}

void write_rgba_png(const Bitmap& bitmap, const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot write " + path.string());
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()), static_cast<png_uint_32>(bitmap.height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(bitmap.width()) * 4);
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const std::uint8_t attribute = bitmap.at(x, y);
      const auto colour = console::graphics::classic_colour(attribute == transparent ? 0 : attribute);
      png_byte* pixel = &row[static_cast<std::size_t>(x) * 4];
      pixel[0] = colour.red;
      pixel[1] = colour.green;
      pixel[2] = colour.blue;
      pixel[3] = attribute == transparent ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 3) throw std::runtime_error("usage: make_icon SIZE OUTPUT.png");
    const std::string size_text = argv[1];
    int size = 0;
    const auto [end, error] = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
    if (error != std::errc{} || end != size_text.data() + size_text.size() || size < 16 || size > 1024) {
      throw std::runtime_error("the size is a number of pixels from 16 to 1024, not '" + size_text + "'");
    }
    const std::filesystem::path output = argv[2];
    const std::filesystem::path temporary = output.string() + ".tmp";
    write_rgba_png(draw(size), temporary);
    std::filesystem::rename(temporary, output);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icon: %s\n", error.what());
    return 1;
  }
}
