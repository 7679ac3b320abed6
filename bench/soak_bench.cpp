// Soak runs of the collection's longest loops, headless, for 10^5 and 10^6 keys: the
// menu's chains through every program and back, wordquiz's retake passes, stormtrack's
// entry loop. Each reports the keys typed, what the loop did (chains, retake offers,
// fixes entered) and how memory moved from the thousandth key to the end: the heap in
// use (glibc's count of allocated bytes) and the resident size. The key script is parsed
// before the run starts, so flat memory shows as growth near zero. (The orbit's closing
// animation has its soak in comets_bench.cpp.)
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "console/session.h"
#include "launcher/collection.h"
#include "launcher/menu.h"
#include "memory_use.h"
#include "stormtrack/program.h"
#include "wordquiz/program.h"

namespace {

using septet::bench::heap_in_use_kb;
using septet::bench::resident_kb;

// A pattern of keys repeated until the script holds at least `keys` keys.
console::KeyScript repeated(std::string_view pattern, long keys) {
  const console::KeyScript one = console::parse_key_script(pattern);
  console::KeyScript script;
  script.steps.reserve(static_cast<std::size_t>(keys) + one.steps.size());
  while (static_cast<long>(script.steps.size()) < keys) {
    script.steps.insert(script.steps.end(), one.steps.begin(), one.steps.end());
  }
  return script;
}

// The headless back-end, counting the consoles that attach (one for every program a chain
// starts) and the key waits, and taking the memory figures at the thousandth key wait.
class SoakBackend final : public console::Backend {
 public:
  explicit SoakBackend(console::KeyScript script) : inner_(std::move(script)) {
    inner_.on_key_wait([this](const console::FrameSource& source) {
      if (++key_waits_ == 1000) {
        early_heap_kb_ = heap_in_use_kb();
        early_resident_kb_ = resident_kb();
      }
      if (key_wait_) key_wait_(static_cast<const console::Console&>(source));
    });
  }
  // Called at every key wait with the console that waits.
  void on_key_wait(std::function<void(const console::Console&)> observer) { key_wait_ = std::move(observer); }

  void attach(const console::FrameSource* source) override {
    if (source) ++consoles_;
    inner_.attach(source);
  }
  double now_ms() override { return inner_.now_ms(); }
  double time_of_day_seconds() override { return inner_.time_of_day_seconds(); }
  void wait_for_key(console::KeyQueue& keys) override { inner_.wait_for_key(keys); }
  void poll_keys(console::KeyQueue& keys) override { inner_.poll_keys(keys); }
  void wait_until(double until_ms, console::KeyQueue& keys) override { inner_.wait_until(until_ms, keys); }
  void picture_changed() override { inner_.picture_changed(); }
  void play_tone(const console::Tone& tone) override { inner_.play_tone(tone); }
  void stop_sound() override { inner_.stop_sound(); }

  long consoles() const { return consoles_; }
  long key_waits() const { return key_waits_; }
  bool script_used_up() const { return inner_.script_used_up(); }

  void report(benchmark::State& state) {
    state.counters["keys"] = static_cast<double>(key_waits_);
    state.counters["virtual_s"] = inner_.now_ms() / 1000.0;
    state.counters["heap_growth_kb"] = static_cast<double>(heap_in_use_kb() - early_heap_kb_);
    state.counters["rss_growth_kb"] = static_cast<double>(resident_kb() - early_resident_kb_);
    state.counters["rss_kb"] = static_cast<double>(resident_kb());
  }

 private:
  console::HeadlessBackend inner_;
  std::function<void(const console::Console&)> key_wait_;
  long consoles_ = 0;
  long key_waits_ = 0;
  long early_heap_kb_ = 0;
  long early_resident_kb_ = 0;
};

console::ConsoleSettings soak_settings() { return {.data_directories = {SEPTET_BUILD_DATA_DIR}}; }

// From the menu into every program and back, 34 keys a round: keypad (the title, an
// empty number, no other), metcalc's exit, airview's default view, stormtrack's exit,
// wordquiz left at its first page (the space is the farewell's key), sticky's exit and
// comets left at its title.
void BM_MenuChains(benchmark::State& state) {
  const std::string_view round =
      "1 \\rn"
      "48"
      "2x\\r\\r\\r\\r n\\r"
      "3{down}{down}{down}{down}{down}{down}\\r"
      "5bob\\rn\\e "
      "65"
      "7\\e";
  for (auto _ : state) {
    SoakBackend backend(repeated(round, state.range(0)));
    console::SessionSettings settings;
    settings.console = soak_settings();
    const int exit_code = console::run_session(backend, settings, &launcher::menu_program(), launcher::collection(),
                                               launcher::menu_program());
    if (exit_code != console::HeadlessBackend::script_used_up_exit_code) state.SkipWithError("the menu left early");
    state.counters["chains"] = static_cast<double>(backend.consoles() - 1);
    backend.report(state);
  }
}
BENCHMARK(BM_MenuChains)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// wordquiz on a player who types every digit at each question, so the right answer comes
// at some try and is usually missed, and takes every retake offered; the quiz starts
// again when it ends. The same keys answer the name prompt, the scoring question and
// the pages, so the script keeps in step with every restart.
void BM_QuizRetakes(benchmark::State& state) {
  for (auto _ : state) {
    SoakBackend backend(repeated("123456789 y\\r", state.range(0)));
    long offers = 0;
    bool in_offer = false;
    backend.on_key_wait([&](const console::Console& console) {
      const bool offer = console.text_screen().row_text(13).find("(PLEASE ENTER A 'Y'") != std::string::npos;
      if (offer && !in_offer) ++offers;
      in_offer = offer;
    });
    console::SessionSettings settings;
    settings.console = soak_settings();
    long quizzes = 0;
    while (!backend.script_used_up()) {
      ++quizzes;
      if (console::run_session(backend, settings, nullptr, {}, wordquiz::program()) != 0) break;
    }
    state.counters["quizzes"] = static_cast<double>(quizzes);
    state.counters["retake_offers"] = static_cast<double>(offers);
    backend.report(state);
  }
}
BENCHMARK(BM_QuizRetakes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// stormtrack's entry loop: 41 fixes entered (each after a latitude and a longitude out of
// range, which are asked again), the full track's notice, then "start again" clears it;
// 503 keys a round.
void BM_StormtrackEntry(benchmark::State& state) {
  std::string round = "{down}{down}\\r";
  for (int fix = 0; fix < 41; ++fix) {
    round += "9\\r" + std::to_string(10 + fix % 26) + "\\r200\\r" + std::to_string(60 + fix) + "\\r";
  }
  round += "x{down}{down}{down}{down}{down}\\rx";
  for (auto _ : state) {
    SoakBackend backend(repeated(round, state.range(0)));
    long full_tracks = 0;
    backend.on_key_wait([&](const console::Console& console) {
      if (console.text_screen().row_text(23).starts_with("Track full")) ++full_tracks;
    });
    console::SessionSettings settings;
    settings.console = soak_settings();
    const int exit_code = console::run_session(backend, settings, nullptr, {}, stormtrack::program());
    if (exit_code != console::HeadlessBackend::script_used_up_exit_code) state.SkipWithError("stormtrack left early");
    state.counters["full_tracks"] = static_cast<double>(full_tracks);
    backend.report(state);
  }
}
BENCHMARK(BM_StormtrackEntry)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
