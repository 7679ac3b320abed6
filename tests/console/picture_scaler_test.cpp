// The scaling step from a frame to the shown picture: one-pixel lines survive it at
// scale 1 and at sizes that are no whole scale, and a part rendered alone is the same
// as that part of the whole.
#include "console/picture_scaler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless/headless_backend.h"

namespace console {
namespace {

constexpr Rgb lit = 0xFFFFFF;
constexpr Rgb dark = 0x000000;

// One-pixel lines, every other one drawn, starting at `first` (0 or 1): vertical ones
// across mode 2's 640 columns, or horizontal ones down mode 9's 350 rows.
Frame every_other_line(bool vertical, int first) {
  HeadlessBackend backend({});
  Console console(backend);
  console.screen(vertical ? 2 : 9);
  const int count = vertical ? 640 : 350;
  for (int i = first; i < count; i += 2) {
    const auto at = static_cast<float>(i);
    if (vertical) {
      console.line(at, 0, at, 199, graphics::LineOptions{1});
    } else {
      console.line(0, at, 639, at, graphics::LineOptions{15});
    }
  }
  Frame frame;
  console.compose(frame, true);
  EXPECT_EQ(frame.active.at(first, first), lit);
  return frame;
}

// Walks across the area's middle (vertical lines) or down it, taking each pixel as lit
// or dark by which it is nearer, and returns the lengths of the runs of each; the first
// run's colour goes into `first_lit`.
std::vector<int> runs_across(const Image& picture, const Rectangle& area, bool vertical, bool& first_lit) {
  std::vector<int> runs;
  bool previous = false;
  const int length = vertical ? area.width : area.height;
  for (int i = 0; i < length; ++i) {
    const Rgb pixel =
        vertical ? picture.at(area.x + i, area.y + area.height / 2) : picture.at(area.x + area.width / 2, area.y + i);
    const bool is_lit = (pixel & 0xFF) > 0x80;
    if (runs.empty() || is_lit != previous) {
      if (runs.empty()) first_lit = is_lit;
      runs.push_back(0);
    }
    ++runs.back();
    previous = is_lit;
  }
  return runs;
}

Image render(const Frame& frame, int width, int height, Sampling sampling) {
  PictureScaler scaler;
  scaler.lay_out(frame.active.width, frame.active.height, width, height, sampling);
  Image picture;
  picture.resize(width, height);
  scaler.render(frame, Rectangle{0, 0, width, height}, picture.pixels.data(), static_cast<std::size_t>(width));
  return picture;
}

// Every line of mode 2's columns and of mode 9's rows is in the picture: with every other
// line drawn, each is a run of its own (a lost line would merge two runs), lit or dark
// as drawn, and about as wide as the others (to a pixel: nearest sampling rounds down or
// up, the linear filter softens an edge by a pixel).
TEST(PictureScaler, EveryOnePixelLineIsInThePicture) {
  struct Case {
    int width, height;
    Sampling sampling;
  } cases[] = {
      {shown_width, shown_height, Sampling::nearest},  // the files' scale 1
      {shown_width, shown_height, Sampling::sharp},    // the window at scale 1
      {700, 525, Sampling::sharp},                     // a little larger than scale 1
      {1001, 750, Sampling::sharp},
      {1440, 1080, Sampling::sharp},  // fullscreen on 1920x1080
  };
  for (const bool vertical : {true, false}) {
    const int lines = vertical ? 640 : 350;
    for (const Case& c : cases) {
      const Rectangle area = shown_area(c.width, c.height);
      const double width = static_cast<double>(vertical ? area.width : area.height) / lines;
      for (int first = 0; first < 2; ++first) {
        SCOPED_TRACE(std::string(vertical ? "columns" : "rows") + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height) + (c.sampling == Sampling::nearest ? " nearest" : " sharp") +
                     (first == 0 ? ", even lines" : ", odd lines"));
        const Image picture = render(every_other_line(vertical, first), c.width, c.height, c.sampling);
        bool first_lit = false;
        const std::vector<int> runs = runs_across(picture, area, vertical, first_lit);
        ASSERT_EQ(static_cast<int>(runs.size()), lines);
        EXPECT_EQ(first_lit, first == 0);
        for (std::size_t i = 0; i < runs.size(); ++i) {
          EXPECT_NEAR(runs[i], width, 1.0) << "line " << i;
        }
      }
    }
  }
}

// A frame of varied pixels: a text screen's worth of colours.
Frame patterned_frame() {
  Frame frame;
  frame.border = 0x0000AA;
  frame.active.resize(640, 350);
  std::uint32_t state = 7;
  for (Rgb& pixel : frame.active.pixels) {
    state = state * 1664525u + 1013904223u;
    pixel = (state >> 8) & 0xFFFFFF;
  }
  return frame;
}

// The window shows the files' pixels at a whole scale.
TEST(PictureScaler, SharpAtAWholeScaleIsTheFilesPicture) {
  const Frame frame = patterned_frame();
  for (int scale = 1; scale <= 2; ++scale) {
    Image file;
    render_shown(frame, file, shown_width * scale, shown_height * scale);
    const Image window = render(frame, shown_width * scale, shown_height * scale, Sampling::sharp);
    EXPECT_TRUE(window.pixels == file.pixels) << "scale " << scale;
  }
}

// The window redraws only the part of its picture that shows what changed: that part
// rendered alone over the old picture must give the new picture everywhere.
TEST(PictureScaler, APartRenderedAloneMakesTheWholeNewPicture) {
  struct Case {
    int width, height;
    Sampling sampling;
    Rectangle changed;  // in the frame
  } cases[] = {
      {shown_width, shown_height, Sampling::nearest, {100, 50, 3, 2}},
      {1001, 750, Sampling::sharp, {100, 50, 3, 2}},
      {1001, 750, Sampling::sharp, {639, 0, 1, 1}},     // a corner: the filter's edge
      {1440, 1080, Sampling::sharp, {0, 349, 640, 1}},  // the last row
      {1440, 1080, Sampling::sharp, {321, 0, 1, 350}},  // one column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", changed at " +
                 std::to_string(c.changed.x) + "," + std::to_string(c.changed.y));
    const Frame before = patterned_frame();
    Frame after = before;
    for (int y = c.changed.y; y < c.changed.y + c.changed.height; ++y)
      for (int x = c.changed.x; x < c.changed.x + c.changed.width; ++x) after.active.at(x, y) ^= 0xFFFFFF;
    PictureScaler scaler;
    scaler.lay_out(640, 350, c.width, c.height, c.sampling);
    Image picture = render(before, c.width, c.height, c.sampling);
    const Rectangle part = scaler.output_of(c.changed);
    ASSERT_FALSE(part.empty());
    scaler.render(after, part, &picture.at(part.x, part.y), static_cast<std::size_t>(picture.width));
    const Image whole = render(after, c.width, c.height, c.sampling);
    EXPECT_TRUE(picture.pixels == whole.pixels);
    EXPECT_LT(static_cast<long long>(part.width) * part.height, static_cast<long long>(c.width) * c.height / 4)
        << "the part is most of the picture";
  }
}

}  // namespace
}  // namespace console
