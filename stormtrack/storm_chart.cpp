/*
 * Draws a map with coasts, land, grid and labels on the 320x200 four-colour screen and plots a
 * storm's fixes over it. The first drawing builds the map step by step, cuts the storm symbol and
 * the fix marker out of the screen, and keeps the finished picture; later drawings just put that
 * picture back. Plotting therefore draws the map first, since the picture and both symbols come
 * from it. Symbols and grid lines are put with XOR, so putting a symbol a second time at the same
 * place removes it, provided nothing there has changed in between.
 */
#include "stormtrack/storm_chart.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace stormtrack {
namespace {

using console::Console;
using console::graphics::BlockImage;
using console::graphics::CircleOptions;
using console::graphics::LineOptions;
using console::graphics::LineShape;
using console::graphics::PutAction;

constexpr int chart_mode = 1;
constexpr int sea_background = 1;  // blue
constexpr int colour_set = 1;      // cyan, magenta, white
// Two bits give the colours 0 to 3, so a label 30 bits wide covers 15 pixels and one of 46 bits
// covers 23.
constexpr int bits_per_pixel = 2;

constexpr int sea = 0;
constexpr int cyan = 1;
constexpr int land = 2;
constexpr int coast = 3;

constexpr int screen_right = 319;
constexpr int screen_bottom = 199;

// The digit labels as 16-bit words: width in bits, height, the pixel rows (two bytes a
// word, low byte first) and one spare word.
constexpr std::int16_t label_100[] = {46,   7,    15, -4033, -4033, 63, 15600, 15600, 15,    -784,  -784,  15,
                                      -781, -781, 15, 15615, 15615, 15, 15612, 15612, -3841, -4033, -4033, 0};
constexpr std::int16_t label_90[] = {30,   7,     -16321, -4033,  -3856, 15600, -3856, -784, -4033,
                                     -781, -4096, 15615,  -16381, 15612, 63,    -4033, 0};
constexpr std::int16_t label_80[] = {30,   7,     -16321, -4033, -3856, 15600,  -3856, -784, -16321,
                                     -781, -3856, 15615,  -3856, 15612, -16321, -4033, 0};
constexpr std::int16_t label_70[] = {30,   7,  -3841, -4033, -3856, 15600, -4096, -784, -16381,
                                     -781, 15, 15615, 15,    15612, 15,    -4033, 0};
constexpr std::int16_t label_60[] = {30,   7,     -16369, -4033, 60,    15600,  240,   -784, -16129,
                                     -781, -3856, 15615,  -3856, 15612, -16321, -4033, 0};
constexpr std::int16_t label_35[] = {30,    7,     -16321, -3841, -3856, 240,    -4096,  -16129, -16369,
                                     -4096, -4096, -4096,  -3856, -3856, -16321, -16321, 0};
constexpr std::int16_t label_30[] = {30,   7,     -16321, -4033, -3856, 15600,  -4096, -784, -16369,
                                     -781, -4096, 15615,  -3856, 15612, -16321, -4033, 0};
constexpr std::int16_t label_25[] = {30,    7,  -16321, -3841, -3856, 240,   -4096,  -16129, -16369,
                                     -4096, 60, -4096,  -3856, -3856, -3841, -16321, 0};
constexpr std::int16_t label_20[] = {30,   7,  -16321, -4033, -3856, 15600, -4096, -784, -16369,
                                     -781, 60, 15615,  -3856, 15612, -3841, -4033, 0};
constexpr std::int16_t label_15[] = {30,    7,  15,    -3841, 63,    240,   15,     -16129, 15,
                                     -4096, 15, -4096, 15,    -3856, -3841, -16321, 0};
constexpr std::int16_t label_10[] = {30,   7,  15,    -4033, 63,    15600, 15,    -784, 15,
                                     -781, 15, 15615, 15,    15612, -3841, -4033, 0};
// A row of 46 bits takes 6 bytes, so 7 rows are 21 words, and with width, height and spare word
// 24. A row of 30 bits takes 4 bytes: 14 words and the same three make 17.
static_assert(std::size(label_100) == 24 && std::size(label_90) == 17);

// The order must match LabelIndex, whose values index the blocks built from this table.
const std::span<const std::int16_t> label_table[StormChart::label_count] = {
    label_100, label_90, label_80, label_70, label_60, label_35, label_30, label_25, label_20, label_15, label_10,
};
enum LabelIndex { l100, l90, l80, l70, l60, l35, l30, l25, l20, l15, l10 };

// The coasts, drawn from the last point in colour 3 until a C command says otherwise.
constexpr std::string_view coast_strings[] = {
    "F3D1G1F2G2L2M-20,+16M-2,+4L1M-6,+12D4M+4,+8M+4,+12D1F2G2M-2,+6",                                  // 1
    "D1G2DGL4BM+4,-2L3UHM-5,-7LHUHU2H3U3EUEU3H2U3H5L2M-4,+2H3L2H1L9Gl4U3G3L9gr2DGF2gh2Lg2L5",          // 2
    "M-6,-4g2M-11,-1m-4,+2h2gf2m-16,+13D10fd4",                                                        // 3
    "Gl2gD15F3M+11,+26 M+10,+2R8FR8e3r",                                                               // 4
    "e2M+2,-10U2M+15,-3F1R6M+2,+6G5D6G2M-2,+6",                                                        // 5
    "L2U4G2d3rD7G4D1M+4,+3r4efR8E2FR4F1R6M+4,+1R4F2G2F1D5",                                            // 6
    "G3D9G2D4Fd4GF3D3F3DR3M+7,+2M+12,-4",                                                              // 7
    "c3F1D2f2dfdf3g2r2D2g3ldFD2 f5r2F12 R8 M+30,+12r4 M+12,-3 er3f  m+7,+3f12r6",                      // 8
    "M+14,+7M+7,+1e2r2f3dl2h2lgf14D5F4R3U3ef4D3F2D3 Br23e3h5",                                         // 9
    "h3l7h5er9M+8,+6frum+5,-6R2U5M+5,-3R2E2R4M+12,-5F2D1l2Glg2fD2f",                                   // 10
    "M+14,-1e2Uhl2u2R3F3R4F1D1R18F3M+19,-2d2l3d2M+10,+5M+9,+8",                                        // 11
    "c3  BM-8,-14L5e2U2hR6dgD2L1G BM-4,-14U2 BM+3,-2U1 BM+2,-2U2 bm+10,+3u2 bm-8,-2U2",                // 12
    "BU4h3gfdfeluh BM-3,-5U2 BM-2,-3U1r1 BM-3,-4U1 BU2U1 BH2U1 BG4h1 BL6L2 bu3r1",                     // 13
    "Bm-8,1G2L9eUeu2R4fR3F2",                                                                          // 14
    "Bm-21,-5E2U2M-6,-2ueuL3H1L2M-11,-2g2H1L2hl3G2D1r3d2M+4,+5d2L12dfR13F4E3uR3E2R5Fe2f bm-28,-2lhl",  // 15
    "Bm-31,+4Gl2d2R2F2R10EUL2m-9,-3 BM-28,-26UHLgGR3ul2",                                              // 16
    "Bm-13,0E1R3U2eR2E2M+11,-2r4M+10,+2F2R6f2M+11,+7R3d2R4F2R4fdM-10,+3lH1L6M-11,+2",                  // 17
    "E4r2eu2h2M-7,-2H2uhM-10,-3Hr2uhL4M-10,+3gl2gdL6C3",                                               // 18
    "BM+42,-13U2L1D2 BU4U3H3G1D2F3 BM+7,-13U2H2l BLbgL4",                                              // 19
    "BM+13,+7f2dg BF2br4F3 Br7D bg3f",                                                                 // 20
    "Bf7bdF2g2 bd6bf2eder be4bf2f2",                                                                   // 21
    "f2M+14,+9D3fM+4,+7R3e2M+4,-5R8F3RF1M+5,+11 M+4,+11 M+9,+4r2",                                     // 22
};
// The map builder addresses the strings by fixed numbers, so adding or removing one means changing
// its groups too.
static_assert(std::size(coast_strings) == 22);

struct Point {
  float x;
  float y;
};

// The land areas the coasts enclose, painted one after the other.
constexpr Point land_seeds[] = {{220, 194}, {180, 100}, {234, 132}, {265, 134}, {194, 134}, {300, 184}, {185, 83}};

struct PlacedLabel {
  LabelIndex label;
  float x;
  float y;
};
// Each latitude label ends on its grid line: 25 degrees is at y 80 and its label covers rows 74 to
// 80. Each longitude label is centred on its line: 90 degrees is at x 111 and its label covers 104
// to 118.
constexpr PlacedLabel placed_labels[] = {
    {l35, 304, 2},   {l30, 304, 38},  {l25, 304, 74},  {l20, 304, 110}, {l15, 304, 146}, {l10, 304, 182},
    {l100, 34, 192}, {l90, 104, 192}, {l80, 170, 192}, {l70, 236, 192}, {l60, 302, 192},
};

// Where the symbols are drawn for cutting out. The 17 x 11 area around it lies between the grid
// lines at x 276 and 309 and at y 8 and 44, so no grid line gets into the symbol or is wiped with
// it.
constexpr Point storm_centre = {290, 24};
constexpr float storm_radius = 4;

struct PlaceName {
  int row;
  int column;
  std::string_view text;
};
constexpr PlaceName usa = {3, 7, " U S A "};
constexpr PlaceName mexico = {14, 3, "Mexico"};
constexpr PlaceName other_names[] = {
    {5, 27, "Atlantic"},       {7, 29, "Ocean"}, {20, 3, "Pacific"}, {22, 4, "Ocean"},
    {21, 24, "Caribbean Sea"}, {8, 13, "Gulf"},  {9, 14, "of"},      {10, 12, "Mexico"},
};

// Rows and columns count from 1 in cells of 8 pixels: row 3, column 7 begins at pixel (48, 16).
void print_at(Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  console.print(text);
}

// True when a block put with its top-left corner at (x, y) lies wholly on the screen.
bool fits_on_screen(float x, float y, const BlockImage& block) {
  // The last pixel is position plus size minus 1. The 17 x 11 storm symbol thus needs a fix with x
  // from 8 to 311 and y from 5 to 194, while the 3 x 3 marker fits up to one pixel from the edge.
  return x >= 0 && y >= 0 && x + static_cast<float>(block.width_pixels() - 1) <= screen_right &&
         y + static_cast<float>(block.height() - 1) <= screen_bottom;
}

// Puts a block with XOR where it fits; a fix off the chart gets no symbol or marker.
void toggle(Console& console, float x, float y, const BlockImage& block) {
  // The test depends only on place and block, so a symbol that was put is also removed by the
  // second call, and one that was left out stays out.
  if (fits_on_screen(x, y, block)) console.put_block(x, y, block, PutAction::bitwise_xor);
}

}  // namespace

