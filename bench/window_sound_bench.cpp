// The speaker on SDL's dummy audio driver: the time from a queued tone to the first
// buffer of its sound, when the device is closed (it opens for the tone) and when it is
// still open from the tone before.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "console/sdl/speaker.h"

namespace {

void wait_for_sound(const console::sdl::Speaker& speaker, std::uint64_t buffers_before) {
  while (speaker.sounding_buffers() == buffers_before) std::this_thread::yield();
}

void BM_FirstSoundFromAClosedDevice(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<console::sdl::Speaker> speaker;
    speaker.emplace();
    state.ResumeTiming();
    speaker->play({0, 440, 20}, 0);
    wait_for_sound(*speaker, 0);
    state.PauseTiming();
    speaker.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstSoundFromAClosedDevice)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FirstSoundFromAnOpenDevice(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  console::sdl::Speaker speaker;
  double now_ms = 0;
  for (auto _ : state) {
    const std::uint64_t before = speaker.sounding_buffers();
    speaker.play({now_ms, 440, 1}, now_ms);
    wait_for_sound(speaker, before);
    state.PauseTiming();
    speaker.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // at rest again, the device open
    now_ms += 100;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstSoundFromAnOpenDevice)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
