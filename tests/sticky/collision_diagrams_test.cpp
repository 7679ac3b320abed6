// The collision diagrams on a console of their own: the body images, where the approach
// and the combined body stop and the dots they leave, the XOR round trip the animations
// rely on, and the momentum vectors with their labels.
#include "sticky/collision_diagrams.h"

#include <gtest/gtest.h>

#include <string>

#include "console/graphics_screen.h"
#include "console/headless/headless_backend.h"

namespace sticky {
namespace {

using console::graphics::PixelPoint;

class DiagramsTest : public ::testing::Test {
 protected:
  DiagramsTest() : backend_(console::parse_key_script("")), console_(backend_), lesson_(console_), diagrams_(lesson_) {
    console_.screen(1);
    console_.graphics_colour(8, 1);
    console_.clear();
  }
  const console::graphics::Bitmap& bitmap() const { return console_.graphics_screen()->plane(0); }
  int pixel(int x, int y) const { return bitmap().at(x, y); }
  std::string text(int row, int column, int length) const {
    return console_.text_screen().row_text(row).substr(static_cast<std::size_t>(column - 1),
                                                       static_cast<std::size_t>(length));
  }

  console::HeadlessBackend backend_;
  console::Console console_;
  Lesson lesson_;
  Diagrams diagrams_;
};

TEST_F(DiagramsTest, BodyImagesAreMadeAndErasedInTheCorner) {
  diagrams_.run_approach(true, 6);
  EXPECT_EQ(diagrams_.square_image().width_pixels(), 7);
  EXPECT_EQ(diagrams_.square_image().height(), 7);
  EXPECT_EQ(diagrams_.merged_image().width_pixels(), 8);
  EXPECT_EQ(diagrams_.merged_image().height(), 10);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(diagrams_.square_image().pixel(x, y), 2);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(diagrams_.merged_image().pixel(x, y), 1);
  // A filled white ball: its centre and the middle of its edges, not its corners.
  const auto& ball = diagrams_.ball_image();
  EXPECT_EQ(ball.pixel(3, 3), 3);
  EXPECT_EQ(ball.pixel(0, 3), 3);
  EXPECT_EQ(ball.pixel(6, 3), 3);
  EXPECT_EQ(ball.pixel(0, 0), 0);
  EXPECT_EQ(ball.pixel(6, 6), 0);
  // The corner is blank again, left of body 1 (now at x 6).
  EXPECT_EQ(diagrams_.body1().x, 6);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
}

TEST_F(DiagramsTest, ApproachToTheOriginStopsTheBodiesTouchingThere) {
  diagrams_.run_approach(true, 156);
  EXPECT_EQ(diagrams_.body1(), (PixelPoint{156, 95}));
  EXPECT_EQ(diagrams_.body2(), (PixelPoint{156, 101}));
  // The last dots, inside the bodies still drawn.
  EXPECT_EQ(pixel(159, 98), 1);
  EXPECT_EQ(pixel(159, 104), 1);
  // The dots left behind: each set inside its body and mixed with it by the erasing put.
  EXPECT_EQ(pixel(10 + 3, body1_y(10) + 3), 1 ^ 2);
  EXPECT_EQ(pixel(10 + 3, body2_y(10) + 3), 1 ^ 3);
  // The axes, the heading, the labels.
  EXPECT_EQ(pixel(160, 10), 3);
  EXPECT_EQ(pixel(300, 100), 3);
  EXPECT_EQ(text(1, 12, 16), "STICKY COLLISION");
  EXPECT_EQ(text(3, 2, 1), "1");
  EXPECT_EQ(text(20, 2, 1), "2");
}

TEST_F(DiagramsTest, ApproachToSixtyThreeStopsAtTheLastEvenStep) {
  diagrams_.run_approach(true, 63);
  EXPECT_EQ(diagrams_.body1(), (PixelPoint{62, 38}));
  EXPECT_EQ(diagrams_.body2(), (PixelPoint{62, 140}));
  EXPECT_EQ(pixel(65, 41), 1);
  EXPECT_EQ(pixel(65, 143), 1);
  // The square is drawn, but for its dot and the one before (set at (63, 40), mixed with
  // the square twice since).
  EXPECT_EQ(pixel(63, 40), 1);
  for (int y = 38; y < 45; ++y) {
    for (int x = 62; x < 69; ++x) {
      if ((x == 65 && y == 41) || (x == 63 && y == 40)) continue;
      EXPECT_EQ(pixel(x, y), 2) << x << "," << y;
    }
  }
}

TEST_F(DiagramsTest, CombinedBodyEndPoints) {
  struct Case {
    float slope, offset;
    int end;
    PixelPoint last;
  } const cases[] = {{0.15f, 72, 312, {311, 119}}, {0.15f, 72, 218, {217, 105}}, {-0.15f, 119, 312, {311, 72}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    diagrams_.run_approach(true, 156);
    diagrams_.run_merge(c.slope, c.offset, c.end, true);
    EXPECT_EQ(diagrams_.merged(), c.last);
    // Drawn there, its last dot inside it in colour 3.
    const long long x = c.last.x, y = c.last.y;
    EXPECT_EQ(pixel(static_cast<int>(x), static_cast<int>(y)), 1);
    EXPECT_EQ(pixel(static_cast<int>(x + 3), static_cast<int>(y + 4)), 3);
    // The bodies were erased before it started: only their dots are left.
    EXPECT_EQ(pixel(156, 95), 0);
    EXPECT_EQ(pixel(159, 98), 1 ^ 2);
    EXPECT_EQ(pixel(159, 104), 1 ^ 3);
  }
}

TEST_F(DiagramsTest, CombinedBodyPassesOverBodiesThatStay) {
  diagrams_.run_approach(true, 156);
  const console::graphics::Bitmap before = bitmap();
  diagrams_.run_merge(-0.15f, 119, 312, false);
  // The combined body went over both bodies; away from its dots they are as they were.
  for (int y = 95; y <= 107; ++y) {
    for (int x = 156; x <= 162; ++x) {
      if (y == 99 || y == 100) continue;  // its first dots: (160, 99), (162, 99), (164, 98)...
      EXPECT_EQ(pixel(x, y), before.at(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(pixel(156, 95), 2);
}

TEST_F(DiagramsTest, TwoXorPutsOfABodyLeaveTheScreenAsItWas) {
  diagrams_.run_approach(true, 20);
  diagrams_.draw_path_sketch(PathSketch::a);
  const console::graphics::Bitmap before = bitmap();
  for (const auto* image : {&diagrams_.square_image(), &diagrams_.ball_image(), &diagrams_.merged_image()}) {
    console_.put_block(155, 95, *image, console::graphics::PutAction::bitwise_xor);
    EXPECT_NE(bitmap().at(157, 98), before.at(157, 98));
    console_.put_block(155, 95, *image, console::graphics::PutAction::bitwise_xor);
    EXPECT_TRUE(bitmap() == before);
  }
}

TEST_F(DiagramsTest, MomentumVectorsWithBarsLinesArrowheadsAndLabels) {
  diagrams_.run_approach(true, 63);
  diagrams_.run_merge(0.15f, 72, 218, false);
  EXPECT_EQ(diagrams_.merged(), (PixelPoint{217, 105}));
  diagrams_.draw_momentum_vectors();
  // Bars two pixels thick in colour 3.
  for (int x = 70; x <= 89; ++x) {
    EXPECT_EQ(pixel(x, 41), 3) << x;
    EXPECT_EQ(pixel(x, 42), 3) << x;
  }
  for (int y = 44; y <= 55; ++y) EXPECT_EQ(pixel(66, y) & pixel(67, y), 3) << y;
  for (int y = 127; y <= 139; ++y) EXPECT_EQ(pixel(66, y) & pixel(67, y), 3) << y;
  for (int x = 225; x <= 264; ++x) EXPECT_EQ(pixel(x, 108) & pixel(x, 109), 3) << x;
  // Arrowhead corners.
  for (auto [x, y] : {std::pair{90, 45},
                      {90, 38},
                      {69, 56},
                      {64, 56},
                      {93, 54},
                      {90, 57},
                      {90, 146},
                      {69, 129},
                      {92, 133},
                      {87, 131},
                      {265, 112},
                      {265, 105},
                      {224, 114},
                      {219, 114},
                      {267, 115},
                      {263, 119}}) {
    EXPECT_EQ(pixel(x, y), 3) << x << "," << y;
  }
  // Resultants: the two parallel lines at their far ends.
  EXPECT_EQ(pixel(95, 58), 3);
  EXPECT_EQ(pixel(95, 59), 3);
  EXPECT_EQ(pixel(270, 117), 3);
  EXPECT_EQ(pixel(270, 118), 3);
  // The labels, the markers taking no columns.
  struct Label {
    int row, column;
    std::string text;
  } const labels[] = {{4, 12, "P1x"}, {8, 6, "P1y"},   {8, 13, "P1"},   {18, 13, "P2x"}, {15, 6, "P2y"},
                      {15, 13, "P2"}, {12, 30, "Ptx"}, {16, 27, "Pty"}, {16, 32, "Pt"}};
  for (const Label& label : labels) {
    EXPECT_EQ(text(label.row, label.column, static_cast<int>(label.text.size())), label.text) << label.text;
  }
}

TEST_F(DiagramsTest, ThetaMarksAndPathSketches) {
  diagrams_.draw_angle_marks();
  // A circle about (x + 2, y) and a bar through it from x - 2 to x + 6.
  for (int x = 79; x <= 87; ++x) EXPECT_EQ(pixel(x, 83), 3) << x;
  EXPECT_EQ(pixel(83, 80), 3);
  EXPECT_EQ(pixel(83, 86), 3);
  EXPECT_EQ(pixel(83, 82), 0);
  EXPECT_EQ(text(11, 12, 3), "(1)");
  EXPECT_EQ(text(14, 12, 3), "(2)");
  EXPECT_EQ(text(14, 34, 3), "(t)");
  console_.clear();
  diagrams_.draw_path_sketch(PathSketch::a);
  EXPECT_EQ(pixel(9, 9), 1);
  EXPECT_EQ(pixel(9, 162), 1);
  EXPECT_EQ(pixel(312, 125), 3);
  console_.clear();
  diagrams_.draw_path_sketch(PathSketch::b);
  EXPECT_EQ(pixel(9, 7), 1);
  EXPECT_EQ(pixel(9, 165), 1);
  EXPECT_EQ(pixel(312, 123), 1);
}

}  // namespace
}  // namespace sticky
