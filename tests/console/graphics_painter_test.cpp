/*
 * Checks the drawing primitives of Painter by calling them on bitmaps in memory and reading the
 * pixels back. Coordinates pass through an optional window and viewport, are rounded to device
 * pixels and are clipped before anything is coloured, and the calls also move a shared last point.
 * The sections go from coordinates and refused arguments through lines, the viewport, circles and
 * paint to blocks copied from and to the screen. Expected values are counts, bounding boxes,
 * single pixels or, for paint, the result of a separate simple search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "console/graphics/painter.h"
#include "console/runtime_error.h"

namespace console::graphics {
namespace {

// The picture as rows of digits, for failure messages.
std::string picture(const Bitmap& bitmap) {
  std::string text;
  for (int y = 0; y < bitmap.height(); ++y) {
    // Colours above 9 continue with the characters after '9', so 15 prints as '?'. Different
    // colours stay different, which matters where two pictures are compared as text.
    for (int x = 0; x < bitmap.width(); ++x) text += static_cast<char>('0' + bitmap.at(x, y));
    text += '\n';
  }
  return text;
}

// Later drawing replaces a pixel's colour, so the count is of what is still visible and not of how
// many pixels a call wrote.
int count_colour(const Bitmap& bitmap, int colour) {
  int count = 0;
  for (const std::uint8_t pixel : bitmap.pixels()) count += pixel == colour ? 1 : 0;
  return count;
}

// The edges are inclusive pixel positions, so a single dot has left equal to right and top equal
// to bottom.
struct Extent {
  long long left, top, right, bottom;
};

// The bounding box of the pixels that are not 0.
Extent extent_of(const Bitmap& bitmap) {
  // Starts inside out, so the first coloured pixel sets the four edges. A blank bitmap keeps right
  // and bottom at -1, below left and top.
  Extent extent{bitmap.width(), bitmap.height(), -1, -1};
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (bitmap.at(x, y) == 0) continue;
      extent.left = std::min<long long>(extent.left, x);
      extent.right = std::max<long long>(extent.right, x);
      extent.top = std::min<long long>(extent.top, y);
      extent.bottom = std::max<long long>(extent.bottom, y);
    }
  }
  return extent;
}

class PainterOnFourColourScreen : public ::testing::Test {
 protected:
  Bitmap bitmap{320, 200};
  Painter painter{bitmap, ScreenMode::colour_320x200};
};

// The bitmap is smaller than the mode's usual screen. Clipping goes by the bitmap's size, while
// the mode still supplies the colours and the aspect.
class PainterOnSmallScreen : public ::testing::Test {
 protected:
  Bitmap bitmap{16, 12};
  Painter painter{bitmap, ScreenMode::colour_320x200};
};

// --- points and coordinates ---

TEST_F(PainterOnSmallScreen, PointsUseTheTopColourAndRealCoordinatesGoToTheNearestPixel) {
  // 2.5 goes up to 3 and 3.49 down to 3. With no colour given, the highest of the mode's four is
  // used.
  painter.point_set(2.5f, 3.49f);
  EXPECT_EQ(bitmap.at(3, 3), 3);
  EXPECT_EQ(painter.last_point(), (PixelPoint{3, 3}));
  // -0.4 rounds to 0 and is still on the screen, whereas -0.6 further down rounds to -1 and is
  // not.
  painter.point_set(-0.4f, 0.5f, 1);
  EXPECT_EQ(bitmap.at(0, 1), 1);
  painter.point_reset(3, 3);
  EXPECT_EQ(bitmap.at(3, 3), 0);
  EXPECT_EQ(painter.point_read(0, 1), 1);
  EXPECT_EQ(painter.point_read(-0.6f, 1), -1);  // rounds to -1: off the screen
  EXPECT_EQ(painter.point_read(16, 0), -1);
}

TEST_F(PainterOnSmallScreen, ColoursAreReducedToTheModesBitsAndOutOfRangeColoursAreRefused) {
  painter.point_set(1, 1, 7);  // 7 AND 3
  EXPECT_EQ(bitmap.at(1, 1), 3);
  EXPECT_THROW(painter.point_set(1, 1, -1), RuntimeError);
  EXPECT_THROW(painter.line(0, 0, 5, 5, {.colour = 256}), RuntimeError);
  // One pixel differs from the background, the one at (1, 1): the refused calls drew nothing
  // before they threw.
  EXPECT_EQ(count_colour(bitmap, 0), 16 * 12 - 1);
}

TEST(PainterCoordinates, AWindowMapsItsCornersOntoTheViewportWithYDownward) {
  Bitmap bitmap(640, 200);
  Painter painter(bitmap, ScreenMode::mono_640x200);
  // The window is taller than the screen, 350 units on 200 rows, so y 349 is scaled to row 199.
  painter.set_window(0, 0, 639, 349);
  EXPECT_EQ(painter.to_device(0, 0), (PixelPoint{0, 0}));
  EXPECT_EQ(painter.to_device(639, 349), (PixelPoint{639, 199}));
  painter.set_viewport({1, 1, 639, 189});
  // The window outlives a change of viewport and is mapped onto the new one, so its corner moves
  // from (0, 0) to (1, 1).
  EXPECT_EQ(painter.to_device(0, 0), (PixelPoint{1, 1}));
  EXPECT_EQ(painter.to_device(639, 349), (PixelPoint{639, 189}));
  painter.reset_window();
  // Without a window, coordinates count from the corner of the screen even though the viewport
  // begins at (1, 1); relative counting must be asked for.
  EXPECT_EQ(painter.to_device(5, 7), (PixelPoint{5, 7}));
  EXPECT_THROW(painter.set_window(1, 0, 1, 10), RuntimeError);
}

TEST(PainterCoordinates, RelativeViewportCoordinatesCountFromTheViewportCorner) {
  Bitmap bitmap(16, 16);
  Painter painter(bitmap, ScreenMode::colour_320x200);
  // The last argument makes coordinates relative, so (0, 0) falls on the viewport's corner (4, 5).
  painter.set_viewport({4, 5, 10, 10}, std::nullopt, std::nullopt, true);
  painter.point_set(0, 0);
  EXPECT_EQ(bitmap.at(4, 5), 3);
}

TEST_F(PainterOnSmallScreen, NotANumberIsAnOverflowAndFarOffPointsAreClippedInBoundedTime) {
  EXPECT_THROW(painter.point_set(std::numeric_limits<float>::quiet_NaN(), 1), RuntimeError);
  // Stepping through such a line pixel by pixel would practically never end, so it has to be cut
  // to the screen before it is walked.
  painter.line(-1e30f, 4, 1e30f, 4, {.colour = 1});
  for (int x = 0; x < 16; ++x) EXPECT_EQ(bitmap.at(x, 4), 1) << x;
  painter.line(0, 0, std::numeric_limits<float>::infinity(), 0, {.colour = 2});
  EXPECT_EQ(bitmap.at(15, 0), 2);
  // Two full rows of 16 pixels: row 4 from the huge line and row 0 from the infinite one.
  EXPECT_EQ(count_colour(bitmap, 1) + count_colour(bitmap, 2), 32);
}

// A line to a point far beyond the coordinate limit keeps its direction on the screen,
// and its end still becomes the last point.
TEST_F(PainterOnSmallScreen, AFarOffEndKeepsTheLinesDirection) {
  painter.line(2, 2, 2e30f, 1e30f, {.colour = 1});  // a slope of one half
  // Ten columns to the right at a slope of one half is five rows down, so (2, 2) leads to (12, 7).
  // Limiting x and y separately to the same value would turn the line into a diagonal through (7,
  // 7).
  EXPECT_EQ(bitmap.at(12, 7), 1);
  EXPECT_EQ(bitmap.at(7, 7), 0);
  EXPECT_GT(painter.last_point().x, 1'000'000'000'000LL);
  // The distance between the ends, 6e38, does not fit in a float although both ends do.
  painter.line(-3e38f, 9, 3e38f, 9, {.colour = 2});  // stays on its row
  for (int x = 0; x < 16; ++x) EXPECT_EQ(bitmap.at(x, 9), 2) << x;
}

TEST_F(PainterOnFourColourScreen, WindowsThatCannotBeMappedAreRefusedAndTheOldOneStays) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  struct Corners {
    float x0, y0, x1, y1;
  };
  // A valid window comes first, so the end of the test can tell whether a refused one changed the
  // mapping.
  painter.set_window(0, 0, 10, 10);
  // Finite corners are not enough: their difference and the scale made from it must be finite too.
  // From 3e38 to -3e38 the width is 6e38, beyond the float maximum of about 3.4e38.
  for (const Corners& corners : std::vector<Corners>{{nan, 0, 10, 10},
                                                     {0, nan, 10, 10},
                                                     {0, 0, nan, 10},
                                                     {0, 0, 10, nan},
                                                     {-infinity, 0, 10, 10},
                                                     {0, 0, 10, infinity},
                                                     {3e38f, 0, -3e38f, 10},  // the width overflows
                                                     {0, -3e38f, 10, 3e38f},
                                                     {0, 0, 1e-45f, 10},  // the scale overflows
                                                     {5, 5, 5, 10}}) {
    try {
      painter.set_window(corners.x0, corners.y0, corners.x1, corners.y1);
      ADD_FAILURE() << corners.x0 << " " << corners.y0 << " " << corners.x1 << " " << corners.y1;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::illegal_function_call) << error.what();
    }
  }
  // The first window still applies: its corner (10, 10) maps to the last pixel of the screen.
  EXPECT_EQ(painter.to_device(10, 10), (PixelPoint{319, 199}));
}

TEST_F(PainterOnFourColourScreen, InfiniteAndHugeCoordinatesInAWindowStayDefined) {
  const float infinity = std::numeric_limits<float>::infinity();
  painter.set_window(-1e37f, -1e37f, 1e37f, 1e37f);
  painter.line(-3e38f, 0, 3e38f, 0, {.colour = 1});  // x - left overflows: held and clipped
  // The line reaches from one side of the screen to the other, one pixel in each of the 320
  // columns.
  EXPECT_EQ(count_colour(bitmap, 1), 320);
  // A one-pixel viewport maps every coordinate onto its pixel, infinite ones too.
  painter.set_viewport({5, 5, 5, 5});
  // In floating point, infinity times a scale of zero is not a number, so this case must not end
  // in the error meant for coordinates that are NaN when passed in.
  painter.line(-infinity, -infinity, infinity, infinity, {.colour = 2});
  EXPECT_EQ(bitmap.at(5, 5), 2);
  EXPECT_EQ(painter.to_device(infinity, -infinity), (PixelPoint{5, 5}));
  EXPECT_THROW(painter.point_set(std::numeric_limits<float>::quiet_NaN(), 0), RuntimeError);
}

TEST_F(PainterOnFourColourScreen, ARadiusThatIsNoFiniteNumberOrTooLargeIsRefused) {
  struct Case {
    float radius;
    std::optional<float> end_radians;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Cases with an end angle ask for an arc and those without for a whole ellipse, so both kinds of
  // call must refuse a bad radius.
  for (const Case& test : std::vector<Case>{{nan, std::nullopt},
                                            {nan, 1.0f},
                                            {infinity, 1.0f},
                                            {-infinity, 1.0f},
                                            {1e9f, std::nullopt},
                                            {131073, 1.0f}}) {
    try {
      painter.circle(100, 100, test.radius, {.colour = 1, .end_radians = test.end_radians});
      ADD_FAILURE() << test.radius;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::illegal_function_call) << error.what();
    }
  }
  // A radius that the window blows up beyond the limit, and one that it shrinks to a dot.
  painter.set_window(0, 0, 1e-30f, 1e-30f);
  EXPECT_THROW(painter.circle(0, 0, 1, {.end_radians = 1.0f}), RuntimeError);
  painter.set_window(-1e37f, -1e37f, 1e37f, 1e37f);
  painter.circle(0, 0, 1e30f, {.colour = 1, .end_radians = 1.0f});
  EXPECT_EQ(count_colour(bitmap, 1), 1);
  EXPECT_THROW(painter.circle(0, 0, 1, {.aspect = infinity}), RuntimeError);
}

// --- lines ---

TEST_F(PainterOnSmallScreen, ALineDrawsBothEndsAndLeavesTheLastPointAtItsEnd) {
  painter.line(1, 2, 6, 4, {.colour = 1});
  EXPECT_EQ(bitmap.at(1, 2), 1);
  EXPECT_EQ(bitmap.at(6, 4), 1);
  EXPECT_EQ(count_colour(bitmap, 1), 6) << picture(bitmap);  // one pixel per column
  EXPECT_EQ(painter.last_point(), (PixelPoint{6, 4}));
  // The line starts at the last point (6, 4) and colours it again, so rows 4 to 9 give 6 pixels.
  painter.line_to(6, 9, {.colour = 2});
  EXPECT_EQ(bitmap.at(6, 4), 2);
  EXPECT_EQ(bitmap.at(6, 9), 2);
  EXPECT_EQ(count_colour(bitmap, 2), 6);
}

TEST_F(PainterOnSmallScreen, AZeroLengthLineIsOnePixel) {
  // Start and end are the same, so there is no direction or length to divide by, but the point
  // must still appear.
  painter.line(5, 5, 5, 5, {.colour = 2});
  EXPECT_EQ(count_colour(bitmap, 2), 1);
  EXPECT_EQ(bitmap.at(5, 5), 2);
}

TEST_F(PainterOnSmallScreen, AFortyFiveDegreeLineIsTheDiagonalInEitherDirection) {
  painter.line(1, 1, 9, 9, {.colour = 1});
  // Runs leftwards while the first runs to the right. The two cross between pixels and share none,
  // which is why 2 x 9 = 18 pixels are coloured in the end.
  painter.line(10, 1, 2, 9, {.colour = 2});
  for (int i = 0; i <= 8; ++i) {
    EXPECT_NE(bitmap.at(1 + i, 1 + i), 0) << picture(bitmap);
    EXPECT_NE(bitmap.at(10 - i, 1 + i), 0) << picture(bitmap);
  }
  EXPECT_EQ(count_colour(bitmap, 0), 16 * 12 - 18);
}

// The highest bit belongs to the first pixel and the mask starts again after 16, so 0xFF00 gives 8
// pixels on, 8 off, twice over in 32. A mask of zero draws nothing.
TEST(PainterStyle, TheStyleMaskRepeatsFromBit15) {
  struct Case {
    std::uint16_t style;
    std::string expected;  // 32 pixels of a horizontal line
  };
  for (const Case& test : std::vector<Case>{
           {0xFF00, "11111111000000001111111100000000"},
           {0xF0F0, "11110000111100001111000011110000"},
           {0x8001, "10000000000000011000000000000001"},
           {0x0000, "00000000000000000000000000000000"},
       }) {
    Bitmap bitmap(32, 1);
    Painter painter(bitmap, ScreenMode::mono_640x200);
    painter.line(0, 0, 31, 0, {.colour = 1, .style = test.style});
    std::string drawn;
    for (int x = 0; x < 32; ++x) drawn += static_cast<char>('0' + bitmap.at(x, 0));
    EXPECT_EQ(drawn, test.expected) << std::hex << test.style;
  }
}

TEST_F(PainterOnSmallScreen, AStyledLineKeepsItsPatternWhereItIsClipped) {
  painter.set_viewport({4, 0, 15, 11});
  // Pixels 0 to 3 are on, 4 to 7 off and 8 to 11 on. The clipped pixels still use up their bits:
  // if the pattern began at the viewport's edge, column 4 would be on.
  painter.line(0, 0, 15, 0, {.colour = 1, .style = 0xF0F0});
  EXPECT_EQ(bitmap.at(3, 0), 0);  // clipped
  EXPECT_EQ(bitmap.at(4, 0), 0);  // off in the pattern
  EXPECT_EQ(bitmap.at(8, 0), 1);
  EXPECT_EQ(bitmap.at(12, 0), 0);
}

TEST_F(PainterOnSmallScreen, ABoxOutlineDrawsEachEdgePixelOnceAndAFilledBoxFillsIt) {
  painter.line(2, 2, 7, 5, {.colour = 1, .shape = LineShape::box});
  // The box is 6 wide and 4 high: two full rows, and two sides of 2 pixels between them.
  EXPECT_EQ(count_colour(bitmap, 1), 2 * 6 + 2 * 2) << picture(bitmap);
  EXPECT_EQ(bitmap.at(2, 2), 1);
  EXPECT_EQ(bitmap.at(7, 5), 1);
  EXPECT_EQ(bitmap.at(4, 3), 0);
  EXPECT_EQ(painter.last_point(), (PixelPoint{7, 5}));
  // The corners are given the other way round, and the fill also covers the old outline, for 6 x 4
  // pixels.
  painter.line(7, 5, 2, 2, {.colour = 2, .shape = LineShape::filled_box});
  EXPECT_EQ(count_colour(bitmap, 2), 6 * 4);
}

TEST_F(PainterOnSmallScreen, ABoxStyleRunsOnRoundTheCorners) {
  // A 4 x 4 box has 12 edge pixels; 0xAAAA draws every other one of them.
  painter.line(0, 0, 3, 3, {.colour = 1, .shape = LineShape::box, .style = 0xAAAA});
  EXPECT_EQ(count_colour(bitmap, 1), 6) << picture(bitmap);
}

// --- the viewport ---

TEST_F(PainterOnSmallScreen, EveryPrimitiveIsClippedToTheViewport) {
  // The area is filled with colour 1 and framed with colour 2. The frame lies one pixel outside
  // the viewport, so setting it up colours pixels that later calls cannot reach.
  painter.set_viewport({4, 3, 9, 7}, 1, 2);
  EXPECT_EQ(count_colour(bitmap, 1), 6 * 5);
  EXPECT_EQ(count_colour(bitmap, 2), 8 * 7 - 6 * 5);  // the border round it
  // From here on everything is drawn in colour 3 and reaches past the viewport, so any 3 found
  // outside it is a failure of clipping.
  painter.line(0, 5, 15, 5, {.colour = 3});
  painter.line(0, 0, 15, 11, {.colour = 3, .shape = LineShape::filled_box});
  painter.circle(6, 5, 20, {.colour = 3});
  painter.point_set(0, 0, 3);
  painter.paint(6, 5, 3, 3);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 4 && x <= 9 && y >= 3 && y <= 7;
      if (!inside) {
        EXPECT_NE(bitmap.at(x, y), 3) << x << "," << y << "\n" << picture(bitmap);
      }
    }
  }
  // (0, 0) is on the screen but outside the viewport, and reads as -1 just as a position off the
  // screen does.
  EXPECT_EQ(painter.point_read(0, 0), -1);
  EXPECT_THROW(painter.set_viewport({0, 0, 16, 5}), RuntimeError);
}

// --- circles ---

struct CircleCase {
  ScreenMode mode;
  float radius;
  std::optional<float> aspect;
  long long half_width;
  long long half_height;
};

// Without an aspect, the mode decides how far the height is reduced: 24 becomes 24 x 5/12 = 10. An
// aspect above 1 makes the radius the vertical one and shrinks the width, so 20 with aspect 2 is
// 10 across.
TEST(PainterCircle, TheRadiusAndAspectFollowTheMode) {
  for (const CircleCase& test : std::vector<CircleCase>{
           {ScreenMode::colour_320x200, 10, std::nullopt, 10, 8},  // 10 x 5/6
           {ScreenMode::colour_320x200, 3, std::nullopt, 3, 2},    // 3 x 5/6 is just below 2.5
           {ScreenMode::mono_640x200, 24, std::nullopt, 24, 10},   // 24 x 5/12
           {ScreenMode::ega_640x350, 48, std::nullopt, 48, 35},    // 48 x 0.7292
           {ScreenMode::colour_320x200, 3, 1.1f, 3, 3},            // y-radius 3, x 2.73
           {ScreenMode::colour_320x200, 20, 2.0f, 10, 20},         // aspect > 1: y-radius
           {ScreenMode::colour_320x200, 20, 1.0f, 20, 20},
           {ScreenMode::colour_320x200, 0, std::nullopt, 0, 0},
       }) {
    // The bitmap takes the size that belongs to the mode.
    Bitmap bitmap(mode_geometry(test.mode).width_pixels, mode_geometry(test.mode).height_pixels);
    Painter painter(bitmap, test.mode);
    painter.circle(100, 60, test.radius, {.colour = 1, .aspect = test.aspect});
    const Extent extent = extent_of(bitmap);
    EXPECT_EQ(extent.left, 100 - test.half_width) << test.radius;
    EXPECT_EQ(extent.right, 100 + test.half_width) << test.radius;
    EXPECT_EQ(extent.top, 60 - test.half_height) << test.radius;
    EXPECT_EQ(extent.bottom, 60 + test.half_height) << test.radius;
    // The pen is left at the centre and not on the curve.
    EXPECT_EQ(painter.last_point(), (PixelPoint{100, 60}));
  }
}

TEST(PainterCircle, AFlatEllipseReachesItsFullWidth) {
  Bitmap bitmap(300, 20);
  Painter painter(bitmap, ScreenMode::colour_320x200);
  // The height radius is 100 x 0.01 = 1 pixel, so the curve is nearly two straight lines. Its ends
  // are easily lost in rounding, and they must still reach columns 50 and 250.
  painter.circle(150, 10, 100, {.colour = 1, .aspect = 0.01f});
  const Extent extent = extent_of(bitmap);
  EXPECT_EQ(extent.left, 50);
  EXPECT_EQ(extent.right, 250);
  EXPECT_EQ(extent.top, 9);
  EXPECT_EQ(extent.bottom, 11);
}

TEST(PainterCircle, TheCirclesThatProgramsPaintAreClosed) {
  struct Case {
    float x, y, radius;
    std::optional<float> aspect;
  };
  // The cases mix tiny and fractional radii, a circle touching the left edge, and tall and flat
  // ellipses, where a gap between neighbouring pixels would open the outline.
  for (const Case& test : std::vector<Case>{{3, 3, 3, std::nullopt},
                                            {161, 70, 1.5f, std::nullopt},
                                            {69, 69, 2, std::nullopt},
                                            {100, 70, 20, std::nullopt},
                                            {290, 24, 4, std::nullopt},
                                            {83, 83, 3, 1.1f},
                                            {160, 100, 90, std::nullopt},
                                            {160, 100, 60, 3.0f},
                                            {160, 100, 150, 0.2f}}) {
    Bitmap bitmap(320, 200);
    Painter painter(bitmap, ScreenMode::colour_320x200);
    painter.circle(test.x, test.y, test.radius, {.colour = 3, .aspect = test.aspect});
    const int outline = count_colour(bitmap, 3);
    // Fills from the centre with the outline as border. One gap would let the fill run over the
    // background as far as the corner (0, 199).
    painter.paint(test.x, test.y, 1, 3);
    const Extent extent = extent_of(bitmap);
    EXPECT_EQ(count_colour(bitmap, 3), outline);
    EXPECT_EQ(bitmap.at(0, 199), 0) << "paint leaked out of the circle of radius " << test.radius;
    // The box covers outline and fill together, so a leak would widen it too. A radius of 1.5
    // counts as 2 here, which allows a width of 4.
    EXPECT_LE(extent.right - extent.left, 2 * std::llround(test.radius));
  }
}

TEST_F(PainterOnFourColourScreen, AnArcRunsAnticlockwiseFromStartToEnd) {
  const float quarter = std::numbers::pi_v<float> / 2;
  // Screen rows count downwards, so anticlockwise means from the right end up to a smaller y. The
  // other way round would also touch column 70 and row 125.
  painter.circle(100, 100, 30, {.colour = 1, .start_radians = 0.0f, .end_radians = quarter});
  const Extent extent = extent_of(bitmap);
  EXPECT_EQ(extent.left, 100);  // from the right end ...
  EXPECT_EQ(extent.right, 130);
  EXPECT_EQ(extent.top, 100 - 25);  // ... up to the top (30 x 5/6)
  EXPECT_EQ(extent.bottom, 100);
}

TEST_F(PainterOnFourColourScreen, AnArcWhoseEndIsBelowItsStartPassesThroughAngleZero) {
  // From 3.44 the arc runs on past 3 pi / 2 to the full turn, and from zero to 0.221. Pi lies just
  // before its start and pi / 2 after its end, so neither is drawn.
  painter.circle(100, 100, 30, {.colour = 1, .start_radians = 3.44f, .end_radians = 0.221f});
  EXPECT_EQ(bitmap.at(130, 100), 1);  // angle 0
  EXPECT_EQ(bitmap.at(100, 125), 1);  // straight down, 3 pi / 2
  EXPECT_EQ(bitmap.at(100, 75), 0);   // straight up is not on the arc
  EXPECT_EQ(bitmap.at(70, 100), 0);   // nor is angle pi
}

TEST_F(PainterOnFourColourScreen, NegativeAnglesAlsoDrawTheRadiusLines) {
  const float half = std::numbers::pi_v<float>;
  // The minus sign asks for the radius line and the size gives the angle. As -0.0 is not less than
  // zero, a start at angle 0 is written as a tiny negative number.
  painter.circle(100, 100, 30, {.colour = 1, .start_radians = -0.0001f, .end_radians = -half});
  // A half circle on top, closed by the two radius lines along the diameter.
  for (int x = 70; x <= 130; ++x) EXPECT_EQ(bitmap.at(x, 100), 1) << x;
  // The seed lies between the arc above and the diameter below, and 1 is the border colour, so the
  // fill can stay in only if arc and radius lines meet.
  painter.paint(100, 90, 2, 1);
  EXPECT_EQ(bitmap.at(100, 110), 0);  // the closed half did not leak downwards
  EXPECT_EQ(bitmap.at(100, 80), 2);
}

TEST_F(PainterOnFourColourScreen, BadCircleArgumentsAreIllegalFunctionCalls) {
  EXPECT_THROW(painter.circle(10, 10, -1), RuntimeError);
  EXPECT_THROW(painter.circle(10, 10, 5, {.start_radians = 6.3f}), RuntimeError);
  EXPECT_THROW(painter.circle(10, 10, 5, {.end_radians = -6.3f}), RuntimeError);
  EXPECT_THROW(painter.circle(10, 10, 5, {.aspect = -1.0f}), RuntimeError);
  EXPECT_THROW(painter.circle(10, 10, 1e9f), RuntimeError);
  // A full turn is about 6.2832, so 6.2831 is just inside the range, while 6.3 above is beyond it
  // with either sign.
  EXPECT_NO_THROW(painter.circle(10, 10, 5, {.start_radians = 5.9f, .end_radians = 6.2831f}));
}

// --- paint ---

TEST_F(PainterOnSmallScreen, PaintFillsAClosedOutlineAndNothingOutside) {
  painter.line(2, 2, 10, 8, {.colour = 3, .shape = LineShape::box});
  painter.paint(5, 5, 1, 3);
  // Inside the outline, columns 3 to 9 and rows 3 to 7 remain, 7 x 5 pixels.
  EXPECT_EQ(count_colour(bitmap, 1), 7 * 5) << picture(bitmap);
  EXPECT_EQ(bitmap.at(0, 0), 0);
  EXPECT_EQ(painter.last_point(), (PixelPoint{5, 5}));
}

TEST_F(PainterOnSmallScreen, PaintDoesNotLeakThroughADiagonalOutlineButLeaksThroughAGap) {
  // A diamond drawn with diagonal lines only touches at corners, which holds a fill.
  painter.line(6, 1, 11, 6, {.colour = 3});
  painter.line_to(6, 11, {.colour = 3});
  painter.line_to(1, 6, {.colour = 3});
  painter.line_to(6, 1, {.colour = 3});
  // The fill spreads to the four direct neighbours and not across corners, so pixels that touch
  // diagonally form a closed wall.
  painter.paint(6, 6, 3);  // border defaults to the fill colour
  EXPECT_EQ(bitmap.at(0, 0), 0) << picture(bitmap);
  EXPECT_EQ(bitmap.at(15, 11), 0);
  EXPECT_EQ(bitmap.at(6, 6), 3);

  Bitmap open(16, 12);
  Painter open_painter(open, ScreenMode::colour_320x200);
  open_painter.line(2, 2, 10, 8, {.colour = 3, .shape = LineShape::box});
  // One missing outline pixel is enough for the fill to get out and reach the corner (15, 0).
  open_painter.point_reset(10, 5);  // a gap in the right side
  open_painter.paint(5, 5, 1, 3);
  EXPECT_EQ(open.at(15, 0), 1) << picture(open);
}

TEST_F(PainterOnSmallScreen, PaintWithAFillColourOtherThanTheBorderFinishes) {
  painter.line(0, 0, 15, 11, {.colour = 1, .shape = LineShape::filled_box});
  painter.line(3, 3, 8, 8, {.colour = 2});
  // Fill-coloured pixels are not a border: the fill must cross them to reach the line in colour 2.
  // It cannot take "already coloured" as a reason to stop, yet it must not visit them for ever.
  painter.paint(10, 2, 1, 3);  // the whole screen is already fill colour, no border at all
  EXPECT_EQ(count_colour(bitmap, 1), 16 * 12);
}

TEST_F(PainterOnSmallScreen, PaintFromABorderPixelOrOutsideTheViewportFillsNothing) {
  painter.line(2, 2, 10, 8, {.colour = 3, .shape = LineShape::box});
  painter.paint(2, 2, 1, 3);
  painter.set_viewport({0, 0, 5, 5});
  // The seed is on the screen but outside the viewport, so nothing is filled, although no border
  // lies around it.
  painter.paint(12, 10, 1, 3);
  EXPECT_EQ(count_colour(bitmap, 1), 0);
  painter.paint(0, 0, 1, 3);
  EXPECT_EQ(bitmap.at(0, 0), 1);
  EXPECT_EQ(bitmap.at(6, 0), 0);  // held back by the viewport, not by a border
}

// Random walls of the border colour, random fill-coloured specks and other colours, a
// viewport smaller than the screen: the fill reaches exactly the pixels a plain search
// of the four neighbours reaches from the seed inside the viewport.
TEST(PainterPaint, AFillReachesWhatANeighbourSearchReaches) {
  for (unsigned trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Bitmap bitmap(40, 30);
    Painter painter(bitmap, ScreenMode::ega_640x350);
    // The generator starts from the trial number, so a failing trial can be repeated exactly.
    // Unsigned arithmetic wraps, which the steps below rely on.
    unsigned state = trial * 2654435761u + 1;
    // Returns the upper bits, because the low bits of such a generator repeat after short periods.
    const auto random = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const unsigned roll = random() % 10;
        // Of ten rolls, three give a wall, one the fill colour, one another colour and five the
        // background.
        bitmap.set(x, y, roll < 3 ? 15 : roll == 3 ? 4 : roll == 4 ? 7 : 0);  // border, fill, another, 0
      }
    }
    const PixelRectangle viewport{3, 2, 36, 27};
    painter.set_viewport(viewport);
    // 3 plus 0 to 33 is 3 to 36, the columns of the viewport; the row below likewise stays within
    // 2 to 27. The seed may still fall on a wall.
    const int seed_x = 3 + static_cast<int>(random() % 34);
    const int seed_y = 2 + static_cast<int>(random() % 26);
    // Copied before the paint, so both fills start from the same picture.
    Bitmap expected = bitmap;
    std::vector<std::pair<int, int>> stack;
    std::vector<bool> seen(static_cast<std::size_t>(40 * 30), false);
    if (expected.at(seed_x, seed_y) != 15) stack.push_back({seed_x, seed_y});
    while (!stack.empty()) {
      const auto [x, y] = stack.back();
      stack.pop_back();
      // This check has to come before at() and the index into seen, as neighbours are pushed
      // without looking at the edges.
      if (x < viewport.left || x > viewport.right || y < viewport.top || y > viewport.bottom) continue;
      // Visited pixels need their own marks: some hold the fill colour from the start, and taking
      // those as done would stop the search too early.
      if (expected.at(x, y) == 15 || seen[static_cast<std::size_t>(y * 40 + x)]) continue;
      seen[static_cast<std::size_t>(y * 40 + x)] = true;
      expected.set(x, y, 4);
      stack.insert(stack.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    painter.paint(static_cast<float>(seed_x), static_cast<float>(seed_y), 4, 15);
    ASSERT_EQ(picture(bitmap), picture(expected));
  }
}

TEST(PainterPaint, AFullEnhancedScreenWithAMazeOfRowsIsFilled) {
  Bitmap bitmap(640, 350);
  Painter painter(bitmap, ScreenMode::ega_640x350);
  // Serpentine walls make the fill turn back on itself all the way down the screen.
  for (int y = 2; y < 350; y += 4) {
    // Walls stand 4 rows apart, each leaving a gap of 2 pixels: at the right end for rows 2, 10
    // and so on, at the left end for 6, 14 and so on. The fill has to cross the whole width to get
    // from one corridor to the next.
    painter.line(y % 8 == 2 ? 0 : 2, static_cast<float>(y), y % 8 == 2 ? 637 : 639, static_cast<float>(y),
                 {.colour = 15});
  }
  painter.paint(320, 0, 4, 15);
  EXPECT_EQ(count_colour(bitmap, 0), 0);
  // Whatever is not wall must have been reached, down to the rows under the last wall.
  EXPECT_EQ(count_colour(bitmap, 4), 640 * 350 - count_colour(bitmap, 15));
}

// --- blocks ---

TEST_F(PainterOnFourColourScreen, GetThenPutCopiesTheBlockAndXorTwiceRestores) {
  painter.line(10, 10, 16, 16, {.colour = 2, .shape = LineShape::filled_box});
  painter.circle(13, 13, 3, {.colour = 3});
  const BlockImage block = painter.get_block(10, 10, 16, 16);
  EXPECT_EQ(block.width_pixels(), 7);
  EXPECT_EQ(block.height(), 7);
  EXPECT_EQ(block.width_bits(), 14);

  painter.put_block(100, 50, block, PutAction::pset);
  // Reading the area back must give an equal block, which checks header and pixels in one
  // comparison.
  EXPECT_EQ(painter.get_block(100, 50, 106, 56), block);

  painter.line(200, 100, 230, 130, {.colour = 1, .shape = LineShape::filled_box});
  const Bitmap before = bitmap;
  painter.put_block(205, 105, block, PutAction::bitwise_xor);
  EXPECT_NE(bitmap, before);
  // The block's corner pixel is 2 and the box under it is 1, so the screen shows 3 until the
  // second put takes the 2 out again.
  EXPECT_EQ(bitmap.at(205, 105), 2 ^ 1);
  painter.put_block(205, 105, block, PutAction::bitwise_xor);
  EXPECT_EQ(bitmap, before);
}

TEST(PainterBlocks, TheActionsCombineEachPixelValueWithTheScreen) {
  struct Case {
    PutAction action;
    int expected;  // block pixel 1 (01) over screen pixel 3 (11), and block 2 (10) over 1 (01)
    int expected_second;
  };
  // Preset inverts the block's pixels within their two bits and ignores the screen: 01 becomes 10
  // and 10 becomes 01. The other expected values follow bit by bit, such as 01 XOR 11 = 10.
  for (const Case& test : std::vector<Case>{{PutAction::pset, 1, 2},
                                            {PutAction::preset, 2, 1},
                                            {PutAction::bitwise_and, 1, 0},
                                            {PutAction::bitwise_or, 3, 3},
                                            {PutAction::bitwise_xor, 2, 3}}) {
    Bitmap bitmap(4, 1);
    Painter painter(bitmap, ScreenMode::colour_320x200);
    BlockImage block(2, 1, 2);
    block.set_pixel(0, 0, 1);
    block.set_pixel(1, 0, 2);
    painter.point_set(0, 0, 3);
    painter.point_set(1, 0, 1);
    painter.put_block(0, 0, block, test.action);
    EXPECT_EQ(bitmap.at(0, 0), test.expected) << static_cast<int>(test.action);
    EXPECT_EQ(bitmap.at(1, 0), test.expected_second) << static_cast<int>(test.action);
  }
}

TEST(PainterBlocks, PresetInvertsEveryPixelInTheTwoColourMode) {
  Bitmap bitmap(16, 2);
  Painter painter(bitmap, ScreenMode::mono_640x200);
  painter.line(0, 0, 7, 0, {.colour = 1});
  const BlockImage block = painter.get_block(0, 0, 15, 0);
  painter.put_block(0, 1, block, PutAction::preset);
  // The first eight pixels were 1 and turn to 0, and the blank rest turns to 1.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(bitmap.at(x, 1), x < 8 ? 0 : 1) << x;
}

TEST_F(PainterOnFourColourScreen, ABlockThatDoesNotFitIsRefusedAndNothingIsDrawn) {
  BlockImage block(16, 14, 2);
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 16; ++x) block.set_pixel(x, y, 3);
  }
  // 305 + 16 is 321 and 187 + 14 is 201, each one pixel too far, while 304 and 186 below end
  // exactly at the edges. The count of zero shows that no part is drawn before the refusal.
  EXPECT_THROW(painter.put_block(305, 10, block, PutAction::pset), RuntimeError);
  EXPECT_THROW(painter.put_block(10, 187, block, PutAction::pset), RuntimeError);
  EXPECT_THROW(painter.put_block(-1, 0, block, PutAction::pset), RuntimeError);
  EXPECT_EQ(count_colour(bitmap, 3), 0);
  EXPECT_NO_THROW(painter.put_block(304, 186, block, PutAction::pset));
  EXPECT_EQ(count_colour(bitmap, 3), 16 * 14);
  EXPECT_THROW(painter.get_block(310, 190, 320, 199), RuntimeError);
  EXPECT_NO_THROW(painter.put_block(0, 0, BlockImage(), PutAction::pset));  // an empty block
}

TEST_F(PainterOnFourColourScreen, APutIsClippedToTheViewport) {
  BlockImage block(8, 8, 2);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) block.set_pixel(x, y, 2);
  }
  painter.set_viewport({4, 4, 100, 100});
  // The block fits on the screen, so it is not refused. It covers columns and rows 0 to 7, of
  // which 4 to 7 lie in the viewport.
  painter.put_block(0, 0, block, PutAction::pset);
  EXPECT_EQ(count_colour(bitmap, 2), 4 * 4);
  EXPECT_EQ(bitmap.at(4, 4), 2);
  EXPECT_EQ(bitmap.at(3, 7), 0);
}

TEST_F(PainterOnFourColourScreen, AFullScreenBlockRestoresTheScreen) {
  painter.circle(160, 100, 80, {.colour = 3});
  painter.paint(160, 100, 2, 3);
  const BlockImage screen = painter.get_block(0, 0, 319, 199);
  // 320 pixels of 2 bits are 80 bytes a row; 200 rows make 16000 bytes and the header adds 4.
  EXPECT_EQ(screen.bytes().size(), 16004u);
  const Bitmap saved = bitmap;
  // Wipes the picture with a colour it does not contain, so a pixel that the put misses shows up
  // in the comparison.
  painter.clear_viewport(1);
  painter.put_block(0, 0, screen, PutAction::pset);
  EXPECT_EQ(bitmap, saved);
}

}  // namespace
}  // namespace console::graphics
