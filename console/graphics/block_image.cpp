/*
 * Keeps a block as its packed bytes and works out its size from the four header bytes whenever
 * asked; only the bits per pixel are held outside them. The sizing constructor and from_bytes
 * check depth and size before the bytes are stored, and set_pixel and set_row then write into the
 * rows unchecked. Words are a second form of the same bytes: from_words splits them and hands over
 * to from_bytes, and to_words joins them again.
 */
#include "console/graphics/block_image.h"

#include <algorithm>
#include <string>

#include "console/runtime_error.h"

namespace console::graphics {
namespace {

void check_bits_per_pixel(int bits_per_pixel) {
  if (bits_per_pixel != 1 && bits_per_pixel != 2 && bits_per_pixel != 4) {
    throw RuntimeError(
        ErrorCode::illegal_function_call,
        "Illegal function call: a block has 1, 2 or 4 bits per pixel, not " + std::to_string(bits_per_pixel));
  }
}

// Each row is rounded up to whole bytes before multiplying: 5 pixels of 2 bits are 10 bits, so 2
// bytes a row and 6 for 3 rows.
std::size_t data_bytes(long long width_bits, long long height_rows) {
  return static_cast<std::size_t>((width_bits + 7) / 8) * static_cast<std::size_t>(height_rows);
}

}  // namespace

// Four zero bytes read as width 0 and height 0, so the header accessors also work on an empty
// block.
BlockImage::BlockImage() : bytes_(header_bytes, 0) {}

BlockImage::BlockImage(int width_pixels, int height_rows, int bits_per_pixel) : bits_per_pixel_(bits_per_pixel) {
  check_bits_per_pixel(bits_per_pixel);
  // The width in bits, not in pixels, must fit the header field: 20000 pixels pass at 2 bits
  // (40000) and fail at 4 (80000).
  const long long width_bits = static_cast<long long>(width_pixels) * bits_per_pixel;
  if (width_pixels < 0 || height_rows < 0 || width_bits > 0xFFFF || height_rows > 0xFFFF) {
    throw RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: a block of " +
                                                             std::to_string(width_pixels) + " x " +
                                                             std::to_string(height_rows) + " pixels is too large");
  }
  bytes_.assign(header_bytes + data_bytes(width_bits, height_rows), 0);
  bytes_[0] = static_cast<std::uint8_t>(width_bits & 0xFF);
  bytes_[1] = static_cast<std::uint8_t>(width_bits >> 8);
  bytes_[2] = static_cast<std::uint8_t>(height_rows & 0xFF);
  bytes_[3] = static_cast<std::uint8_t>(height_rows >> 8);
}

std::size_t BlockImage::byte_count(int width_pixels, int height_rows, int bits_per_pixel) {
  return header_bytes + data_bytes(static_cast<long long>(width_pixels) * bits_per_pixel, height_rows);
}

BlockImage BlockImage::from_bytes(std::span<const std::uint8_t> bytes, int bits_per_pixel) {
  check_bits_per_pixel(bits_per_pixel);
  if (bytes.size() < header_bytes) {
    throw RuntimeError(ErrorCode::illegal_function_call,
                       "Illegal function call: a block needs at least its 4 header bytes");
  }
  const int width_bits = bytes[0] | (bytes[1] << 8);
  const int height_rows = bytes[2] | (bytes[3] << 8);
  const std::size_t needed = header_bytes + data_bytes(width_bits, height_rows);
  if (bytes.size() < needed) {
    throw RuntimeError(ErrorCode::illegal_function_call,
                       "Illegal function call: a block " + std::to_string(width_bits) + " bits wide and " +
                           std::to_string(height_rows) + " rows high needs " + std::to_string(needed) +
                           " bytes, only " + std::to_string(bytes.size()) + " given");
  }
  BlockImage image;
  image.bits_per_pixel_ = bits_per_pixel;
  // Cut to the length the header asks for, so that spare input bytes cannot make two equal blocks
  // compare unequal.
  image.bytes_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(needed));
  return image;
}

BlockImage BlockImage::from_words(std::span<const std::int16_t> words, int bits_per_pixel) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(words.size() * 2);
  for (const std::int16_t word : words) {
    // Going through unsigned splits a negative word into its raw bytes: -2 is 0xFFFE and gives FE,
    // then FF.
    const auto value = static_cast<std::uint16_t>(word);
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  return from_bytes(bytes, bits_per_pixel);
}

std::vector<std::int16_t> BlockImage::to_words() const {
  std::vector<std::int16_t> words((bytes_.size() + 1) / 2, 0);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    auto value = static_cast<std::uint16_t>(words[i / 2]);
    // Even bytes fill the low half of a word and odd ones the high half; the OR relies on the
    // words starting at 0.
    value = static_cast<std::uint16_t>(value | (bytes_[i] << (i % 2 == 0 ? 0 : 8)));
    words[i / 2] = static_cast<std::int16_t>(value);
  }
  return words;
}

BlockImage BlockImage::reinterpreted(int bits_per_pixel) const {
  check_bits_per_pixel(bits_per_pixel);
  BlockImage image = *this;
  image.bits_per_pixel_ = bits_per_pixel;
  return image;
}

void BlockImage::set_pixel(int x, int y, std::uint8_t value) {
  const int bit = x * bits_per_pixel_;
  // Pixels count from the high end of the byte: at 2 bits, pixel 5 starts at bit 10, which is byte
  // 1 with a shift of 8 - 2 - 2 = 4.
  const int shift = 8 - bits_per_pixel_ - bit % 8;
  std::uint8_t& byte = bytes_[header_bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytes_per_row()) +
                              static_cast<std::size_t>(bit / 8)];
  // Clears the pixel's old bits first and masks the value, so neighbours in the same byte keep
  // theirs.
  byte = static_cast<std::uint8_t>((byte & ~(mask() << shift)) | ((value & mask()) << shift));
}

void BlockImage::set_row(int y, const std::uint8_t* pixels) {
  const int width = width_pixels();
  const int bits = bits_per_pixel_;
  if (8 % bits != 0) {  // a depth that does not divide a byte: pixel by pixel
    for (int x = 0; x < width; ++x) set_pixel(x, y, pixels[x]);
    return;
  }
  const int per_byte = 8 / bits;
  const unsigned pixel_mask = static_cast<unsigned>(mask());
  std::uint8_t* out = &bytes_[header_bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytes_per_row())];
  for (int x = 0; x < width; x += per_byte, ++out) {
    const int count = std::min(per_byte, width - x);
    unsigned byte = 0;
    for (int i = 0; i < count; ++i) byte = (byte << bits) | (pixels[x + i] & pixel_mask);
    // Five pixels of value 3 at 2 bits give 0xFF, then a byte with one pixel, moved up by 2 x 3
    // bits to 0xC0.
    byte <<= bits * (per_byte - count);  // a last byte's padding is 0
    *out = static_cast<std::uint8_t>(byte);
  }
}

}  // namespace console::graphics
