// The chart as built, pixel by pixel: the paints stay inside the land, the grid stands
// at its columns and rows, the labels where they are put, the pictures have their sizes,
// and every later call puts back the same screen. Then a track plotted in a whole run.
#include "stormtrack/storm_chart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/graphics/bitmap.h"
#include "console/graphics_screen.h"
#include "console/headless/headless_backend.h"
#include "stormtrack/program.h"
#include "support/headless_run.h"

namespace stormtrack {
namespace {

using console::graphics::Bitmap;
using console::graphics::BlockImage;

constexpr int sea = 0, cyan = 1, land = 2, white = 3;
constexpr int grid_columns[] = {12, 45, 78, 111, 144, 177, 210, 243, 276, 309};
constexpr int grid_rows[] = {8, 44, 80, 116, 152, 188};

TEST(MapPosition, DegreesGoToTheirColumnsAndRows) {
  EXPECT_EQ(map_x(105), 12);
  EXPECT_EQ(map_x(60), 309);
  EXPECT_EQ(map_x(85), 144);
  EXPECT_EQ(map_x(88.5f), 121);  // 705 - INT(584.1)
  EXPECT_EQ(map_y(35), 8);
  EXPECT_EQ(map_y(10), 188);
  EXPECT_EQ(map_y(23.5f), 91);  // 260 - INT(169.2)
  EXPECT_EQ(map_y(-5), 296);    // off the chart, not clamped
}

// One chart built on a headless console, shared by the tests that only look at it.
class BuiltChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    backend_ = std::make_unique<console::HeadlessBackend>(console::KeyScript{});
    console_ = std::make_unique<console::Console>(*backend_);
    chart_ = std::make_unique<StormChart>();
    chart_->draw_map(*console_);
    pixels_ = console_->graphics_screen()->plane(0);
  }
  static void TearDownTestSuite() {
    chart_.reset();
    console_.reset();
    backend_.reset();
  }
  static int at(float west, float north) {
    return pixels_.at(static_cast<int>(map_x(west)), static_cast<int>(map_y(north)));
  }

  static inline std::unique_ptr<console::HeadlessBackend> backend_;
  static inline std::unique_ptr<console::Console> console_;
  static inline std::unique_ptr<StormChart> chart_;
  static inline Bitmap pixels_;
};

struct Place {
  const char* name;
  float north;
  float west;
};

TEST_F(BuiltChart, TheSeaStaysBackground) {
  const Place sea_places[] = {
      {"open Gulf", 26, 88},    {"western Gulf", 24, 92},
      {"Atlantic", 29, 68},     {"Atlantic east of the islands", 22, 62},
      {"Pacific", 12, 98},      {"Pacific off Mexico", 14, 96},
      {"Caribbean", 15.5f, 76}, {"Caribbean south of Cuba", 19.5f, 82},
  };
  for (const Place& place : sea_places) EXPECT_EQ(at(place.west, place.north), sea) << place.name;
}

TEST_F(BuiltChart, TheLandIsFilled) {
  const Place land_places[] = {
      {"United States, Alabama", 33, 87},
      {"United States, Texas", 31, 96},
      {"Mexico, north", 24, 102},
      {"Mexico, south", 19, 99},
      {"Cuba", 22, 79},
      {"Cuba, east", 21.5f, 78},
      {"South America, Colombia", 10.2f, 72},
      {"South America, Venezuela", 10.5f, 66},
  };
  for (const Place& place : land_places) EXPECT_EQ(at(place.west, place.north), land) << place.name;
}