// Degrees west are positive and grow to the left, at 6.6 pixels a degree, rounded down before the
// subtraction: 90 gives 705 - 594 = 111, and 87.3 gives 705 - 576 = 129.
float map_x(float degrees_west) { return 705.0f - std::floor(degrees_west * 33.0f / 5.0f); }

// North is up, so y falls as latitude grows, at 7.2 pixels a degree: 25 gives 260 - 180 = 80, and
// 27.5 gives 62.
float map_y(float degrees_north) { return 260.0f - std::floor(degrees_north * 36.0f / 5.0f); }

// Only the labels can be prepared here; the map and the symbols need a screen to be drawn on and
// wait for the first drawing.
StormChart::StormChart() {
  for (int index = 0; index < label_count; ++index) {
    labels_[static_cast<std::size_t>(index)] = BlockImage::from_words(label_table[index], bits_per_pixel);
  }
}

void StormChart::draw_map(Console& console) {
  console.screen(chart_mode);
  console.graphics_colour(sea_background, colour_set);
  // The saved picture replaces the whole screen, so whatever was plotted on the map before
  // disappears.
  if (map_saved_) {
    console.put_block(0, 0, map_picture_, PutAction::pset);
    return;
  }
  build_map(console);
}

void StormChart::build_map(Console& console) {
  // The coasts, in groups that each start from a point.
  console.point_set(196, 0, coast);
  // Each string goes on from the point where the one before stopped, so the strings of a group
  // must stay in order and follow their starting point.
  for (int string = 1; string <= 7; ++string) console.draw(coast_strings[string - 1]);
  console.point_set(0, 96, coast);
  for (int string = 8; string <= 9; ++string) console.draw(coast_strings[string - 1]);
  // The fill spreads until it meets colour 3, so the coast around it must already be closed.
  console.paint(40, 80, land, coast);
  console.point_set(194, 199, coast);
  for (int string = 10; string <= 21; ++string) console.draw(coast_strings[string - 1]);
  console.paint(80, 0, land, coast);
  console.point_set(0, 30, sea);
  console.draw(coast_strings[21]);
  console.point_set(273, 28, coast);
  console.draw("C3R1D1L1");
  // The fills come before the grid. A cyan line put with XOR turns coast 3 into 2 and land 2 into
  // 3, which would open the outlines and put false borders inside the land.
  for (const Point& seed : land_seeds) console.paint(seed.x, seed.y, land, coast);

  // The frame, and the grid from strokes taken from it.
  console.line(0, 0, screen_right, screen_bottom, LineOptions{.colour = cyan, .shape = LineShape::box});
  // One column and one row of the cyan frame, without the corners, serve as ready-made grid lines
  // that stay inside the frame.
  vertical_stroke_ = console.get_block(0, 1, 0, 198);
  horizontal_stroke_ = console.get_block(1, 0, 318, 0);
  for (int west = 105; west >= 60; west -= 5) {
    // XOR keeps the lines visible on both grounds: 0 becomes 1 on the sea and 2 becomes 3 on land.
    // The lines run from x 12 at 105 degrees to x 309 at 60, 33 pixels apart.
    console.put_block(map_x(static_cast<float>(west)), 1, vertical_stroke_, PutAction::bitwise_xor);
  }
  for (int north = 35; north >= 10; north -= 5) {
    console.put_block(1, map_y(static_cast<float>(north)), horizontal_stroke_, PutAction::bitwise_xor);
  }
  for (const PlacedLabel& placed : placed_labels) {
    // Labels replace what is under them, so they have to follow the grid to stay readable.
    console.put_block(placed.x, placed.y, labels_[placed.label], PutAction::pset);
  }

  // The storm symbol: a filled circle with two arcs, taken and wiped again.
  console.circle(storm_centre.x, storm_centre.y, storm_radius, CircleOptions{.colour = cyan});
  console.paint(storm_centre.x, storm_centre.y, cyan, cyan);
  console.circle(286, 22, storm_radius, CircleOptions{.colour = cyan, .start_radians = 0.381f, .end_radians = 3.34f});
  // The end angle is smaller than the start, so the arc runs through zero. Its centre lies
  // opposite the first arc's, 4 right and 2 down instead of 4 left and 2 up.
  console.circle(294, 26, storm_radius, CircleOptions{.colour = cyan, .start_radians = 3.44f, .end_radians = 0.221f});
  storm_symbol_ = console.get_block(282, 19, 298, 29);
  // A block put with XOR on itself leaves colour 0 everywhere, so the area is empty again for the
  // marker.
  console.put_block(282, 19, storm_symbol_, PutAction::bitwise_xor);

  // The fix marker, the same way.
  console.point_set(storm_centre.x, storm_centre.y, cyan);
  // Runs once around the centre point from its upper left, which together with that point fills
  // all nine pixels of a 3 x 3 square.
  console.draw("h1r2d2l2u");
  fix_marker_ = console.get_block(289, 23, 291, 25);
  console.put_block(289, 23, fix_marker_, PutAction::bitwise_xor);

  map_saved_ = true;
  // Taken after both symbols are wiped, so the saved map holds neither of them, nor the place
  // names, which are printed separately.
  map_picture_ = console.get_block(0, 0, screen_right, screen_bottom);
}

