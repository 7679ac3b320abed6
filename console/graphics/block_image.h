// A packed screen block, the bytes that block get produces and block put draws:
//   bytes 0-1  width in bits = width in pixels x bits per pixel (little-endian)
//   bytes 2-3  height in rows (little-endian)
//   then the rows from top to bottom, each packed with the leftmost pixel in the
//   highest bits of its byte and padded to a whole byte.
// Bits per pixel: 2 in 320x200 (four pixels a byte), 1 in 640x200, and 4 in 640x350
// (two pixels a byte, packed the same way). A 16 x 14 block of the 320x200 mode is
// therefore 60 bytes: 32, 14, then 14 rows of 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace console::graphics {

class BlockImage {
 public:
  // An empty block: no pixels; putting it draws nothing.
  BlockImage();
  // A width x height block of colour 0. Sizes must fit the 16-bit header.
  BlockImage(int width_pixels, int height_rows, int bits_per_pixel);

  // The byte count of a block of that size, header included: what a buffer must hold.
  static std::size_t byte_count(int width_pixels, int height_rows, int bits_per_pixel);

  // A block read from bytes as a program keeps them. Bytes beyond the block (a slot
  // larger than its picture, a spare word) are ignored. Fewer bytes than the header
  // needs: RuntimeError (illegal function call).
  static BlockImage from_bytes(std::span<const std::uint8_t> bytes, int bits_per_pixel);
  // The same from 16-bit words, low byte first, as an integer array holds a block.
  static BlockImage from_words(std::span<const std::int16_t> words, int bits_per_pixel);

  // The block's bytes, header included, exactly byte_count() long.
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // The bytes as 16-bit words, low byte first; an odd last byte is padded with 0.
  std::vector<std::int16_t> to_words() const;

  // The same bytes read with another pixel depth, as a put on a screen of another mode
  // does: the width in bits stays, the pixel count follows from it.
  BlockImage reinterpreted(int bits_per_pixel) const;

  int width_bits() const { return bytes_[0] | (bytes_[1] << 8); }
  int height() const { return bytes_[2] | (bytes_[3] << 8); }
  int bits_per_pixel() const { return bits_per_pixel_; }
  int width_pixels() const { return width_bits() / bits_per_pixel_; }
  int bytes_per_row() const { return (width_bits() + 7) / 8; }

  // Pixel (x, y) of the block, 0 <= x < width_pixels(), 0 <= y < height(); unchecked.
  std::uint8_t pixel(int x, int y) const {
    const int bit = x * bits_per_pixel_;
    const std::uint8_t byte =
        bytes_[header_bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytes_per_row()) +
               static_cast<std::size_t>(bit / 8)];
    return static_cast<std::uint8_t>((byte >> (8 - bits_per_pixel_ - bit % 8)) & mask());
  }
  void set_pixel(int x, int y, std::uint8_t value);
  // Row y of the block from width_pixels() pixels of one byte each (only their low
  // bits_per_pixel() bits count), packed a byte at a time.
  void set_row(int y, const std::uint8_t* pixels);

  friend bool operator==(const BlockImage&, const BlockImage&) = default;

  static constexpr std::size_t header_bytes = 4;

 private:
  int mask() const { return (1 << bits_per_pixel_) - 1; }

  int bits_per_pixel_ = 1;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace console::graphics
