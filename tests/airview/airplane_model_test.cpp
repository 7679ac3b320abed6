// The airplane's geometry without a screen: projected vertices, the stereo shift, the
// order and number of segments, the propeller disc, the whole-number mixed line on a
// small bitmap, and frames with vertices at or behind the eye.
#include "airview/airplane_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace airview {
namespace {

struct Segment {
  float x0, y0, x1, y1;
};

class RecordingLines final : public LineSink {
 public:
  void line(float x0, float y0, float x1, float y1) override { segments.push_back({x0, y0, x1, y1}); }
  std::vector<Segment> segments;
};

// A 640 x 350 picture of attributes, as the mixed drawing sees the screen.
class BitmapSurface final : public PointSurface {
 public:
  int read_point(int x, int y) override {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
  void set_point(int x, int y, int colour) override {
    ++sets;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y * width + x)] = colour;
  }
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  std::set<std::pair<int, int>> points_in(int colour) const {
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (at(x, y) == colour) points.insert({x, y});
      }
    }
    return points;
  }

  static constexpr int width = 640;
  static constexpr int height = 350;
  std::vector<int> pixels = std::vector<int>(static_cast<std::size_t>(width * height), 0);
  int sets = 0;
};

Projection degrees(float yaw, float pitch, float roll, float scale, float distance, std::int16_t eye_offset = 0) {
  return {yaw * radians_per_degree, pitch * radians_per_degree, roll * radians_per_degree, scale, distance, eye_offset};
}

TEST(AirplaneProjection, SideViewPlacesVerticesWhereTheScalesPutThem) {
  AirplaneModel model;
  model.set_projection(degrees(0, 0, 0, 1, 10000));
  model.project_model();
  struct Expected {
    int vertex;
    float x, y;
  };
  // Seen from the side: x' = x, depth y' = y, z' = z; Q = 10000 / (10000 + y).
  const Expected table[] = {
      {2, 454.865f, 192.483f},   // the nose, +y lower
      {23, 90.5f, 113.75f},      // fin top, rear (depth 0: Q = 1)
      {15, 360.179f, 183.681f},  // wing tip +y, front
      {17, 360.827f, 183.821f},  // wing tip -y, front (nearer: larger)
      {34, 468.5f, 175.0f},      // propeller hub
      {35, 468.5f, 131.25f},     // top of the disc
  };
  for (const Expected& expected : table) {
    EXPECT_NEAR(model.screen_x(expected.vertex), expected.x, 0.002f) << "vertex " << expected.vertex;
    EXPECT_NEAR(model.screen_y(expected.vertex), expected.y, 0.002f) << "vertex " << expected.vertex;
    EXPECT_TRUE(model.visible(expected.vertex));
  }
}

TEST(AirplaneProjection, AnglesTurnTheModel) {
  AirplaneModel model;
  // A quarter turn of yaw: the nose's x' is its y (10), its depth -x (-50).
  model.set_projection(degrees(90, 0, 0, 1, 10000));
  model.project_vertex(2);
  EXPECT_NEAR(model.screen_x(2), 320.0f + 10.0f * (10000.0f / 9950.0f) * 2.7f, 0.01f);
  // Pitch up a quarter turn: the nose points up the screen.
  model.set_projection(degrees(0, 90, 0, 1, 10000));
  model.project_vertex(34);
  EXPECT_NEAR(model.screen_x(34), 320.0f, 0.01f);
  EXPECT_NEAR(model.screen_y(34), 175.0f - 55.0f * 1.75f, 0.01f);
  // Roll of 320 degrees is the same attitude as -40.
  AirplaneModel other;
  model.set_projection(degrees(60, 0, -40, 1.3f, 200));
  other.set_projection(degrees(60, 0, 320, 1.3f, 200));
  model.project_model();
  other.project_model();
  for (int vertex = 1; vertex <= model_vertices; ++vertex) {
    EXPECT_NEAR(model.screen_x(vertex), other.screen_x(vertex), 0.01f);
    EXPECT_NEAR(model.screen_y(vertex), other.screen_y(vertex), 0.01f);
  }
}

TEST(AirplaneProjection, StereoShiftVanishesWithoutEyeOffsetAndIsEyeOffsetTimesDistanceAtTheOrigin) {
  // The hub has depth 0 seen from the side: without an eye offset it stays at 468.5 at
  // every distance, even one so large that an offset would move it off any screen.
  for (float distance : {85.0f, 200.0f, 10000.0f, 1e30f}) {
    AirplaneModel plain;
    plain.set_projection(degrees(0, 0, 0, 1, distance, 0));
    plain.project_vertex(34);
    EXPECT_FLOAT_EQ(plain.screen_x(34), 468.5f) << "distance " << distance;
  }
  // The hub has depth 0 seen from the side (Q = 1): each eye moves by SO x YP / 1000.
  AirplaneModel model;
  model.set_projection(degrees(0, 0, 0, 1, 200, 13));
  model.project_vertex(34);
  EXPECT_NEAR(model.screen_x(34), 468.5f - 2.6f, 0.001f);
  model.set_eye_offset(-13);
  model.project_vertex(34);
  EXPECT_NEAR(model.screen_x(34), 468.5f + 2.6f, 0.001f);
  // Farther points move more: the rear wing tip (+y, away from the viewer).
  model.set_eye_offset(13);
  model.project_vertex(16);
  const float far_shift = 13.0f * (200.0f / 1000.0f - 200.0f / 280.0f + 1.0f);
  EXPECT_GT(far_shift, 2.6f);
  EXPECT_NEAR(model.screen_x(16), 320.0f - 10.0f * (200.0f / 280.0f) * 2.7f - far_shift, 0.001f);
}

