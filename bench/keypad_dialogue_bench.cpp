// A complete headless keypad dialogue: title, one number with its full listing of 81
// combinations, the end question.
#include <benchmark/benchmark.h>

#include "headless_run.h"
#include "keypad/keypad_screens.h"

namespace {

void BM_KeypadDialogue(benchmark::State& state) {
  for (auto _ : state) {
    auto result = septet::testing::run_headless(keypad::run, " 2345\\ry x x x xn");
    benchmark::DoNotOptimize(result.chained_to);
  }
}
BENCHMARK(BM_KeypadDialogue)->Unit(benchmark::kMillisecond);

}  // namespace
