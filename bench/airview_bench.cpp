// Timings of airview's drawings on the console, as the program draws them: a stereo
// pair on one plane (the first eye with the platform's line, the second mixed in point
// by point, reading each point back), the mixed image alone, and a single image. The
// default plane at distance 200 with separation 13 on the 350-line screen, which has
// the most points, and in 320 x 200. Goal: the mixed image well under a frame (2 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "airview/airplane_model.h"
#include "airview/console_drawing.h"
#include "console/console.h"
#include "console/headless/headless_backend.h"

namespace {

using airview::AirplaneModel;
using airview::ConsoleLines;
using airview::ConsolePoints;

// A console in the view's screen set-up: the mode, the logical window 640 x 350 and
// the drawing viewport.
struct ViewScreen {
  explicit ViewScreen(int mode) : backend({}), console(backend) {
    console.screen(mode);
    if (mode == 9) {
      console.window(0, 0, 639, 349);
      console.viewport(1, 1, 639, 334);
    } else {
      if (mode == 1) console.graphics_colour(0, 0);
      console.window(0, 0, 639, 349);
      console.viewport(1, 1, mode == 1 ? 319 : 639, 189);
    }
  }
  console::HeadlessBackend backend;
  console::Console console;
};

airview::Projection default_plane(std::int16_t eye_offset) {
  return {60 * airview::radians_per_degree, 0, -40 * airview::radians_per_degree, 1.3f, 200, eye_offset};
}

void StereoPair(benchmark::State& state) {
  ViewScreen screen(static_cast<int>(state.range(0)));
  AirplaneModel model;
  ConsoleLines lines(screen.console);
  ConsolePoints points(screen.console);
  for (auto _ : state) {
    screen.console.clear();
    model.set_projection(default_plane(13));
    model.project_model();
    model.draw_model(lines);
    model.set_eye_offset(-13);
    model.project_model();
    model.draw_model_mixed(points, 2);
  }
}
BENCHMARK(StereoPair)->Arg(9)->Arg(1)->Unit(benchmark::kMicrosecond);

// The mixed image alone, over the first eye's image, which stays on the screen.
void MixedImage(benchmark::State& state) {
  ViewScreen screen(static_cast<int>(state.range(0)));
  AirplaneModel model;
  ConsoleLines lines(screen.console);
  ConsolePoints points(screen.console);
  model.set_projection(default_plane(13));
  model.project_model();
  model.draw_model(lines);
  model.set_eye_offset(-13);
  model.project_model();
  for (auto _ : state) model.draw_model_mixed(points, 2);
}
BENCHMARK(MixedImage)->Arg(9)->Arg(1)->Unit(benchmark::kMicrosecond);

void SingleImage(benchmark::State& state) {
  ViewScreen screen(2);
  AirplaneModel model;
  ConsoleLines lines(screen.console);
  model.set_projection(default_plane(0));
  for (auto _ : state) {
    model.project_model();
    model.draw_model(lines);
  }
}
BENCHMARK(SingleImage)->Unit(benchmark::kMicrosecond);

}  // namespace
