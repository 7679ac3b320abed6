// Composing a full frame in each screen mode, and scaling it to the shown picture: at a
// whole scale (nearest, as in files) and filtered at a size that is none (the window
// fullscreen on 1920x1080); writing a snapshot's PNG.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "console/picture_scaler.h"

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

// One --snapshots picture of a full text screen: the shown picture at scale 1 as a PNG.
void BM_SnapshotPng(benchmark::State& state) {
  FullScreen screen;
  console::Frame frame;
  screen.console.compose(frame, true);
  console::Image shown;
  console::render_shown(frame, shown, console::shown_width, console::shown_height);
  const std::string path = (std::filesystem::temp_directory_path() / "septet-bench-snapshot.png").string();
  std::string error;
  for (auto _ : state) {
    if (!console::write_png(shown, path, error)) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SnapshotPng)->Unit(benchmark::kMillisecond);

void BM_RenderSharp1440x1080(benchmark::State& state) {
  FullScreen screen;
  console::Frame frame;
  screen.console.compose(frame, true);
  console::PictureScaler scaler;
  scaler.lay_out(frame.active.width, frame.active.height, 1440, 1080, console::Sampling::sharp);
  console::Image shown;
  shown.resize(1440, 1080);
  for (auto _ : state) {
    scaler.render(frame, console::Rectangle{0, 0, 1440, 1080}, shown.pixels.data(), 1440);
    benchmark::DoNotOptimize(shown.pixels.data());
  }
}
BENCHMARK(BM_RenderSharp1440x1080)->Unit(benchmark::kMicrosecond);

}  // namespace
