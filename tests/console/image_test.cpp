#include "console/image.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace console {
namespace {

// A 2x2 frame of four colours shown at 40x30: the active area is the middle nine tenths
// (36x28 from (2, 1)), each source pixel a quadrant of it; the border is around it.
TEST(RenderShown, ScalesTheActiveAreaIntoTheMiddleAndBordersIt) {
  Frame frame;
  frame.active.resize(2, 2);
  frame.active.at(0, 0) = 0x111111;
  frame.active.at(1, 0) = 0x222222;
  frame.active.at(0, 1) = 0x333333;
  frame.active.at(1, 1) = 0x444444;
  frame.border = 0xAA0000;
  Image shown;
  render_shown(frame, shown, 40, 30);
  ASSERT_EQ(shown.width, 40);
  ASSERT_EQ(shown.height, 30);
  EXPECT_EQ(shown.at(0, 0), 0xAA0000u);
  EXPECT_EQ(shown.at(1, 15), 0xAA0000u);
  EXPECT_EQ(shown.at(39, 29), 0xAA0000u);
  EXPECT_EQ(shown.at(2, 1), 0x111111u);
  EXPECT_EQ(shown.at(19, 14), 0x111111u);
  EXPECT_EQ(shown.at(20, 14), 0x222222u);
  EXPECT_EQ(shown.at(19, 15), 0x333333u);
  EXPECT_EQ(shown.at(37, 28), 0x444444u);
  EXPECT_EQ(shown.at(38, 28), 0xAA0000u);
}

TEST(RenderShown, EveryModeFillsTheSame43Picture) {
  for (auto [width, height] : {std::pair{640, 350}, {320, 200}, {640, 200}}) {
    Frame frame;
    frame.active.resize(width, height, 0xFFFFFF);
    Image shown;
    render_shown(frame, shown, shown_width, shown_height);
    int lit = 0;
    for (Rgb pixel : shown.pixels) lit += pixel == 0xFFFFFF;
    EXPECT_EQ(lit, 576 * 432) << width << "x" << height;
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
