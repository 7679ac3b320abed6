/*
 * Builds and fills a one-byte-per-pixel picture; the checked accessors and the rectangle fill take
 * wide coordinates and narrow them to int only once they are known to lie on it.
 */
#include "console/graphics/bitmap.h"

#include <algorithm>

namespace console::graphics {

Bitmap::Bitmap(int width, int height, std::uint8_t colour)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), colour) {
  // A picture without pixels gets both sides 0, so a 0 x 5 one compares equal to a default Bitmap.
  if (pixels_.empty()) {
    width_ = 0;
    height_ = 0;
  }
}

std::uint8_t Bitmap::value_or(long long x, long long y, std::uint8_t outside) const {
  return contains(x, y) ? at(static_cast<int>(x), static_cast<int>(y)) : outside;
}

void Bitmap::set_if_inside(long long x, long long y, std::uint8_t colour) {
  if (contains(x, y)) set(static_cast<int>(x), static_cast<int>(y), colour);
}

void Bitmap::fill(std::uint8_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Bitmap::fill_rectangle(long long left, long long top, long long right, long long bottom, std::uint8_t colour) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Clipping turns a span from -5 to 400 on a 320-wide picture into 0 to 319; one wholly outside
  // ends with left > right.
  left = std::max(left, 0LL);
  top = std::max(top, 0LL);
  right = std::min(right, static_cast<long long>(width_) - 1);
  bottom = std::min(bottom, static_cast<long long>(height_) - 1);
  if (left > right || top > bottom) return;
  for (long long y = top; y <= bottom; ++y) {
    std::uint8_t* line = row(static_cast<int>(y));
    std::fill(line + left, line + right + 1, colour);
  }
}

}  // namespace console::graphics
