// The window between waits, on SDL's dummy video driver (no display needed): what
// picture_changed costs between frames, which a drawing pays after every primitive,
// and what a frame costs when a drawing has changed a little of a graphics screen.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "console/console.h"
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

// One short line more on a graphics screen, then a frame (a key ends the wait at once).
void BM_FrameAfterALine(benchmark::State& state) {
  DummyWindow window;
  console::KeyQueue keys;
  int step = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(step++ % 300);
    window.console.line(x, 50, x + 10, 150);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = 'k';
    SDL_PushEvent(&typed);
    window.backend.wait_for_key(keys);
    keys.clear();
  }
}
BENCHMARK(BM_FrameAfterALine)->Unit(benchmark::kMicrosecond);

}  // namespace
