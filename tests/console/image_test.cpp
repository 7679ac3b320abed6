#include "console/image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace console {
namespace {

// The screen sizes of the modes: text and mode 9, mode 1, mode 2.
constexpr std::pair<int, int> mode_sizes[] = {{640, 350}, {320, 200}, {640, 200}};

// At scale N the picture is N x 656x492: the 4:3 area of 640N x 480N in the middle,
// the border around it, whatever the mode's own size.
TEST(RenderShown, AtScaleNTheAreaIs640Nx480NInsideTheBorder) {
  for (auto [width, height] : mode_sizes) {
    for (int scale = 1; scale <= 3; ++scale) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at scale " + std::to_string(scale));
      Frame frame;
      frame.active.resize(width, height, 0xFFFFFF);
      frame.border = 0xAA0000;
      Image shown;
      render_shown(frame, shown, shown_width * scale, shown_height * scale);
      ASSERT_EQ(shown.width, 656 * scale);
      ASSERT_EQ(shown.height, 492 * scale);
      int lit = 0;
      int left = shown.width;
      int top = shown.height;
      for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
          const Rgb pixel = shown.at(x, y);
          ASSERT_TRUE(pixel == 0xFFFFFF || pixel == 0xAA0000) << x << "," << y;
          if (pixel != 0xFFFFFF) continue;
          ++lit;
          left = std::min(left, x);
          top = std::min(top, y);
        }
      }
      EXPECT_EQ(lit, 640 * scale * 480 * scale);
      EXPECT_EQ(left, 8 * scale);
      EXPECT_EQ(top, 6 * scale);
    }
  }
}

// The output columns (or rows) each source column shows, along one line of the area.
std::vector<int> widths_along(const Image& shown, int source_count, bool columns, int scale) {
  std::vector<int> widths(static_cast<std::size_t>(source_count), 0);
  const int start = columns ? border_width * scale : border_height * scale;
  const int length = columns ? area_width * scale : area_height * scale;
  for (int i = start; i < start + length; ++i) {
    const Rgb index = columns ? shown.at(i, shown.height / 2) : shown.at(shown.width / 2, i);
    if (index < widths.size()) ++widths[index];
  }
  return widths;
}

// No source column or row is lost at any scale: each covers at least one output column
// or row, and two of them differ by one at most. A frame whose pixels hold their own
// column (or row) number shows which source pixel each output pixel took.
TEST(RenderShown, EverySourceColumnAndRowCoversOutputPixelsOfNearlyEqualWidth) {
  for (auto [width, height] : mode_sizes) {
    for (int scale = 1; scale <= 4; ++scale) {
      for (const bool columns : {true, false}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at scale " + std::to_string(scale) +
                     (columns ? ", columns" : ", rows"));
        Frame frame;
        frame.active.resize(width, height);
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) frame.active.at(x, y) = static_cast<Rgb>(columns ? x : y);
        frame.border = 0xFFFFFF;
        Image shown;
        render_shown(frame, shown, shown_width * scale, shown_height * scale);
        const std::vector<int> widths = widths_along(shown, columns ? width : height, columns, scale);
        const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
        EXPECT_GE(*narrowest, 1);
        EXPECT_LE(*widest - *narrowest, 1);
      }
    }
  }
}

TEST(WritePng, WritesAPictureOrSaysWhyNot) {
  Image image;
  image.resize(3, 2, 0x123456);
  std::string directory = (std::filesystem::temp_directory_path() / "septet-image-XXXXXX").string();
  ASSERT_NE(mkdtemp(directory.data()), nullptr);
  const auto path = std::filesystem::path(directory) / "picture.png";
  std::string error;
  ASSERT_TRUE(write_png(image, path.string(), error)) << error;
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove_all(directory);
  EXPECT_FALSE(write_png(image, "/nonexistent-directory/x.png", error));
  EXPECT_NE(error.find("/nonexistent-directory/x.png"), std::string::npos);
}

// Pictures of every kind the writer packs differently come back pixel for pixel: one
// colour, 16 (four bits a pixel, an odd width leaves half a byte), 256 (a byte a pixel)
// and more (RGB).
TEST(WritePng, EveryPictureReadsBackAsItWasWritten) {
  std::string directory = (std::filesystem::temp_directory_path() / "septet-image-XXXXXX").string();
  ASSERT_NE(mkdtemp(directory.data()), nullptr);
  const auto path = (std::filesystem::path(directory) / "picture.png").string();
  for (const int colours : {1, 16, 17, 256, 257, 5000}) {
    SCOPED_TRACE(std::to_string(colours) + " colours");
    Image image;
    image.resize(101, 77);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      image.pixels[i] = static_cast<Rgb>((i / 3 % static_cast<std::size_t>(colours)) * 0x010307u) & 0xFFFFFFu;
    }
    std::string error;
    ASSERT_TRUE(write_png(image, path, error)) << error;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, path.c_str()), 0);
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
    ASSERT_NE(png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr), 0);
    ASSERT_EQ(png.width, 101U);
    ASSERT_EQ(png.height, 77U);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      const Rgb read =
          static_cast<Rgb>(bytes[i * 3]) << 16 | static_cast<Rgb>(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
      if (read != image.pixels[i]) ++wrong;
    }
    EXPECT_EQ(wrong, 0U);
  }
  std::filesystem::remove_all(directory);
}

// libpng's own messages must not reach stderr: the caller prints one line of its own.
TEST(WritePng, AFailureIsReportedOnlyThroughTheMessage) {
  Image noise;
  noise.resize(256, 256);
  std::uint32_t state = 12345;
  for (Rgb& pixel : noise.pixels) pixel = (state = state * 1664525u + 1013904223u) >> 8;
  Image empty;
  std::string directory = (std::filesystem::temp_directory_path() / "septet-image-XXXXXX").string();
  ASSERT_NE(mkdtemp(directory.data()), nullptr);
  struct Case {
    const Image* image;
    std::string path;
  } cases[] = {
      {&noise, "/dev/full"},  // the disk is full
      {&empty, directory + "/empty.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    testing::internal::CaptureStderr();
    const bool written = write_png(*c.image, c.path, error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(written);
    EXPECT_EQ(error.rfind("cannot write " + c.path + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace console