// Each grid line is a stroke of cyan over the sea and white over land, with the crossings
// put twice (back to the sea); the columns and rows next to it have nearly no cyan.
TEST_F(BuiltChart, TheGridStandsAtItsColumnsAndRows) {
  auto stroke_pixels_in_column = [](int x) {
    int count = 0;
    for (int y = 1; y <= 198; ++y) count += pixels_.at(x, y) == cyan || pixels_.at(x, y) == white;
    return count;
  };
  auto cyan_in_column = [](int x) {
    int count = 0;
    for (int y = 1; y <= 198; ++y) count += pixels_.at(x, y) == cyan;
    return count;
  };
  for (const int x : grid_columns) {
    EXPECT_GE(stroke_pixels_in_column(x), 160) << "column " << x;
    EXPECT_LE(cyan_in_column(x + 1), 8) << "column " << x + 1;
    EXPECT_LE(cyan_in_column(x - 1), 8) << "column " << x - 1;
  }
  auto stroke_pixels_in_row = [](int y) {
    int count = 0;
    for (int x = 1; x <= 318; ++x) count += pixels_.at(x, y) == cyan || pixels_.at(x, y) == white;
    return count;
  };
  auto cyan_in_row = [](int y) {
    int count = 0;
    for (int x = 1; x <= 318; ++x) count += pixels_.at(x, y) == cyan;
    return count;
  };
  for (const int y : grid_rows) {
    EXPECT_GE(stroke_pixels_in_row(y), 280) << "row " << y;
    EXPECT_LE(cyan_in_row(y + 1), 12) << "row " << y + 1;
    EXPECT_LE(cyan_in_row(y - 1), 12) << "row " << y - 1;
  }
  // The frame.
  for (int x = 0; x <= 319; ++x) {
    EXPECT_EQ(pixels_.at(x, 0), cyan);
    EXPECT_EQ(pixels_.at(x, 199), cyan);
  }
}

TEST_F(BuiltChart, TheLabelsStandWhereTheyArePut) {
  struct Placed {
    int label;
    int x;
    int y;
  };
  // Labels in table order: 100, 90, 80, 70, 60, 35, 30, 25, 20, 15, 10.
  const Placed placed[] = {{5, 304, 2},  {6, 304, 38},  {7, 304, 74},  {8, 304, 110}, {9, 304, 146}, {10, 304, 182},
                           {0, 34, 192}, {1, 104, 192}, {2, 170, 192}, {3, 236, 192}, {4, 302, 192}};
  for (const Placed& label : placed) {
    const BlockImage& picture = chart_->label(label.label);
    for (int row = 0; row < picture.height(); ++row) {
      for (int column = 0; column < picture.width_pixels(); ++column) {
        ASSERT_EQ(pixels_.at(label.x + column, label.y + row), picture.pixel(column, row))
            << "label " << label.label << " at " << column << "," << row;
      }
    }
  }
}

TEST_F(BuiltChart, ThePicturesHaveTheirSizes) {
  EXPECT_EQ(chart_->label(0).width_pixels(), 23);
  for (int index = 0; index < StormChart::label_count; ++index) {
    EXPECT_EQ(chart_->label(index).height(), 7);
    if (index > 0) {
      EXPECT_EQ(chart_->label(index).width_pixels(), 15);
    }
    // Digits in colour 3 on colour 0, and nothing else.
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < chart_->label(index).width_pixels(); ++column) {
        const int pixel = chart_->label(index).pixel(column, row);
        EXPECT_TRUE(pixel == sea || pixel == white);
      }
    }
  }
  EXPECT_TRUE(chart_->map_saved());
  EXPECT_EQ(chart_->map_picture().width_pixels(), 320);
  EXPECT_EQ(chart_->map_picture().height(), 200);
  EXPECT_LE(chart_->map_picture().bytes().size(), 16008u);

  const BlockImage& symbol = chart_->storm_symbol();
  EXPECT_EQ(symbol.width_pixels(), 17);
  EXPECT_EQ(symbol.height(), 11);
  EXPECT_LE(symbol.bytes().size(), 82u);
  EXPECT_EQ(symbol.pixel(8, 5), cyan);
  int symbol_pixels = 0;
  for (int row = 0; row < 11; ++row) {
    for (int column = 0; column < 17; ++column) {
      const int pixel = symbol.pixel(column, row);
      EXPECT_TRUE(pixel == sea || pixel == cyan);
      symbol_pixels += pixel == cyan;
    }
  }
  EXPECT_GT(symbol_pixels, 40);
  const BlockImage& marker = chart_->fix_marker();
  ASSERT_EQ(marker.width_pixels(), 3);
  ASSERT_EQ(marker.height(), 3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) EXPECT_EQ(marker.pixel(column, row), white);
  }
  // Where they were drawn, the sea is back.
  for (int y = 19; y <= 29; ++y) {
    for (int x = 282; x <= 298; ++x) EXPECT_EQ(pixels_.at(x, y), sea) << x << "," << y;
  }
}

