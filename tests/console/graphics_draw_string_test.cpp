/*
 * Runs strings of pen commands through draw_string and checks the pixels drawn and where the pen
 * stops. The pen position is the painter's last point, so point_set, paint and set_last_point move
 * it too, while colour, scale and angle live in a DrawState that carries over from one string to
 * the next. Small cases check single commands, faults and variables on a 40 by 30 bitmap. A large
 * chart then joins many strings and fills, where one wrong step would open an outline and let
 * paint escape.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/graphics/draw_string.h"
#include "console/runtime_error.h"

namespace console::graphics {
namespace {

// Counts over the whole bitmap, so a stray pixel anywhere upsets the total even where no test
// looks at that position.
int count_colour(const Bitmap& bitmap, int colour) {
  int count = 0;
  for (const std::uint8_t pixel : bitmap.pixels()) count += pixel == colour ? 1 : 0;
  return count;
}

// Calls to draw() within one test share the painter and the state, so a later string starts with
// the pen, colour, scale and angle that the earlier ones left.
class DrawString : public ::testing::Test {
 protected:
  void draw(std::string_view commands) { draw_string(painter, state, commands); }

  Bitmap bitmap{40, 30};
  // Must be declared after the bitmap it draws into, since members are constructed in the order of
  // their declaration.
  Painter painter{bitmap, ScreenMode::colour_320x200};
  DrawState state;
};

TEST_F(DrawString, ASquareClosesAndThePenEndsWhereItStarted) {
  painter.set_last_point({10, 10});
  draw("R4D4L4U4");
  EXPECT_EQ(painter.last_point(), (PixelPoint{10, 10}));
  // A side of 4 steps covers 5 pixels, but the corners are shared, so the outline has 4 x 4 = 16
  // pixels around an inside of 3 x 3 = 9.
  EXPECT_EQ(count_colour(bitmap, 3), 16);
  painter.paint(12, 12, 1, 3);
  EXPECT_EQ(count_colour(bitmap, 1), 9);
}

TEST_F(DrawString, EachDirectionMovesItsWayAndACountDefaultsToOne) {
  struct Case {
    std::string commands;
    PixelPoint end;
  };
  // The ends are counted from (20, 15). Besides the directions, the cases cover small letters, a
  // blank before the number, and blanks and a semicolon between commands: "u2 ; d1" goes up to row
  // 13 and back to 14.
  for (const Case& test : std::vector<Case>{{"U", {20, 14}},
                                            {"D3", {20, 18}},
                                            {"L 2", {18, 15}},
                                            {"r12", {32, 15}},
                                            {"E2", {22, 13}},
                                            {"F", {21, 16}},
                                            {"G2", {18, 17}},
                                            {"h3", {17, 12}},
                                            {"u2 ; d1", {20, 14}}}) {
    painter.set_last_point({20, 15});
    draw(test.commands);
    EXPECT_EQ(painter.last_point(), test.end) << test.commands;
  }
}

TEST_F(DrawString, AMoveWithASignedFirstNumberIsRelativeInBothCoordinates) {
  painter.set_last_point({20, 15});
  // The 1 has no sign of its own, yet it is added to y because the sign of the first number
  // decides for both: (20 - 8, 15 + 1).
  draw("Bm-8,1");
  EXPECT_EQ(painter.last_point(), (PixelPoint{12, 16}));
  draw("BM+3,-2");
  EXPECT_EQ(painter.last_point(), (PixelPoint{15, 14}));
  draw("M5,6");
  EXPECT_EQ(painter.last_point(), (PixelPoint{5, 6}));
  EXPECT_EQ(count_colour(bitmap, 3), 11);  // only the last move drew: (15,14) to (5,6)
  EXPECT_EQ(bitmap.at(15, 14), 3);
  EXPECT_EQ(bitmap.at(5, 6), 3);
}

TEST_F(DrawString, BMovesWithoutDrawingAndNReturnsAfterDrawing) {
  painter.set_last_point({5, 5});
  draw("BR5");
  EXPECT_EQ(count_colour(bitmap, 3), 0);
  // Both strokes start at (10, 5) because N brings the pen back. Each covers 6 pixels and they
  // share the first, so 11 are drawn.
  draw("NR5ND5");
  EXPECT_EQ(painter.last_point(), (PixelPoint{10, 5}));
  EXPECT_EQ(count_colour(bitmap, 3), 11);
  EXPECT_EQ(bitmap.at(15, 5), 3);
  EXPECT_EQ(bitmap.at(10, 10), 3);
  draw("B C1 R2");  // the prefix waits for the next move, past other commands
  EXPECT_EQ(count_colour(bitmap, 1), 0);
}

TEST_F(DrawString, TheColourPersistsFromOneStringToTheNext) {
  painter.set_last_point({0, 0});
  draw("C1R3");
  draw("D3");
  // The first stroke draws 4 pixels and the second adds 3, since its first pixel is already
  // coloured.
  EXPECT_EQ(count_colour(bitmap, 1), 7);
  painter.point_set(0, 10, 0);  // a point in another colour does not change the pen's
  draw("R3");
  EXPECT_EQ(bitmap.at(3, 10), 1);
}

TEST_F(DrawString, ScaleAndTurnsChangeTheSteps) {
  painter.set_last_point({20, 15});
  draw("S8R2");  // 8/4 pixels a step
  EXPECT_EQ(painter.last_point(), (PixelPoint{24, 15}));
  // A scale replaces the one before it: 4 steps at 2/4 of a pixel move 2, from 24 to 26.
  draw("S2R4");
  EXPECT_EQ(painter.last_point(), (PixelPoint{26, 15}));
  draw("S4A1R3");  // a quarter turn anticlockwise: right becomes up
  EXPECT_EQ(painter.last_point(), (PixelPoint{26, 12}));
  draw("A2R3");
  EXPECT_EQ(painter.last_point(), (PixelPoint{23, 12}));
  // TA replaces the turn set by A instead of adding to it. Half a turn plus 90 degrees would have
  // sent "up" to the right.
  draw("TA90U2");  // up becomes left
  EXPECT_EQ(painter.last_point(), (PixelPoint{21, 12}));
  draw("TA-90U2");
  EXPECT_EQ(painter.last_point(), (PixelPoint{23, 12}));
  draw("TA45R4");  // 4 x (cos 45, -sin 45) = 2.83 each way
  EXPECT_EQ(painter.last_point(), (PixelPoint{26, 9}));
  draw("TA0M+2,0");  // relative moves are scaled and turned too, absolute ones are not
  EXPECT_EQ(painter.last_point(), (PixelPoint{28, 9}));
}

TEST_F(DrawString, PPaintsFromThePen) {
  painter.set_last_point({10, 10});
  // The square's outline runs from (10, 10) to (16, 16). BF2 lifts the pen over it to (12, 12),
  // and the paint then fills the 5 x 5 pixels inside.
  draw("R6D6L6U6BF2P1,3");
  EXPECT_EQ(count_colour(bitmap, 1), 25);
}

TEST_F(DrawString, AMalformedStringDrawsWhatItCanAndReportsTheFault) {
  struct Case {
    std::string commands;
    int pixels_drawn;
    std::string message_part;
  };
  // The leading R4 draws 5 pixels and leaves the pen at (5, 1) before the fault. Commands after
  // the fault do not run, as the R2 behind C300 shows. Positions in messages count from 1: in
  // "R4C300R2" the C is character 3.
  for (const Case& test : std::vector<Case>{
           {"R4Z3", 5, "unknown command 'Z'"},
           {"R4M10", 5, "M needs x,y"},
           {"R4M10,", 5, "M needs x,y"},
           {"R4C", 5, "C needs a colour number"},
           {"R4C300R2", 5, "C 300 is outside 0-255 at character 3"},
           {"R4C99999999999", 5, "C 99999999999 is outside 0-255"},  // as typed
           {"R4S0", 5, "S 0 is outside 1-255"},
           {"R4S- 3", 5, "S - 3 is outside 1-255"},
           {"R4A4", 5, "A 4 is outside 0-3"},
           {"R4T5", 5, "T must be followed by A"},
           {"R4TA400", 5, "TA 400 is outside -360 to 360"},
           {"R4P1,256", 5, "P 256 is outside 0-255"},
           {"R4X\"sub\"", 5, "not supported"},
           {"R4C=colour;", 5, "unknown variable \"colour\" at character 4"},
           {"R4TA=wide;", 5, "TA =wide; (400) is outside -360 to 360"},
       }) {
    // A new screen and state for each case keep the pixels and settings of one faulty string out
    // of the next count.
    Bitmap fresh(40, 30);
    Painter fresh_painter(fresh, ScreenMode::colour_320x200);
    DrawState fresh_state;
    fresh_painter.set_last_point({1, 1});
    try {
      const StringVariable wide{"wide", 400};
      // One variable is passed, so "wide" is found and fails on its value 400, while "colour"
      // fails because its name is unknown.
      draw_string(fresh_painter, fresh_state, test.commands, {&wide, 1});
      ADD_FAILURE() << test.commands << " was accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::illegal_function_call);
      EXPECT_NE(std::string(error.what()).find(test.message_part), std::string::npos)
          << test.commands << ": " << error.what();
    }
    EXPECT_EQ(count_colour(fresh, 3), test.pixels_drawn) << test.commands;
    EXPECT_EQ(fresh_painter.last_point(), (PixelPoint{5, 1})) << test.commands;
  }
}

TEST_F(DrawString, NumbersMayComeFromVariablesRoundedToTheNearestWhole) {
  const std::vector<StringVariable> variables = {{"ink", 1}, {"size", 2.5}, {"turn", 90}, {"x", 3.4f}, {"y", -0.5}};
  painter.set_last_point({20, 15});
  draw_string(painter, state, "C=INK;U=size;", variables);  // 2.5 rounds away from zero
  // U=size; moves 3 up from row 15, and with its starting pixel that makes 4 pixels of colour 1.
  // INK finds "ink", so the case of a name does not matter.
  EXPECT_EQ(painter.last_point(), (PixelPoint{20, 12}));
  EXPECT_EQ(count_colour(bitmap, 1), 4);
  draw_string(painter, state, "TA=turn;BR2", variables);
  EXPECT_EQ(painter.last_point(), (PixelPoint{20, 10}));
  draw_string(painter, state, "BM=x;,=y;", variables);  // a variable's value has no sign
  // 3.4 rounds to 3 and -0.5 to -1. The negative value does not make the move relative, the turn
  // of 90 degrees does not affect it, and the pen may rest above the screen.
  EXPECT_EQ(painter.last_point(), (PixelPoint{3, -1}));
}

TEST_F(DrawString, HugeCountsAreClippedAndThePenStillAddsUp) {
  painter.set_last_point({20, 15});
  draw("R99999999999999999999");
  draw("L999999999");
  // The first count is held at 1,000,000,000: 20 + 1,000,000,000 - 999,999,999 = 21. The pen's
  // position itself is not cut off at the screen edge.
  EXPECT_EQ(painter.last_point(), (PixelPoint{21, 15}));
  for (int x = 20; x < 40; ++x) EXPECT_EQ(bitmap.at(x, 15), 3) << x;
  draw("S255U999999999E999999999");  // far off the screen; nothing beyond it is touched
  EXPECT_EQ(bitmap.pixels().size(), 40u * 30u);
}

// The coast lines of the storm chart, drawn continuing from set points and then painted
// land-colour from inside; the outlines must close against each other and the screen
// edges, so the paint stays on land and the sea stays background.
class DrawStringStormChart : public ::testing::Test {
 protected:
  // The strings are numbered from 1 and use signed, relative moves, so each goes on from where the
  // pen was left. Changing the order or a single step shifts what follows and can open an outline.
  static constexpr const char* coast[] = {
      "F3D1G1F2G2L2M-20,+16M-2,+4L1M-6,+12D4M+4,+8M+4,+12D1F2G2M-2,+6",
      "D1G2DGL4BM+4,-2L3UHM-5,-7LHUHU2H3U3EUEU3H2U3H5L2M-4,+2H3L2H1L9Gl4U3G3L9gr2DGF2gh2Lg2L5",
      "M-6,-4g2M-11,-1m-4,+2h2gf2m-16,+13D10fd4",
      "Gl2gD15F3M+11,+26 M+10,+2R8FR8e3r",
      "e2M+2,-10U2M+15,-3F1R6M+2,+6G5D6G2M-2,+6",
      "L2U4G2d3rD7G4D1M+4,+3r4efR8E2FR4F1R6M+4,+1R4F2G2F1D5",
      "G3D9G2D4Fd4GF3D3F3DR3M+7,+2M+12,-4",
      "c3F1D2f2dfdf3g2r2D2g3ldFD2 f5r2F12 R8 M+30,+12r4 M+12,-3 er3f  m+7,+3f12r6",
      "M+14,+7M+7,+1e2r2f3dl2h2lgf14D5F4R3U3ef4D3F2D3 Br23e3h5",
      "h3l7h5er9M+8,+6frum+5,-6R2U5M+5,-3R2E2R4M+12,-5F2D1l2Glg2fD2f",
      "M+14,-1e2Uhl2u2R3F3R4F1D1R18F3M+19,-2d2l3d2M+10,+5M+9,+8",
      "c3  BM-8,-14L5e2U2hR6dgD2L1G BM-4,-14U2 BM+3,-2U1 BM+2,-2U2 bm+10,+3u2 bm-8,-2U2",
      "BU4h3gfdfeluh BM-3,-5U2 BM-2,-3U1r1 BM-3,-4U1 BU2U1 BH2U1 BG4h1 BL6L2 bu3r1",
      "Bm-8,1G2L9eUeu2R4fR3F2",
      "Bm-21,-5E2U2M-6,-2ueuL3H1L2M-11,-2g2H1L2hl3G2D1r3d2M+4,+5d2L12dfR13F4E3uR3E2R5Fe2f "
      "bm-28,-2lhl",
      "Bm-31,+4Gl2d2R2F2R10EUL2m-9,-3 BM-28,-26UHLgGR3ul2",
      "Bm-13,0E1R3U2eR2E2M+11,-2r4M+10,+2F2R6f2M+11,+7R3d2R4F2R4fdM-10,+3lH1L6M-11,+2",
      "E4r2eu2h2M-7,-2H2uhM-10,-3Hr2uhL4M-10,+3gl2gdL6C3",
      "BM+42,-13U2L1D2 BU4U3H3G1D2F3 BM+7,-13U2H2l BLbgL4",
      "BM+13,+7f2dg BF2br4F3 Br7D bg3f",
      "Bf7bdF2g2 bd6bf2eder be4bf2f2",
      "f2M+14,+9D3fM+4,+7R3e2M+4,-5R8F3RF1M+5,+11 M+4,+11 M+9,+4r2",
  };

  // Draws the strings from first to last, both included; the numbers start at 1 and the array
  // index at 0, hence the subtraction.
  void strings(int first, int last) {
    for (int number = first; number <= last; ++number) draw_string(painter, state, coast[number - 1]);
  }

  // The order matters: point_set places the pen for the strings after it, and a paint needs the
  // outlines around its seed to be complete. The paints use 2 for the land and stop at the coast
  // colour 3.
  void draw_chart() {
    painter.point_set(196, 0, 3);
    strings(1, 7);
    painter.point_set(0, 96, 3);
    strings(8, 9);
    painter.paint(40, 80, 2, 3);
    painter.point_set(194, 199, 3);
    strings(10, 21);
    painter.paint(80, 0, 2, 3);
    // Colour 0 places the pen for the last string without leaving a visible dot.
    painter.point_set(0, 30, 0);
    strings(22, 22);
    painter.point_set(273, 28, 3);
    draw_string(painter, state, "C3R1D1L1");
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {220, 194}, {180, 100}, {234, 132}, {265, 134}, {194, 134}, {300, 184}, {185, 83}}) {
      painter.paint(static_cast<float>(x), static_cast<float>(y), 2, 3);
    }
  }

  Bitmap bitmap{320, 200};
  Painter painter{bitmap, ScreenMode::colour_320x200};
  DrawState state;
};

TEST_F(DrawStringStormChart, ThePaintedLandStaysInsideTheCoasts) {
  draw_chart();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 80}, {100, 100}, {280, 50}, {200, 160}, {20, 180}}) {
    EXPECT_EQ(bitmap.at(x, y), 0) << "sea at " << x << "," << y;
  }
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{40, 20}, {40, 120}, {165, 50}, {150, 150}, {200, 115}, {250, 195}}) {
    EXPECT_EQ(bitmap.at(x, y), 2) << "land at " << x << "," << y;
  }
  // A paint leaves the last point at its seed, so the pen ends at the last of the seeds painted.
  EXPECT_EQ(painter.last_point(), (PixelPoint{185, 83}));
}

TEST_F(DrawStringStormChart, AnIslandStringClosesOnItselfAndLeavesThePenAtItsEnd) {
  painter.set_last_point({100, 100});
  draw_string(painter, state, "Bm-8,1G2L9eUeu2R4fR3F2");
  // The outline starts at (92, 101) and the string ends one pixel to the right of that, at (93,
  // 101), which is near enough to close it.
  EXPECT_EQ(painter.last_point(), (PixelPoint{93, 101}));
  EXPECT_EQ(bitmap.at(100, 100), 0);  // the move to the start drew nothing
  painter.paint(87, 101, 1, 3);
  EXPECT_EQ(count_colour(bitmap, 1), 4 + 8 + 9 + 8);  // rows 99 to 102 inside the outline
}

TEST_F(DrawStringStormChart, TheFixMarkerStringDrawsASolidSquare) {
  painter.point_set(290, 24, 1);
  // From (290, 24) the pen goes to (289, 23), then round by (291, 23), (291, 25) and (289, 25) to
  // (289, 24). That rings the centre, which point_set has already coloured.
  draw_string(painter, state, "C1h1r2d2l2u");
  EXPECT_EQ(painter.last_point(), (PixelPoint{289, 24}));
  for (int y = 23; y <= 25; ++y) {
    for (int x = 289; x <= 291; ++x) EXPECT_EQ(bitmap.at(x, y), 1) << x << "," << y;
  }
  EXPECT_EQ(count_colour(bitmap, 1), 9);
}

}  // namespace
}  // namespace console::graphics