void StormChart::print_place_names(Console& console) {
  print_at(console, usa.row, usa.column, usa.text);
  // The box follows the text's cells, x 48 to 103 and down to y 23, with its top one pixel above
  // them. It is drawn after the text because its sides lie on the outer cells, which hold blanks.
  console.line(48, 15, 103, 23, LineOptions{.colour = sea, .shape = LineShape::box});
  print_at(console, mexico.row, mexico.column, mexico.text);
  console.line(15, 103, 63, 111, LineOptions{.colour = sea, .shape = LineShape::box});
  for (const PlaceName& name : other_names) print_at(console, name.row, name.column, name.text);
}

void StormChart::plot_track(Console& console, const Track& track, PlotChoice choice) {
  // An empty track is refused only for a plain plot; with another choice the map is still drawn,
  // just without fixes.
  if (track.empty() && choice == PlotChoice::plot) {
    print_at(console, 18, 9, "NOTHING TO PLOT        ");
    console.pause_counts(nothing_to_plot_pause_counts);
    return;
  }
  draw_map(console);
  print_place_names(console);
  if (choice != PlotChoice::add_fixes) {
    print_at(console, 1, 5, "Press a key to see the plot.");
    console.read_key();
    // Putting the saved map back removes the names and the message before the track is drawn. When
    // fixes are being added, this is skipped and the names stay.
    console.put_block(0, 0, map_picture_, PutAction::pset);
  }

  // Each fix gets the storm symbol, which moves on to the next fix and leaves a marker
  // and a line behind. A fix off the chart gets neither symbol nor marker; the lines to
  // it are cut at the screen's edge.
  float previous_x = 0;
  float previous_y = 0;
  for (int index = 0; index < track.fix_count(); ++index) {
    const Fix fix = track.fix(index);
    const float x = map_x(fix.longitude);
    const float y = map_y(fix.latitude);
    if (index > 0) {
      // The old symbol goes first, while the pixels under it are unchanged; after the marker or
      // the line was drawn, XOR would leave traces of it.
      toggle(console, previous_x - 8, previous_y - 5, storm_symbol_);
      toggle(console, previous_x - 1, previous_y - 1, fix_marker_);
      console.point_set(previous_x, previous_y, coast);
      console.line(previous_x, previous_y, x, y, LineOptions{.colour = coast});
    }
    // The new symbol is put after the line that leads to it, and the one at the last fix stays on
    // the screen.
    toggle(console, x - 8, y - 5, storm_symbol_);
    previous_x = x;
    previous_y = y;
  }

  // When fixes are being added the function returns at once with the chart still showing.
  if (choice != PlotChoice::add_fixes) press_a_key_and_leave(console);
}

// Waits before changing the mode, because switching to the text screen takes the chart away.
void StormChart::press_a_key_and_leave(Console& console) {
  print_at(console, 1, 12, "Press a key");
  console.read_key();
  console.screen(0);
  console.clear();
}

}  // namespace stormtrack
