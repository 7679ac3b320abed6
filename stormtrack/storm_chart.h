// The chart of the Gulf of Mexico and the Caribbean on the 320 x 200 four-colour screen,
// and the track plotted on it.
//
// The chart is drawn once: coasts from drawing strings, land filled by paints, a frame,
// a grid every 5 degrees made by putting two strokes taken from the frame with XOR
// (cyan over the sea, white over land), digit labels, and then the storm symbol and the
// fix marker, which are drawn, taken as pictures and wiped again. The finished screen is
// kept as one whole-screen picture and put back on every later call.
//
// Colours: sea is the background (blue), coasts and text 3 (white), land 2 (magenta),
// frame, grid strokes and storm symbol 1 (cyan).
#pragma once

#include <array>

#include "console/console.h"
#include "console/graphics/block_image.h"
#include "stormtrack/track_store.h"

namespace stormtrack {

// The screen column of a longitude (degrees west) and the row of a latitude (degrees
// north): 105 W is column 12, 60 W column 309; 35 N is row 8, 10 N row 188. Far-off
// values give far-off positions.
float map_x(float degrees_west);
float map_y(float degrees_north);

// Which menu item asks for the plot: it decides the prompts and what is left on screen.
enum class PlotChoice { add_fixes = 3, plot = 5, start_again = 6 };

// The counting loop that lets "NOTHING TO PLOT" be read.
inline constexpr int nothing_to_plot_pause_counts = 1000;

class StormChart {
 public:
  // Loads the eleven digit labels from their word table.
  StormChart();

  // Sets the graphics screen and shows the chart, building it on the first call.
  void draw_map(console::Console& console);
  // Plots the track for a menu item (see PlotChoice); with add_fixes the chart stays on
  // the screen for the entry of the next fix.
  void plot_track(console::Console& console, const Track& track, PlotChoice choice);
  // The last step of a plot: "Press a key", then back to the text screen.
  void press_a_key_and_leave(console::Console& console);

  bool map_saved() const { return map_saved_; }
  const console::graphics::BlockImage& map_picture() const { return map_picture_; }
  const console::graphics::BlockImage& storm_symbol() const { return storm_symbol_; }
  const console::graphics::BlockImage& fix_marker() const { return fix_marker_; }
  const console::graphics::BlockImage& label(int index) const { return labels_[static_cast<std::size_t>(index)]; }

  static constexpr int label_count = 11;

 private:
  void build_map(console::Console& console);
  void print_place_names(console::Console& console);

  std::array<console::graphics::BlockImage, label_count> labels_;
  console::graphics::BlockImage vertical_stroke_;
  console::graphics::BlockImage horizontal_stroke_;
  console::graphics::BlockImage storm_symbol_;
  console::graphics::BlockImage fix_marker_;
  console::graphics::BlockImage map_picture_;
  bool map_saved_ = false;
};

}  // namespace stormtrack