TEST(AirplaneDrawing, FrameIsFiftySevenSegmentsThenNineteenOfThePropeller) {
  ASSERT_EQ(frame_segments().size(), 57U);
  EXPECT_EQ(frame_segments().front(), std::make_pair(6, 5));
  EXPECT_EQ(frame_segments()[20], std::make_pair(21, 20));  // polyline 2 starts
  EXPECT_EQ(frame_segments().back(), std::make_pair(10, 2));

  AirplaneModel model;
  model.set_projection(degrees(0, 0, 0, 1, 10000));
  model.project_model();
  RecordingLines lines;
  model.draw_model(lines);
  ASSERT_EQ(lines.segments.size(), 57U + 19U);
  // The first propeller segment joins the top of the disc with itself.
  const Segment& first = lines.segments[57];
  EXPECT_EQ(first.x0, first.x1);
  EXPECT_EQ(first.y0, first.y1);
  EXPECT_NEAR(first.y0, 131.25f, 0.001f);
  // Round the hub: the disc is seen edge-on from the side, a vertical stroke at x 468.5.
  float lowest = 0.0f;
  for (std::size_t i = 57; i < lines.segments.size(); ++i) {
    EXPECT_NEAR(lines.segments[i].x1, 468.5f, 0.4f);  // perspective: Q = 1 +- 0.0025
    lowest = std::max(lowest, lines.segments[i].y1);
    if (i > 57) {
      EXPECT_EQ(lines.segments[i].x0, lines.segments[i - 1].x1);  // each goes on from the last
    }
  }
  EXPECT_NEAR(lowest, 175.0f + 25.0f * 1.75f, 0.05f);
  // The last point is a little past the top: 18 x 0.34966 is more than a full turn.
  EXPECT_NEAR(model.vertex_y(last_vertex), -25.0f * std::sin(18 * 0.34966f), 0.001f);
  EXPECT_GT(model.vertex_z(last_vertex), 24.9f);
}

TEST(AirplaneDrawing, MixedDrawingPlotsTheSameFrameByWholeNumbers) {
  AirplaneModel model;
  model.set_projection(degrees(60, 0, -40, 1.3f, 200, 13));
  model.project_model();
  BitmapSurface surface;
  model.draw_model_mixed(surface, 2);
  EXPECT_GT(surface.points_in(2).size(), 1000U);
  EXPECT_TRUE(surface.points_in(1).empty());
  // Each vertex's rounded point is on the picture.
  for (int vertex : {2, 15, 17, 23, 34}) {
    const int x = static_cast<int>(std::lround(model.screen_x(vertex)));
    const int y = static_cast<int>(std::lround(model.screen_y(vertex)));
    EXPECT_EQ(surface.at(x, y), 2) << "vertex " << vertex;
  }
}

// --- the mixed line -------------------------------------------------------------------

std::set<std::pair<int, int>> line_points(int x1, int y1, int x2, int y2) {
  BitmapSurface surface;
  mix_line(surface, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
           static_cast<std::int16_t>(y2), 1);
  return surface.points_in(1);
}

TEST(MixLine, StepsByWholeNumbersWithBothEndsPlotted) {
  using Points = std::set<std::pair<int, int>>;
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  };
  const Case cases[] = {
      // x major: the error passes half the run, then y steps.
      {10, 10, 15, 12, {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12}}},
      // the same line drawn backwards
      {15, 12, 10, 10, {{15, 12}, {14, 12}, {13, 11}, {12, 11}, {11, 10}, {10, 10}}},
      // y major
      {5, 5, 7, 10, {{5, 5}, {5, 6}, {6, 7}, {6, 8}, {7, 9}, {7, 10}}},
      // 45 degrees
      {20, 20, 23, 17, {{20, 20}, {21, 19}, {22, 18}, {23, 17}}},
      // a single point
      {3, 3, 3, 3, {{3, 3}}},
      // horizontal and vertical
      {30, 4, 33, 4, {{30, 4}, {31, 4}, {32, 4}, {33, 4}}},
      {8, 9, 8, 6, {{8, 9}, {8, 8}, {8, 7}, {8, 6}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_points(c.x1, c.y1, c.x2, c.y2), c.expected)
        << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
  }
}