TEST_F(BuiltChart, ColoursArePaletteOneInNormalShadesOnBlue) {
  const console::Image picture = console_->native_picture();
  ASSERT_EQ(picture.width, 320);
  EXPECT_EQ(picture.at(static_cast<int>(map_x(88)), static_cast<int>(map_y(26))), 0x0000AAu);
  EXPECT_EQ(picture.at(static_cast<int>(map_x(87)), static_cast<int>(map_y(33))), 0xAA00AAu);
  EXPECT_EQ(picture.at(100, 0), 0x00AAAAu);
  // The digits of the "35" label.
  const BlockImage& label_35 = chart_->label(5);
  for (int row = 0; row < label_35.height(); ++row) {
    for (int column = 0; column < label_35.width_pixels(); ++column) {
      if (label_35.pixel(column, row) == white) {
        EXPECT_EQ(picture.at(304 + column, 2 + row), 0xAAAAAAu);
      }
    }
  }
}

TEST(StormChart, EveryLaterCallPutsBackTheSameScreen) {
  console::HeadlessBackend backend(console::KeyScript{});
  console::Console console(backend);
  StormChart chart;
  chart.draw_map(console);
  const Bitmap built = console.graphics_screen()->plane(0);
  Track track;
  track.append_fix(25, 80);
  track.append_fix(30, 90);
  chart.plot_track(console, track, PlotChoice::add_fixes);
  EXPECT_NE(console.graphics_screen()->plane(0), built);
  console.screen(0);
  chart.draw_map(console);
  EXPECT_EQ(console.graphics_screen()->plane(0), built);
}

// --- A track plotted in a whole run --------------------------------------------------

std::string unique_directory() {
  std::string pattern = ::testing::TempDir() + "stormtrack-chart-XXXXXX";
  const char* made = mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr);
  return pattern;
}

constexpr console::Rgb blue_rgb = 0x0000AA, cyan_rgb = 0x00AAAA, white_rgb = 0xAAAAAA;

struct Position {
  int x;
  int y;
};
Position position_of(float north, float west) {
  return {static_cast<int>(map_x(west)), static_cast<int>(map_y(north))};
}

// Three fixes over the open Gulf, away from the grid: each symbol's box is sea alone.
constexpr float fixes[3][2] = {{27, 88.5f}, {24, 91.5f}, {23.5f, 88}};
const std::string three_fixes = "{down}{down}\\r27\\r88.5\\r24\\r91.5\\r23.5\\r88\\r\\r";
const std::string plot_item = "{down}{down}{down}{down}\\r";

int count_in_box(const console::Image& picture, Position centre, console::Rgb colour) {
  int count = 0;
  for (int y = centre.y - 5; y <= centre.y + 5; ++y) {
    for (int x = centre.x - 8; x <= centre.x + 8; ++x) count += picture.at(x, y) == colour;
  }
  return count;
}

TEST(PlotTrack, ThreeFixesShowTwoMarkersTwoLinesAndTheSymbolOnTheNewest) {
  const auto result =
      septet::testing::run_headless(program(), three_fixes + plot_item + "x", {}, {.keep_pictures = true});
  ASSERT_FALSE(result.pictures.empty());
  const console::Image& plot = result.pictures.back();
  ASSERT_EQ(plot.width, 320);
  // The screen text reads what the chart shows. Before the plot the place names stand
  // on it under the prompt; the chart put back over them takes them and the prompt away,
  // so the plot's screen holds its own prompt alone.
  ASSERT_GE(result.snapshots.size(), 2u);
  const std::string& before = result.snapshots[result.snapshots.size() - 2];
  EXPECT_TRUE(before.starts_with("    Press a key to see the plot.")) << before;
  EXPECT_NE(before.find("Gulf"), std::string::npos) << before;
  const std::string blank_row = std::string(40, ' ') + "\n";
  std::string expected = "           Press a key" + std::string(18, ' ') + "\n";
  for (int row = 2; row <= 25; ++row) expected += blank_row;
  EXPECT_EQ(result.snapshots.back(), expected);

  const Position oldest = position_of(fixes[0][0], fixes[0][1]);
  const Position middle = position_of(fixes[1][0], fixes[1][1]);
  const Position newest = position_of(fixes[2][0], fixes[2][1]);
  // The oldest fix: a white marker and the line leaving it; its symbol is gone.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(plot.at(oldest.x + dx, oldest.y + dy), white_rgb);
  }
  EXPECT_EQ(count_in_box(plot, oldest, cyan_rgb), 0);
  EXPECT_EQ(plot.at(oldest.x + 8, oldest.y - 5), blue_rgb);
  // The middle fix: a marker crossed by the line coming in, the line going out.
  EXPECT_EQ(plot.at(middle.x, middle.y), white_rgb);
  EXPECT_EQ(count_in_box(plot, middle, cyan_rgb), 0);
  EXPECT_GE(count_in_box(plot, middle, white_rgb), 7);
  // The newest fix carries the symbol: the symbol's cyan less the few pixels where the
  // line coming in crosses it.
  console::HeadlessBackend backend(console::KeyScript{});
  console::Console console(backend);
  StormChart chart;
  chart.draw_map(console);
  int symbol_pixels = 0;
  for (int row = 0; row < 11; ++row) {
    for (int column = 0; column < 17; ++column) symbol_pixels += chart.storm_symbol().pixel(column, row) == cyan;
  }
  EXPECT_GE(count_in_box(plot, newest, cyan_rgb), symbol_pixels - 8);
  EXPECT_LE(count_in_box(plot, newest, cyan_rgb), symbol_pixels);
  // The lines: each row between two fixes has white pixels between their columns.
  for (int y = oldest.y + 1; y < middle.y; ++y) {
    int whites = 0;
    for (int x = middle.x; x <= oldest.x; ++x) whites += plot.at(x, y) == white_rgb;
    EXPECT_GE(whites, 1) << "row " << y;
  }
}

