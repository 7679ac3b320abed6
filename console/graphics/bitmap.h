// An indexed-colour picture: one byte per pixel holding the colour number (the mode's
// attribute), rows from top to bottom, (0, 0) at the top left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace console::graphics {

class Bitmap {
 public:
  Bitmap() = default;
  // A width x height picture with every pixel `colour`. Negative sizes count as 0.
  Bitmap(int width, int height, std::uint8_t colour = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  // True when (x, y) lies on the picture; takes wide integers so callers can ask about
  // far-off points without converting first.
  bool contains(long long x, long long y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Unchecked access: the caller makes sure that contains(x, y).
  std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, std::uint8_t colour) { pixels_[index(x, y)] = colour; }

  // Checked access: points outside the picture read as `outside` and are not written.
  std::uint8_t value_or(long long x, long long y, std::uint8_t outside) const;
  void set_if_inside(long long x, long long y, std::uint8_t colour);

  std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

  void fill(std::uint8_t colour);
  // Fills the rectangle with corners (left, top) and (right, bottom), both included, in
  // any order; the part outside the picture is left out.
  void fill_rectangle(long long left, long long top, long long right, long long bottom, std::uint8_t colour);

  std::span<const std::uint8_t> pixels() const { return pixels_; }
  std::span<std::uint8_t> pixels() { return pixels_; }

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace console::graphics
