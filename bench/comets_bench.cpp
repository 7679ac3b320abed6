// The orbit's closing animation run headless for a long time: the comet circles the orbit
// at the pace of the music queue (one 1/32 note at tempo 120, 62.5 ms of virtual time, a
// step) until a space bar typed after a long wait. Reports the steps run and how the
// heap in use (glibc's count of allocated bytes) and the resident memory moved from the
// first thousand steps to the end (flat: no growth but the allocator's noise).
#include <benchmark/benchmark.h>

#include <string>

#include "comets/comet_lesson.h"
#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "memory_use.h"

namespace {

using septet::bench::heap_in_use_kb;
using septet::bench::resident_kb;

void BM_CometsClosingAnimation(benchmark::State& state) {
  const long steps = state.range(0);
  // Title, introduction, six page prompts, the first quiz right, the narration's prompt,
  // the result, the prompt before the animation; then the wait and the space bar.
  const std::string keys = "        3 2 1    {wait:" + std::to_string(static_cast<long>(steps * 62.5)) + "} ";
  long early_kb = 0;
  long late_kb = 0;
  long early_heap_kb = 0;
  long late_heap_kb = 0;
  for (auto _ : state) {
    console::HeadlessBackend backend(console::parse_key_script(keys));
    long pauses = 0;
    backend.on_pause([&](double) {
      ++pauses;
      if (pauses == 1000) {
        early_kb = resident_kb();
        early_heap_kb = heap_in_use_kb();
      }
    });
    console::Console console(backend,
                             {.counts_per_ms = comets::counts_per_ms, .data_directories = {SEPTET_BUILD_DATA_DIR}});
    try {
      comets::run(console);
    } catch (const console::RunEnded&) {
    }
    late_kb = resident_kb();
    late_heap_kb = heap_in_use_kb();
    state.counters["pauses"] = static_cast<double>(pauses);
  }
  state.counters["heap_growth_kb"] = static_cast<double>(late_heap_kb - early_heap_kb);
  state.counters["rss_growth_kb"] = static_cast<double>(late_kb - early_kb);
  state.counters["rss_kb"] = static_cast<double>(late_kb);
}
BENCHMARK(BM_CometsClosingAnimation)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
