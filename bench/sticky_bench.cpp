// A whole section of sticky run headless, as `sticky --headless --keys ...` runs it, and
// the same run recorded as a GIF at the screenshots' size (640x480) through
// RecordingBackend: the difference between the two is the recording's cost. Reports the
// GIF's size, its frames and the section's length on the virtual clock.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "console/recording.h"
#include "sticky/program.h"

namespace {

// The section's number and the page keys that take it back to sticky's menu.
std::string section_keys(int section) {
  static const int pages[] = {10, 13, 8, 5};
  return std::to_string(section) + std::string(static_cast<std::size_t>(pages[section - 1]), ' ');
}

void BM_StickySection(benchmark::State& state) {
  const int section = static_cast<int>(state.range(0));
  const bool recorded = state.range(1) != 0;
  std::string pattern = (std::filesystem::temp_directory_path() / "septet-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::filesystem::path gif = std::filesystem::path(pattern) / "section.gif";
  double virtual_ms = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    console::HeadlessBackend headless(console::parse_key_script(section_keys(section)));
    std::unique_ptr<console::Recording> recording;
    std::unique_ptr<console::RecordingBackend> recorder;
    if (recorded) {
      recording = std::make_unique<console::Recording>(gif.string(), console::shown_width, console::shown_height);
      recorder = std::make_unique<console::RecordingBackend>(headless, *recording);
    }
    console::Backend& backend = recorded ? static_cast<console::Backend&>(*recorder) : headless;
    console::Console console(
        backend, {.counts_per_ms = sticky::program().counts_per_ms, .data_directories = {SEPTET_BUILD_DATA_DIR}});
    try {
      sticky::program().run(console);
    } catch (const console::RunEnded&) {
    }
    if (recording) {
      recording->finish(&console, headless.now_ms());
      if (recording->error()) state.SkipWithError(recording->error()->c_str());
      frames = recording->frames_written();
    }
    virtual_ms = headless.now_ms();
  }
  state.counters["virtual_s"] = virtual_ms / 1000;
  if (recorded) {
    state.counters["gif_kb"] = static_cast<double>(std::filesystem::file_size(gif)) / 1024;
    state.counters["frames"] = static_cast<double>(frames);
  }
  std::filesystem::remove_all(pattern);
}
// Sections 1 to 4, plain and recorded.
BENCHMARK(BM_StickySection)
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"section", "recorded"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
