/*
 * Pins down the packed byte form of picture blocks: a four-byte header holding the width in bits
 * and the height, low byte first, then rows of pixels padded to whole bytes. Blocks are built from
 * single pixels, whole rows, raw bytes, 16-bit words or an area of the screen, and the tests
 * compare the bytes or pixels that come out. The number of bits per pixel is not in the header, so
 * the caller passes it whenever stored data becomes a block again.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/graphics/block_image.h"
#include "console/graphics/painter.h"
#include "console/runtime_error.h"

namespace console::graphics {
namespace {

// 16 pixels of 2 bits are 32 bits, or 4 bytes a row; 14 rows make 56 bytes and the header brings
// them to 60.
TEST(BlockImageLayout, ALetterBlockOfTheFourColourModeIsSixtyBytes) {
  BlockImage letter(16, 14, 2);
  ASSERT_EQ(letter.bytes().size(), 60u);
  EXPECT_EQ(BlockImage::byte_count(16, 14, 2), 60u);
  EXPECT_EQ(letter.bytes()[0], 32);
  EXPECT_EQ(letter.bytes()[1], 0);
  EXPECT_EQ(letter.bytes()[2], 14);
  EXPECT_EQ(letter.bytes()[3], 0);
  EXPECT_EQ(letter.bytes_per_row(), 4);
}

TEST(BlockImageLayout, TheLeftmostPixelIsInTheHighBitsAndRowsArePaddedToBytes) {
  BlockImage four_colour(5, 2, 2);  // 10 bits a row: 2 bytes
  four_colour.set_pixel(0, 0, 3);
  four_colour.set_pixel(3, 0, 1);
  four_colour.set_pixel(4, 0, 2);
  four_colour.set_pixel(0, 1, 1);
  // The first data byte is 11 00 00 01, or 0xC1, from pixels 0 and 3; pixel 4 opens the second
  // byte as 10, which gives 0x80.
  EXPECT_EQ(std::vector<std::uint8_t>(four_colour.bytes().begin(), four_colour.bytes().end()),
            (std::vector<std::uint8_t>{10, 0, 2, 0, 0xC1, 0x80, 0x40, 0x00}));

  BlockImage two_colour(10, 1, 1);  // 10 bits: 2 bytes
  two_colour.set_pixel(0, 0, 1);
  two_colour.set_pixel(9, 0, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(two_colour.bytes().begin(), two_colour.bytes().end()),
            (std::vector<std::uint8_t>{10, 0, 1, 0, 0x80, 0x40}));

  BlockImage sixteen_colour(3, 1, 4);  // 12 bits: 2 bytes
  sixteen_colour.set_pixel(0, 0, 0xA);
  sixteen_colour.set_pixel(2, 0, 0xF);
  EXPECT_EQ(std::vector<std::uint8_t>(sixteen_colour.bytes().begin(), sixteen_colour.bytes().end()),
            (std::vector<std::uint8_t>{12, 0, 1, 0, 0xA0, 0xF0}));
}

TEST(BlockImageLayout, ABlockTakenFromTheScreenHasThatLayout) {
  Bitmap bitmap(320, 200);
  Painter painter(bitmap, ScreenMode::colour_320x200);
  painter.point_set(0, 0, 3);
  painter.point_set(15, 13, 2);
  // Both corners belong to the block, so columns 0 to 15 are 16 pixels. Pixel (15, 13) lands in
  // the lowest two bits of the last byte.
  const BlockImage block = painter.get_block(0, 0, 15, 13);
  ASSERT_EQ(block.bytes().size(), 60u);
  EXPECT_EQ(block.bytes()[4], 0xC0);
  EXPECT_EQ(block.bytes()[59], 0x02);
}

TEST(BlockImageLayout, ARowSetAtOnceIsPackedAsItsPixelsOneByOne) {
  // Every depth, widths that end inside a byte, pixel bytes with bits above the depth.
  for (const int bits : {1, 2, 4}) {
    for (const int width : {1, 3, 7, 8, 9, 17}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(width) + " pixels");
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width));
      for (int x = 0; x < width; ++x)
        pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(0xF0 | (x * 5 + 3));
      BlockImage by_row(width, 2, bits);
      BlockImage by_pixel(width, 2, bits);
      // Row 0 stays zero in both blocks, so comparing them whole also catches a row written to the
      // wrong place.
      by_row.set_row(1, pixels.data());
      for (int x = 0; x < width; ++x) by_pixel.set_pixel(x, 1, pixels[static_cast<std::size_t>(x)]);
      EXPECT_EQ(by_row, by_pixel);
    }
  }
}

TEST(BlockImageWords, WordsAreReadLowByteFirst) {
  // The solid block of colour 1: header 32, 14, then fill words 0x5555; more words than
  // the block needs, as programs hold it.
  std::vector<std::int16_t> words = {32, 14};
  words.resize(34, 0x5555);
  const BlockImage solid = BlockImage::from_words(words, 2);
  EXPECT_EQ(solid.width_pixels(), 16);
  EXPECT_EQ(solid.height(), 14);
  EXPECT_EQ(solid.bytes().size(), 60u);
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(solid.pixel(x, y), 1);
  }
  // A label picture: -16321 is 0xC03F, the bytes 3F C0.
  const std::vector<std::int16_t> label = {30,   7,     -16321, -4033,  -3856, 15600, -3856, -784, -4033,
                                           -781, -4096, 15615,  -16381, 15612, 63,    -4033, 0};
  const BlockImage ninety = BlockImage::from_words(label, 2);
  EXPECT_EQ(ninety.width_pixels(), 15);
  EXPECT_EQ(ninety.bytes()[4], 0x3F);
  EXPECT_EQ(ninety.bytes()[5], 0xC0);
  EXPECT_EQ(ninety.pixel(0, 0), 0);
  EXPECT_EQ(ninety.pixel(1, 0), 3);
  EXPECT_EQ(ninety.pixel(4, 0), 3);
  EXPECT_EQ(ninety.pixel(5, 0), 0);
  std::vector<std::int16_t> round_trip = ninety.to_words();
  // 30 bits need 4 bytes a row, and 7 rows with the header make 32 bytes, or 16 words; the array's
  // 17th word is therefore not returned.
  EXPECT_EQ(round_trip, std::vector<std::int16_t>(label.begin(), label.end() - 1));
}

TEST(BlockImageWords, BytesBeyondTheBlockAreIgnoredAndTooFewAreRefused) {
  std::array<std::uint8_t, 64> slot{};
  slot[0] = 32;
  slot[2] = 14;
  slot[60] = 0xFF;  // the slot's unused tail
  EXPECT_EQ(BlockImage::from_bytes(slot, 2), BlockImage(16, 14, 2));
  EXPECT_THROW(BlockImage::from_bytes(std::span(slot).first(59), 2), RuntimeError);
  EXPECT_THROW(BlockImage::from_bytes(std::span(slot).first(3), 2), RuntimeError);
  EXPECT_THROW(BlockImage(16, 14, 3), RuntimeError);
  // 40000 pixels of 2 bits are 80000 bits, more than the 65535 that the width field can hold.
  EXPECT_THROW(BlockImage(40000, 1, 2), RuntimeError);  // wider than the 16-bit header
}

// A slot that was never filled has a zero header, which counts as a valid block of no pixels and
// not as an error.
TEST(BlockImageWords, AnAllZeroBlockIsEmpty) {
  const std::array<std::uint8_t, 64> never_loaded{};
  const BlockImage empty = BlockImage::from_bytes(never_loaded, 2);
  EXPECT_EQ(empty.width_pixels(), 0);
  EXPECT_EQ(empty.height(), 0);
}

TEST(BlockImageWords, ABlockReadWithAnotherDepthKeepsItsBitsAndWidthInBits) {
  BlockImage four_colour(4, 1, 2);
  four_colour.set_pixel(0, 0, 2);  // bits 10 00 00 00
  // The same 8 bits are cut into single bits instead of pairs, so 4 pixels become 8 and the
  // leading pair 10 reads as 1, 0.
  const BlockImage two_colour = four_colour.reinterpreted(1);
  EXPECT_EQ(two_colour.width_pixels(), 8);
  EXPECT_EQ(two_colour.pixel(0, 0), 1);
  EXPECT_EQ(two_colour.pixel(1, 0), 0);
}

}  // namespace
}  // namespace console::graphics
