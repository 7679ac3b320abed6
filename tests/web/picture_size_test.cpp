/*
 * Checks the size chosen for the picture by rendering frames at that size and counting the source
 * pixels that survive, and by comparing sizes for given page areas. The first test establishes
 * that `smallest_whole_picture` is sufficient and that one pixel less in width is not; the second
 * uses the same size as the lower limit of `picture_size`.
 */
#include "console/web/picture_size.h"

#include <gtest/gtest.h>

#include <set>

#include "console/image.h"

namespace console::web {
namespace {

// How many of a width x height frame's pixels a picture of the given size shows.
std::size_t pixels_shown(PictureSize size, int width, int height) {
  Frame indexes;
  // Must differ from every pixel index, or erasing it below would drop a real pixel; the largest
  // frame here, 640x350, has indexes 0 to 223999.
  indexes.border = 0xFFFFFFFFu;
  indexes.active.resize(width, height);
  // Each pixel's colour is its own index, so a colour found in the picture names the source pixel
  // it came from.
  for (std::size_t i = 0; i < indexes.active.pixels.size(); ++i) indexes.active.pixels[i] = static_cast<Rgb>(i);
  Image shown;
  render_shown(indexes, shown, size.width, size.height);
  // The set counts a pixel once however often scaling repeats it.
  std::set<Rgb> seen(shown.pixels.begin(), shown.pixels.end());
  seen.erase(indexes.border);
  return seen.size();
}

TEST(PictureSize, TheSmallestPictureIsTheSmallestThatShowsEveryPixelOfEveryScreen) {
  const PictureSize smallest = smallest_whole_picture();
  EXPECT_EQ(smallest.height, smallest.width * 3 / 4);
  for (const auto& [width, height] : {std::pair{640, 350}, std::pair{640, 200}, std::pair{320, 200}}) {
    EXPECT_EQ(pixels_shown(smallest, width, height), static_cast<std::size_t>(width * height))
        << width << "x" << height;
  }
  // One pixel narrower, with the height recomputed to keep 4:3, must already lose part of the
  // 640x350 screen.
  const PictureSize smaller{smallest.width - 1, (smallest.width - 1) * 3 / 4};
  EXPECT_LT(pixels_shown(smaller, 640, 350), 640u * 350u);
}

TEST(PictureSize, ThePictureIsTheLargest4By3RectangleOfTheAreaButNeverSmallerThanWhole) {
  const PictureSize smallest = smallest_whole_picture();
  struct Case {
    int area_width;
    int area_height;
    PictureSize expected;
  };
  // The tighter side decides and fractions are dropped: 1600 * 4 / 3 gives 2133, 1000 * 3 / 4
  // gives 750.
  const Case cases[] = {
      {1280, 960, {1280, 960}},   {1920, 1080, {1440, 1080}},  // wide: bars left and right
      {1000, 1200, {1000, 750}},                               // tall: bars above and below
      {2560, 1600, {2133, 1600}}, {800, 480, smallest},        // too small: the page scrolls
      {0, 0, smallest},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(picture_size(test.area_width, test.area_height), test.expected)
        << test.area_width << "x" << test.area_height;
  }
}

}  // namespace
}  // namespace console::web
