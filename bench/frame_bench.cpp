// Composing a full frame in each screen mode, and scaling it to the shown 4:3 picture.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "console/headless/headless_backend.h"

namespace {

struct FullScreen {
  FullScreen() : backend({}), console(backend) {
    console.width(80);
    for (int row = 1; row <= 24; ++row) {
      console.colour((row % 15) + 1 + (row % 3 == 0 ? 16 : 0), row % 8);
      console.locate(row, 1);
      std::string text(80, ' ');
      for (int column = 0; column < 80; ++column)
        text[static_cast<std::size_t>(column)] = static_cast<char>(32 + (row * 80 + column) % 200);
      console.print(text.substr(0, 79));
    }
  }
  console::HeadlessBackend backend;
  console::Console console;
};

void BM_ComposeTextFrame(benchmark::State& state) {
  FullScreen screen;
  console::Frame frame;
  bool blink = false;
  for (auto _ : state) {
    screen.console.compose(frame, blink = !blink);
    benchmark::DoNotOptimize(frame.active.pixels.data());
  }
}
BENCHMARK(BM_ComposeTextFrame);

// A graphics mode full of lines and text.
void BM_ComposeGraphicsFrame(benchmark::State& state) {
  console::HeadlessBackend backend({});
  console::Console console(backend);
  console.screen(static_cast<int>(state.range(0)));
  for (int i = 0; i < 200; ++i) {
    console.line(0, static_cast<float>(i), 319, static_cast<float>(199 - i), console::graphics::LineOptions{i % 4});
  }
  console.print("SEPTET");
  console::Frame frame;
  for (auto _ : state) {
    console.compose(frame, true);
    benchmark::DoNotOptimize(frame.active.pixels.data());
  }
}
BENCHMARK(BM_ComposeGraphicsFrame)->Arg(1)->Arg(2)->Arg(9);

void BM_RenderShownScale2(benchmark::State& state) {
  FullScreen screen;
  console::Frame frame;
  screen.console.compose(frame, true);
  console::Image shown;
  for (auto _ : state) {
    console::render_shown(frame, shown, console::shown_width * 2, console::shown_height * 2);
    benchmark::DoNotOptimize(shown.pixels.data());
  }
}
BENCHMARK(BM_RenderShownScale2);

}  // namespace
