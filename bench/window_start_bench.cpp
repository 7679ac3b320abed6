// The window's start on SDL's dummy video driver: from opening the back-end to the
// program's first picture in the window (a text screen with a line on it, shown at the
// first wait), with SDL's dummy audio driver and with an ALSA that finds no sound card
// (the slowest case of a machine without sound).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

#include "console/console.h"
#include "console/sdl/sdl_backend.h"

namespace {

void BM_FirstPicture(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (state.range(0) == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  } else {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "septet-no-such-card", 1);
  }
  std::uint64_t frames_before_first_picture = 0;
  for (auto _ : state) {
    std::optional<console::SdlBackend> backend;
    backend.emplace(console::WindowOptions{1, false, "bench"});
    frames_before_first_picture += backend->frames_shown();
    std::optional<console::Console> console;
    console.emplace(*backend);
    console->print("READY");
    console::KeyQueue keys;
    backend->wait_until(backend->now_ms(), keys);
    benchmark::DoNotOptimize(backend->frames_shown());
    state.PauseTiming();
    console.reset();
    backend.reset();
    state.ResumeTiming();
  }
  state.counters["frames_before_the_picture"] = static_cast<double>(frames_before_first_picture);
}
BENCHMARK(BM_FirstPicture)->Arg(0)->Arg(1)->ArgName("without_sound")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
