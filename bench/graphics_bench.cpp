// Timings of the drawing primitives that programs lean on: a paint over the whole
// 640x350 screen, ten thousand lines, and a whole-screen block put (how the storm chart
// is restored).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "console/graphics/bitmap.h"
#include "console/graphics/block_image.h"
#include "console/graphics/painter.h"

namespace {

using console::graphics::Bitmap;
using console::graphics::BlockImage;
using console::graphics::LineShape;
using console::graphics::mode_geometry;
using console::graphics::Painter;
using console::graphics::PutAction;
using console::graphics::ScreenMode;

Bitmap screen_for(ScreenMode mode) {
  return Bitmap(mode_geometry(mode).width_pixels, mode_geometry(mode).height_pixels);
}

// An empty screen: each pass paints all of it in the other colour.
void PaintEmptyFullScreen(benchmark::State& state) {
  Bitmap bitmap = screen_for(ScreenMode::ega_640x350);
  Painter painter(bitmap, ScreenMode::ega_640x350);
  int colour = 1;
  for (auto _ : state) {
    painter.paint(320, 175, colour, colour);
    colour = 3 - colour;
    benchmark::DoNotOptimize(bitmap.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 350);
}
BENCHMARK(PaintEmptyFullScreen)->Unit(benchmark::kMicrosecond);

// Walls every fourth row with a gap at alternate ends: the fill snakes down the screen.
void PaintSerpentineFullScreen(benchmark::State& state) {
  Bitmap bitmap = screen_for(ScreenMode::ega_640x350);
  Painter painter(bitmap, ScreenMode::ega_640x350);
  for (int y = 2; y < 350; y += 4) {
    painter.line(y % 8 == 2 ? 0 : 2, static_cast<float>(y), y % 8 == 2 ? 637 : 639, static_cast<float>(y),
                 {.colour = 15});
  }
  int colour = 1;
  for (auto _ : state) {
    painter.paint(320, 0, colour, 15);
    colour = 3 - colour;
    benchmark::DoNotOptimize(bitmap.pixels().data());
  }
}
BENCHMARK(PaintSerpentineFullScreen)->Unit(benchmark::kMicrosecond);

// A small box inside a whole-screen viewport (a chart's symbol, a letter's hole): the
// cost must follow the 8 x 8 pixels filled, not the 640 x 350 viewport.
void PaintSmallBox(benchmark::State& state) {
  Bitmap bitmap = screen_for(ScreenMode::ega_640x350);
  Painter painter(bitmap, ScreenMode::ega_640x350);
  painter.line(100, 100, 109, 109, {.colour = 15, .shape = LineShape::box});
  int colour = 1;
  for (auto _ : state) {
    painter.paint(104, 104, colour, 15);
    colour = 3 - colour;
    benchmark::DoNotOptimize(bitmap.pixels().data());
  }
}
BENCHMARK(PaintSmallBox)->Unit(benchmark::kMicrosecond);

void TenThousandLines(benchmark::State& state) {
  Bitmap bitmap = screen_for(ScreenMode::ega_640x350);
  Painter painter(bitmap, ScreenMode::ega_640x350);
  struct Segment {
    float x0, y0, x1, y1;
  };
  std::vector<Segment> segments;
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < 10000; ++i) segments.push_back({next(640), next(350), next(640), next(350)});
  int colour = 0;
  for (auto _ : state) {
    for (const Segment& segment : segments) {
      painter.line(segment.x0, segment.y0, segment.x1, segment.y1, {.colour = colour});
    }
    colour = (colour + 1) & 15;
    benchmark::DoNotOptimize(bitmap.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(TenThousandLines)->Unit(benchmark::kMillisecond);

void FullScreenBlockPut(benchmark::State& state, ScreenMode mode, PutAction action) {
  Bitmap bitmap = screen_for(mode);
  Painter painter(bitmap, mode);
  const float right = static_cast<float>(bitmap.width() - 1);
  const float bottom = static_cast<float>(bitmap.height() - 1);
  painter.circle(right / 2, bottom / 2, bottom / 2);
  painter.paint(right / 2, bottom / 2, 2, painter.top_colour());
  const BlockImage block = painter.get_block(0, 0, right, bottom);
  for (auto _ : state) {
    painter.put_block(0, 0, block, action);
    benchmark::DoNotOptimize(bitmap.pixels().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(block.bytes().size()));
}
BENCHMARK_CAPTURE(FullScreenBlockPut, mode1_pset, ScreenMode::colour_320x200, PutAction::pset)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FullScreenBlockPut, mode2_xor, ScreenMode::mono_640x200, PutAction::bitwise_xor)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FullScreenBlockPut, mode9_xor, ScreenMode::ega_640x350, PutAction::bitwise_xor)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