TEST(MixLine, NeverTouchesTheFrameLinesNorColumnOne) {
  // Across the whole logical space and beyond, both ways.
  const auto across = line_points(-20, 100, 700, 100);
  ASSERT_FALSE(across.empty());
  EXPECT_EQ(across.begin()->first, 2);
  EXPECT_EQ(across.rbegin()->first, 638);
  const auto down = line_points(50, 400, 50, -30);
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(down.begin()->second, 1);
  EXPECT_EQ(down.rbegin()->second, 334);
  EXPECT_TRUE(line_points(1, 10, 1, 300).empty());
  EXPECT_TRUE(line_points(639, 10, 639, 300).empty());
  EXPECT_TRUE(line_points(10, 0, 600, 0).empty());
  EXPECT_TRUE(line_points(10, 335, 600, 335).empty());
  // The ends of the signed 16-bit range step through without overflowing.
  const auto widest = line_points(-32768, -32768, 32767, 32767);
  EXPECT_FALSE(widest.empty());
}

TEST(MixPlot, OrsItsColourIntoThePointAndColourZeroClears) {
  BitmapSurface surface;
  mix_line(surface, 100, 50, 200, 50, 1);
  mix_line(surface, 150, 50, 250, 50, 2);
  EXPECT_EQ(surface.at(120, 50), 1);
  EXPECT_EQ(surface.at(170, 50), 3);
  EXPECT_EQ(surface.at(230, 50), 2);
  mix_plot(surface, 170, 50, 0);
  EXPECT_EQ(surface.at(170, 50), 0);
  // A point that cannot be read is not mixed.
  int sets_before = surface.sets;
  class Unreadable final : public PointSurface {
   public:
    int read_point(int, int) override { return -1; }
    void set_point(int, int, int) override { ++sets; }
    int sets = 0;
  } unreadable;
  mix_plot(unreadable, 100, 100, 2);
  EXPECT_EQ(unreadable.sets, 0);
  EXPECT_EQ(surface.sets, sets_before);
}

// --- vertices at or behind the eye ----------------------------------------------------

// Yaw 270, roll about -22.4 (typed as 337.6): the rear fin top (91.92 from the origin)
// points straight at the eye, which stands at 85.
TEST(AirplaneNearEye, SegmentsTouchingAVertexBehindTheEyeAreLeftOut) {
  AirplaneModel model;
  model.set_projection(degrees(270, 0, 337.6f, 1.3f, 85, 13));
  model.project_model();
  EXPECT_FALSE(model.visible(23));
  int hidden = 0;
  for (int vertex = 1; vertex <= model_vertices; ++vertex) hidden += model.visible(vertex) ? 0 : 1;
  RecordingLines lines;
  model.draw_model(lines);
  // Two frame segments touch vertex 23: 24-23 and 23-22.
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(lines.segments.size(), 57U + 19U - 2U);
  for (const Segment& segment : lines.segments) {
    EXPECT_TRUE(std::isfinite(segment.x0) && std::isfinite(segment.y0));
    EXPECT_TRUE(std::isfinite(segment.x1) && std::isfinite(segment.y1));
  }
}

TEST(AirplaneNearEye, NoAttitudeAtTheShortestDistanceBreaksEitherDrawing) {
  AirplaneModel model;
  int left_out = 0;
  for (float yaw = 0; yaw < 360; yaw += 30) {
    for (float pitch = 0; pitch < 360; pitch += 45) {
      for (float roll = 0; roll < 360; roll += 45) {
        model.set_projection(degrees(yaw, pitch, roll, 2, 85, 26));
        model.project_model();
        RecordingLines lines;
        model.draw_model(lines);
        left_out += static_cast<int>(76 - lines.segments.size());
        for (const Segment& segment : lines.segments) {
          ASSERT_TRUE(std::isfinite(segment.x0) && std::isfinite(segment.x1));
          ASSERT_TRUE(std::isfinite(segment.y0) && std::isfinite(segment.y1));
        }
        BitmapSurface surface;
        model.draw_model_mixed(surface, 2);
      }
    }
  }
  EXPECT_GT(left_out, 0);  // some attitudes do put a vertex behind the eye
}

TEST(AirplaneNearEye, MixedDrawingSkipsCoordinatesBeyondSixteenBits) {
  AirplaneModel model;
  // Every vertex is off the 16-bit range at this scale; the hub row is x' = 55.
  model.set_projection(degrees(0, 0, 0, 1e6f, 10000));
  model.project_model();
  BitmapSurface surface;
  model.draw_model_mixed(surface, 2);
  EXPECT_EQ(surface.sets, 0);
  // From the front at this scale the wing tips (x' = +-80) are beyond the range while
  // the fuselage crosses the picture: the fuselage is drawn.
  model.set_projection(degrees(90, 0, 0, 180, 10000));
  model.project_model();
  EXPECT_GT(std::fabs(model.screen_x(15)), 32767.0f);
  model.draw_model_mixed(surface, 2);
  EXPECT_GT(surface.sets, 0);
}

}  // namespace
}  // namespace airview
