// The window between waits, on SDL's dummy video driver (no display needed): what
// picture_changed costs between frames, which a drawing pays after every primitive,
// what a frame costs when a drawing has changed a little of a graphics screen, and what
// a frame costs when the whole picture changed, at a whole scale and at sizes that are
// none (fullscreen on 1920x1080 among them), where the picture is filtered.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "console/sdl/sdl_backend.h"

namespace {

struct DummyWindow {
  DummyWindow()
      : environment_set((setenv("SDL_VIDEODRIVER", "dummy", 1), setenv("SDL_AUDIODRIVER", "dummy", 1), true)),
        backend(console::WindowOptions{2, false, "bench"}),
        console(backend) {
    backend.attach(&console);
    console.screen(1);
  }
  bool environment_set;
  console::SdlBackend backend;
  console::Console console;
};

void BM_PictureChangedBetweenFrames(benchmark::State& state) {
  DummyWindow window;
  for (auto _ : state) window.backend.picture_changed();
  state.counters["frames"] = static_cast<double>(window.backend.frames_shown());
}
BENCHMARK(BM_PictureChangedBetweenFrames);

// One short line more on a graphics screen, then a frame.
void BM_FrameAfterALine(benchmark::State& state) {
  DummyWindow window;
  int step = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(step++ % 300);
    window.console.line(x, 50, x + 10, 150);
    window.backend.show_frame_now();
  }
}
BENCHMARK(BM_FrameAfterALine)->Unit(benchmark::kMicrosecond);

// A program that changes the picture and pauses 2 ms, over and over: the presents a
// second (counter "presents") must stay at the display's rate, 60 at most.
void BM_PresentsWhilePausing(benchmark::State& state) {
  DummyWindow window;
  console::KeyQueue keys;
  const std::uint64_t frames_before = window.backend.frames_shown();
  int step = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(step++ % 300);
    window.console.point_set(x, 100, step / 300 % 3 + 1);
    window.backend.wait_until(window.backend.now_ms() + 2, keys);
  }
  state.counters["presents"] = benchmark::Counter(static_cast<double>(window.backend.frames_shown() - frames_before),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PresentsWhilePausing)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

// Two full text screens that take turns, so that every frame changes everywhere.
class AlternatingScreens : public console::FrameSource {
 public:
  AlternatingScreens() {
    for (int turn = 0; turn < 2; ++turn) {
      console::HeadlessBackend backend({});
      console::Console console(backend);
      console.width(80);
      for (int row = 1; row <= 24; ++row) {
        console.colour((row + turn) % 15 + 1, (row + turn) % 8);
        console.locate(row, 1);
        std::string text(79, ' ');
        for (int column = 0; column < 79; ++column)
          text[static_cast<std::size_t>(column)] = static_cast<char>(33 + (row * 80 + column + turn) % 90);
        console.print(text);
      }
      console.compose(screens_[turn], true);
    }
  }
  void next() { ++generation_; }
  void compose(console::Frame& frame, bool /*blink_visible*/) const override { frame = screens_[generation_ % 2]; }
  std::uint64_t generation() const override { return generation_; }
  std::string screen_text() const override { return {}; }

 private:
  console::Frame screens_[2];
  std::uint64_t generation_ = 1;
};

// A whole new picture at a window size: compose, the comparison with the last frame,
// the scaling into the window's picture.
void BM_WholeFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  console::SdlBackend backend(console::WindowOptions{1, false, "bench"});
  for (Uint32 id = 1; id < 64; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window != nullptr && std::strcmp(SDL_GetWindowTitle(window), "bench") == 0) {
      SDL_SetWindowSize(window, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    }
  }
  AlternatingScreens screens;
  backend.attach(&screens);
  console::KeyQueue keys;
  backend.poll_keys(keys);  // the first picture at the new size
  for (auto _ : state) {
    screens.next();
    backend.show_frame_now();
  }
  state.counters["frames"] = static_cast<double>(backend.frames_shown());
}
BENCHMARK(BM_WholeFrame)
    ->Args({1920, 1080})
    ->Args({1312, 984})
    ->Args({1001, 750})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
