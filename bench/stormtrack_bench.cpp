// Timings of the storm chart: building it from its coasts, paints, grid and pictures
// (goal: under 1 ms), and the later calls that put the kept whole-screen picture back;
// and of the fix entry's line editor on a long typed text, which should grow in
// proportion to the text's length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "stormtrack/storm_chart.h"
#include "stormtrack/stormtrack_screens.h"

namespace {

using console::graphics::PutAction;

// The first call of a run: the whole chart is drawn and taken as a picture.
void BuildChart(benchmark::State& state) {
  console::HeadlessBackend backend(console::KeyScript{});
  console::Console console(backend);
  for (auto _ : state) {
    stormtrack::StormChart chart;
    chart.draw_map(console);
    benchmark::DoNotOptimize(chart.map_picture().bytes().data());
  }
}
BENCHMARK(BuildChart)->Unit(benchmark::kMicrosecond);

// Every later call: the mode is set again and the picture put back.
void RestoreChart(benchmark::State& state) {
  console::HeadlessBackend backend(console::KeyScript{});
  console::Console console(backend);
  stormtrack::StormChart chart;
  chart.draw_map(console);
  for (auto _ : state) {
    chart.draw_map(console);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(RestoreChart)->Unit(benchmark::kMicrosecond);

// The restore's one block put alone.
void PutChartPicture(benchmark::State& state) {
  console::HeadlessBackend backend(console::KeyScript{});
  console::Console console(backend);
  stormtrack::StormChart chart;
  chart.draw_map(console);
  for (auto _ : state) {
    console.put_block(0, 0, chart.map_picture(), PutAction::pset);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PutChartPicture)->Unit(benchmark::kMicrosecond);

// A track of 41 fixes plotted on the chart while fixes are added.
void PlotFullTrack(benchmark::State& state) {
  console::HeadlessBackend backend(console::KeyScript{});
  console::Console console(backend);
  stormtrack::StormChart chart;
  stormtrack::Track track;
  for (int fix = 0; fix < stormtrack::most_fixes; ++fix) {
    track.append_fix(10.0f + static_cast<float>(fix) * 0.6f, 105.0f - static_cast<float>(fix));
  }
  chart.draw_map(console);
  for (auto _ : state) {
    chart.plot_track(console, track, stormtrack::PlotChoice::add_fixes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlotFullTrack)->Unit(benchmark::kMicrosecond);

// "Add Coordinates" from the menu, then N digits typed at the latitude's question; the
// run ends at the key wait after the last one.
void TypeLongLatitude(benchmark::State& state) {
  const auto digits = static_cast<std::size_t>(state.range(0));
  const console::KeyScript script = console::parse_key_script("{down}{down}\\r" + std::string(digits, '7'));
  for (auto _ : state) {
    console::HeadlessBackend backend(script);
    console::Console console(backend);
    try {
      stormtrack::run(console);
    } catch (const console::RunEnded&) {
    }
    benchmark::DoNotOptimize(console.text_screen().cursor_column());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(TypeLongLatitude)->RangeMultiplier(4)->Range(25'000, 400'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
