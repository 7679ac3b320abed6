// PNG files of images, through libpng. Kept apart from image.cpp so that a build without
// libpng (the web page, which writes no picture files) has the rest of the images.
//
// The screen's pictures have few colours (16 at most, unless a picture was filtered to
// a size that is no whole scale): a picture of at most 256 colours is written with a
// palette, four bits a pixel up to 16 colours, so zlib packs a third or a sixth of the
// bytes; zlib's fastest level and one fixed filter (not a trial of each on every row)
// keep a snapshot at a millisecond or two.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "console/image.h"

namespace console {

namespace {

// libpng reports through these instead of printing: the message is kept for our own
// one-line report, and an error jumps back to write_png's setjmp. Nothing with a
// destructor may be alive between the two, so the message goes into a plain buffer.
struct PngFault {
  char message[160] = "";
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
  auto* fault = static_cast<PngFault*>(png_get_error_ptr(png));
  std::snprintf(fault->message, sizeof fault->message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

constexpr std::size_t most_palette_colours = 256;

// The image's colours, in the order they first appear, when there are at most 256; and
// each pixel's index into them. Empty when there are more.
struct Palette {
  std::vector<Rgb> colours;
  std::vector<std::uint8_t> indices;

  bool indexed() const { return !colours.empty(); }
  int bit_depth() const { return indexed() && colours.size() <= 16 ? 4 : 8; }
};

Palette palette_of(const Image& image) {
  Palette palette;
  palette.indices.resize(image.pixels.size());
  Rgb last = 0;
  std::uint8_t last_index = 0;
  bool have_last = false;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const Rgb pixel = image.pixels[i];
    if (!have_last || pixel != last) {
      const auto found = std::find(palette.colours.begin(), palette.colours.end(), pixel);
      if (found == palette.colours.end()) {
        if (palette.colours.size() == most_palette_colours) return Palette{};
        palette.colours.push_back(pixel);
      }
      last = pixel;
      last_index = static_cast<std::uint8_t>(std::find(palette.colours.begin(), palette.colours.end(), pixel) -
                                             palette.colours.begin());
      have_last = true;
    }
    palette.indices[i] = last_index;
  }
  return palette;
}

}  // namespace

bool write_png(const Image& image, const std::string& path, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  PngFault fault;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &fault, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path + ": out of memory";
    return false;
  }
  const Palette palette = palette_of(image);
  std::vector<png_color> png_palette;
  for (const Rgb colour : palette.colours) {
    png_palette.push_back(png_color{static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                                    static_cast<png_byte>(colour)});
  }
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path + (fault.message[0] ? std::string(": ") + fault.message : std::string());
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
               palette.bit_depth(), palette.indexed() ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette.indexed()) png_set_PLTE(png, info, png_palette.data(), static_cast<int>(png_palette.size()));
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, palette.indexed() ? PNG_FILTER_NONE : PNG_FILTER_SUB);
  png_write_info(png, info);
  const auto width = static_cast<std::size_t>(image.width);
  for (int y = 0; y < image.height; ++y) {
    if (palette.indexed()) {
      const std::uint8_t* indices = &palette.indices[static_cast<std::size_t>(y) * width];
      if (palette.bit_depth() == 8) {
        std::copy(indices, indices + width, row.begin());
      } else {
        // Two pixels a byte, the left one in the high bits.
        for (std::size_t x = 0; x < width; x += 2) {
          const int right = x + 1 < width ? indices[x + 1] : 0;
          row[x / 2] = static_cast<png_byte>(indices[x] << 4 | right);
        }
      }
    } else {
      for (int x = 0; x < image.width; ++x) {
        const Rgb pixel = image.at(x, y);
        row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(pixel >> 16);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace console