TEST(PlotTrack, TheEntryScreenKeepsThePlaceNamesAndTheTrack) {
  const auto result =
      septet::testing::run_headless(program(), "{down}{down}\\r27\\r88.5\\r24\\r91.5\\r", {}, {.keep_pictures = true});
  const console::Image& entry = result.pictures.back();
  const Position newest = position_of(24, 91.5f);
  EXPECT_GE(count_in_box(entry, newest, cyan_rgb), 40);
  EXPECT_EQ(result.row(8), "            Gulf");
  EXPECT_EQ(result.row(21), "Add Coordinates.       Caribbean Sea");
  EXPECT_EQ(result.row(22), "   LAST = ( 24 N, 91.5 W)");
}

// Fixes read from a file may lie anywhere: off the chart they get no symbol or marker,
// the lines to them are cut at the screen's edge, and the program goes on.
TEST(PlotTrack, FixesOffTheChartNeverStopTheProgram) {
  const std::string directory = unique_directory();
  {
    std::FILE* file = std::fopen((directory + "/trk.dat").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(" 3 \r\n 25  80.5 \r\n 5  120 \r\n 60  20 \r\n 24  91.5 \r\n", file);
    std::fclose(file);
  }
  console::ConsoleSettings settings;
  settings.working_directory = directory;
  const auto result = septet::testing::run_headless(program(), "{down}\\r" + plot_item + "x\\r{up}\\r", settings,
                                                    {.keep_pictures = true});
  EXPECT_EQ(result.chained_to, "RETURN") << result.end_reason;
  // The plot at its "Press a key", the last wait on the chart: the newest fix has its
  // symbol, the first a marker.
  const console::Image* plot = nullptr;
  for (const console::Image& picture : result.pictures) {
    if (picture.width == 320) plot = &picture;
  }
  ASSERT_NE(plot, nullptr);
  EXPECT_GE(count_in_box(*plot, position_of(24, 91.5f), cyan_rgb), 40);
  const Position first = position_of(25, 80.5f);
  EXPECT_EQ(plot->at(first.x + 1, first.y + 1), white_rgb);
}

TEST(PlotTrack, AnEmptyTrackShowsNothingToPlotOnTheMenu) {
  const auto result = septet::testing::run_headless(program(), plot_item);
  ASSERT_FALSE(result.pauses.empty());
  const auto& pause = result.pauses.back();
  EXPECT_DOUBLE_EQ(pause.counts, nothing_to_plot_pause_counts);
  EXPECT_NEAR(pause.duration_ms, 1200, 50);
  EXPECT_EQ(pause.screen.row_text(18).substr(0, 31), "        NOTHING TO PLOT        ");
  EXPECT_EQ(pause.screen.row_text(20).substr(8, 26), "Start with new coordinates");
  // Back on the menu, the pointer on the first item.
  EXPECT_EQ(result.row(10), "======> About the program");
}

}  // namespace
}  // namespace stormtrack
