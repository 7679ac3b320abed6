// The graphics modes as the console shows them: text drawn into the pixels, the frame
// through each mode's palette, the stereo board's planes, and music on the virtual clock.
#include "console/graphics_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "console/headless/headless_backend.h"

namespace console {
namespace {

struct Harness {
  Harness() : backend({}), console(backend) { backend.keep_tones(true); }
  Frame frame() const {
    Frame result;
    console.compose(result, true);
    return result;
  }
  HeadlessBackend backend;
  Console console;
};

TEST(GraphicsScreen, EachModeComposesItsOwnSize) {
  struct Case {
    int mode, width, height, columns;
  } cases[] = {{0, 640, 350, 80}, {1, 320, 200, 40}, {2, 640, 200, 80}, {9, 640, 350, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Harness h;
    h.console.screen(c.mode);
    EXPECT_EQ(h.console.screen_mode(), c.mode);
    EXPECT_EQ(h.console.text_screen().columns(), c.columns);
    const Frame frame = h.frame();
    EXPECT_EQ(frame.active.width, c.width);
    EXPECT_EQ(frame.active.height, c.height);
  }
}

TEST(GraphicsScreen, TextIsDrawnIntoThePixelsAndKeptAsCharacters) {
  Harness h;
  h.console.screen(1);
  h.console.graphics_colour(1, 0);  // blue background, green/red/brown
  h.console.locate(2, 3);
  h.console.print("H");
  EXPECT_EQ(h.console.text_screen().row_text(2).substr(2, 1), "H");
  // "H" in the 8x8 font has its left stem lit on the glyph's first rows; text uses
  // colour 3 (brown in palette 0) on colour 0 (the background).
  const Frame frame = h.frame();
  int lit = 0;
  for (int y = 8; y < 16; ++y)
    for (int x = 16; x < 24; ++x) lit += frame.active.at(x, y) == 0xAA5500;
  EXPECT_GT(lit, 10);
  EXPECT_EQ(frame.active.at(0, 0), 0x0000AA);
  EXPECT_EQ(frame.border, 0x0000AAu);
}

TEST(GraphicsScreen, ScrollingMovesThePixelsOfRowsOneTo24) {
  Harness h;
  h.console.screen(2);
  h.console.locate(24, 1);
  h.console.print_line("X");
  // The X moved from row 24 (pixels 184-191) to row 23 (176-183).
  const Frame frame = h.frame();
  int lit_row_23 = 0, lit_row_24 = 0;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      lit_row_23 += frame.active.at(x, 176 + y) != 0;
      lit_row_24 += frame.active.at(x, 184 + y) != 0;
    }
  }
  EXPECT_GT(lit_row_23, 0);
  EXPECT_EQ(lit_row_24, 0);
}

TEST(GraphicsScreen, Mode9PaletteMapsAttributesToTheSixtyFourColours) {
  Harness h;
  h.console.screen(9);
  h.console.line(0, 0, 10, 0, graphics::LineOptions{1});
  EXPECT_EQ(h.frame().active.at(5, 0), 0x0000AAu);
  h.console.palette(1, 63);
  EXPECT_EQ(h.frame().active.at(5, 0), 0xFFFFFFu);
  EXPECT_THROW(h.console.palette(16, 1), RuntimeError);
  EXPECT_THROW(h.console.palette(1, 64), RuntimeError);
}

TEST(GraphicsScreen, DrawingNeedsAGraphicsMode) {
  Harness h;
  EXPECT_THROW(h.console.line(0, 0, 1, 1), RuntimeError);
  EXPECT_THROW(h.console.draw("U4"), RuntimeError);
  EXPECT_THROW(h.console.screen(3), RuntimeError);
  EXPECT_NO_THROW(h.console.port_out(0x3D8, 0x8A));  // nothing listens in text mode
}

TEST(GraphicsScreen, StereoBoardShowsTwoPlanesAndTheirOverlap) {
  Harness h;
  h.console.screen(2);
  h.console.port_out(0x3D8, 0x8A);
  h.console.port_out(0x3D9, 0);
  h.console.line(0, 0, 20, 0, graphics::LineOptions{1});  // first plane: x 0-20
  h.console.port_out(0x3DD, 0x60);
  h.console.line(10, 0, 30, 0, graphics::LineOptions{2});  // second plane: x 10-30
  h.console.port_out(0x3DD, 0x20);
  h.console.port_out(0x3E0, 0xFF);  // not the board's: ignored
  const Frame dim = h.frame();
  const Rgb first = dim.active.at(5, 0), overlap = dim.active.at(15, 0), second = dim.active.at(25, 0);
  EXPECT_EQ(first, 0x00AA00u);    // green
  EXPECT_EQ(second, 0xAA0000u);   // red
  EXPECT_EQ(overlap, 0xAA5500u);  // brown
  EXPECT_EQ(dim.active.at(35, 0), 0u);
  h.console.port_out(0x3D9, 16);  // the bright set
  const Frame bright = h.frame();
  EXPECT_EQ(bright.active.at(5, 0), 0x55FF55u);
  EXPECT_EQ(bright.active.at(25, 0), 0xFF5555u);
  EXPECT_EQ(bright.active.at(15, 0), 0xFFFF55u);
}

// The second plane draws through the same window and viewport as the first.
TEST(GraphicsScreen, StereoBoardsSecondPlaneKeepsTheLogicalWindow) {
  Harness h;
  h.console.screen(2);
  h.console.port_out(0x3D8, 0x8A);
  h.console.window(0, 0, 64, 20);  // ten pixels a unit across
  h.console.port_out(0x3DD, 0x60);
  h.console.point_set(3, 0, 1);
  EXPECT_EQ(h.console.graphics_screen()->plane(1).at(30, 0), 1);
  EXPECT_EQ(h.console.graphics_screen()->plane(1).at(3, 0), 0);
}

TEST(GraphicsScreen, Mode1ColourSelectPortPicksTheBrightColours) {
  Harness h;
  h.console.screen(1);
  h.console.graphics_colour(0, 0);
  h.console.point_set(1, 1, 2);
  EXPECT_EQ(h.frame().active.at(1, 1), 0xAA0000u);  // red
  h.console.port_out(0x3D9, 0x10);
  EXPECT_EQ(h.frame().active.at(1, 1), 0xFF5555u);  // light red
  h.console.port_out(0x3D9, 0x30);
  EXPECT_EQ(h.frame().active.at(1, 1), 0xFF55FFu);  // light magenta
}

TEST(GraphicsScreen, DrawingStringsAndBlocksGoThroughTheConsole) {
  Harness h;
  h.console.screen(1);
  h.console.draw("BM10,10 R4 D4 L4 U4");
  h.console.paint(12, 12, 2, 3);
  EXPECT_EQ(h.console.point(12, 12), 2);
  const graphics::BlockImage block = h.console.get_block(10, 10, 14, 14);
  h.console.put_block(100, 100, block, graphics::PutAction::pset);
  EXPECT_EQ(h.console.point(102, 102), 2);
  EXPECT_EQ(h.console.point(100, 100), 3);
  EXPECT_THROW(h.console.put_block(318, 198, block, graphics::PutAction::pset), RuntimeError);
}

// The screen text follows the pixels: an operation that sets every pixel of a cell
// replaces its character, one that covers it in part or mixes with what is there keeps
// it. Every case starts from a screen full of "X"s and names the block of cells (rows,
// columns) that must come out blank, or none.
TEST(GraphicsScreen, PixelsThatReplaceAWholeCellReplaceItsCharacter) {
  using graphics::LineShape;
  using graphics::PutAction;
  struct Block {
    int first_row, first_column, last_row, last_column;
  };
  constexpr Block none{0, 0, -1, -1};
  const auto box = [](float x0, float y0, float x1, float y1) {
    return [=](Console& c) { c.line(x0, y0, x1, y1, {.colour = 1, .shape = LineShape::filled_box}); };
  };
  const auto put = [](float x, float y, int width, int height, PutAction action) {
    return [=](Console& c) {
      graphics::BlockImage block(width, height, c.screen_mode() == 1 ? 2 : c.screen_mode() == 9 ? 4 : 1);
      for (int row = 0; row < height; ++row) block.set_pixel(row % width, row, 1);
      c.put_block(x, y, block, action);
    };
  };
  struct Case {
    const char* what;
    int mode;
    std::function<void(Console&)> operation;
    Block forgotten;
  } cases[] = {
      {"box on cell edges, 8x8", 1, box(16, 8, 39, 15), {2, 3, 2, 5}},
      {"box a pixel past the edges", 1, box(15, 7, 40, 16), {2, 3, 2, 5}},
      {"box a pixel short on the left", 1, box(17, 8, 39, 15), {2, 4, 2, 5}},
      {"box a pixel short at the bottom", 1, box(16, 8, 39, 14), none},
      {"corners in any order", 2, box(639, 199, 624, 184), {24, 79, 25, 80}},
      {"box over 8x14 cells", 9, box(0, 14, 15, 27), {2, 1, 2, 2}},
      {"box a pixel short of 14 rows", 9, box(0, 14, 15, 26), none},
      {"whole screen, 80 columns", 9, box(0, 0, 639, 349), {1, 1, 25, 80}},
      {"put with PSET", 2, put(624, 184, 16, 16, PutAction::pset), {24, 79, 25, 80}},
      {"put with PRESET", 1, put(0, 0, 12, 8, PutAction::preset), {1, 1, 1, 1}},
      {"put with XOR", 1, put(0, 0, 16, 16, PutAction::bitwise_xor), none},
      {"put with OR", 1, put(0, 0, 16, 16, PutAction::bitwise_or), none},
      {"put with AND", 1, put(0, 0, 16, 16, PutAction::bitwise_and), none},
      {"viewport fill", 1, [](Console& c) { c.viewport(8, 8, 23, 15, 2); }, {2, 2, 2, 3}},
      {"viewport without fill", 1, [](Console& c) { c.viewport(8, 8, 23, 15); }, none},
      {"box clipped to the viewport through a window",
       1,
       [box](Console& c) {
         c.viewport(80, 40, 159, 79);
         c.window(0, 0, 1, 1);
         box(-1, -1, 2, 2)(c);
       },
       {6, 11, 10, 20}},
      {"put clipped to the viewport",
       1,
       [put](Console& c) {
         c.viewport(0, 0, 11, 199);
         put(0, 0, 16, 8, PutAction::pset)(c);
       },
       {1, 1, 1, 1}},
      {"points, lines, circles, paint, outlines", 1,
       [](Console& c) {
         for (int y = 0; y < 200; ++y) c.line(0, static_cast<float>(y), 319, static_cast<float>(y), {.colour = 1});
         c.point_set(4, 4, 2);
         c.circle(160, 100, 50, {.colour = 2});
         c.paint(160, 100, 2, 2);
         c.line(0, 0, 319, 199, {.colour = 2, .shape = LineShape::box});
         c.draw("BM0,0 C2 R8 D8 L8 U8");
       },
       none},
      {"the screen cleared", 2, [](Console& c) { c.clear(); }, {1, 1, 25, 80}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Harness h;
    h.console.screen(test.mode);
    const int columns = h.console.text_screen().columns();
    for (int row = 1; row <= TextScreen::rows; ++row) {
      h.console.locate(row, 1);
      h.console.print(std::string(static_cast<std::size_t>(columns), 'X'));
    }
    test.operation(h.console);
    const Block& f = test.forgotten;
    for (int row = 1; row <= TextScreen::rows; ++row) {
      std::string expected;
      for (int column = 1; column <= columns; ++column) {
        const bool inside =
            row >= f.first_row && row <= f.last_row && column >= f.first_column && column <= f.last_column;
        expected += inside ? ' ' : 'X';
      }
      ASSERT_EQ(h.console.text_screen().row_text(row), expected) << "row " << row;
    }
  }
}

// A character moved out of its cell by XOR puts still reads as printed, and text printed
// over a filled box reads again.
TEST(GraphicsScreen, TextMovedByXorOrPrintedOverAFillStillReads) {
  Harness h;
  h.console.screen(1);
  h.console.locate(5, 3);
  h.console.print("a2");
  const graphics::BlockImage cell = h.console.get_block(16, 32, 23, 39);
  h.console.put_block(16, 32, cell, graphics::PutAction::bitwise_xor);
  h.console.put_block(16, 36, cell, graphics::PutAction::bitwise_xor);
  EXPECT_EQ(h.console.text_screen().row_text(5).substr(0, 5), "  a2 ");
  h.console.line(0, 0, 319, 199, {.colour = 2, .shape = graphics::LineShape::filled_box});
  h.console.locate(5, 3);
  h.console.print("b");
  EXPECT_EQ(h.console.text_screen().row_text(5).substr(0, 5), "  b  ");
}

TEST(Music, ForegroundWaitsUntilTheEndBackgroundOnlyForRoom) {
  Harness h;
  h.console.play("T120L4MLC");  // foreground, legato: one entry of 500 ms, C of octave 4
  EXPECT_DOUBLE_EQ(h.console.now_ms(), 500);
  ASSERT_EQ(h.backend.tones().size(), 1u);
  EXPECT_NEAR(h.backend.tones()[0].frequency_hz, 523.25, 0.01);

  h.console.play("MB");
  const double start = h.console.now_ms();
  for (int i = 0; i < 32; ++i) h.console.play("N46");
  // One note sounds and 31 wait: no waiting yet.
  EXPECT_DOUBLE_EQ(h.console.now_ms(), start);
  EXPECT_EQ(h.console.music_queue_length(), 31);
  h.console.play("N46N46");
  // The queue was full: the call waited until the first note ended.
  EXPECT_DOUBLE_EQ(h.console.now_ms(), start + 500);
  h.console.play("MF");
  h.console.play("P64");
  EXPECT_DOUBLE_EQ(h.console.now_ms(), start + 34 * 500 + 500.0 / 16);
}

TEST(Music, MalformedStringPlaysWhatCameBeforeAndReportsTheFault) {
  Harness h;
  EXPECT_THROW(h.console.play("MLL8CDXE"), RuntimeError);
  EXPECT_EQ(h.backend.tones().size(), 2u);
}

TEST(Music, ToneOfZeroTicksStopsTheSound) {
  Harness h;
  h.console.play("MBL1CDEF");
  h.console.tone(440, 0);
  EXPECT_EQ(h.console.music_queue_length(), 0);
}

}  // namespace
}  // namespace console
