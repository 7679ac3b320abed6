// The headless back-end, watched: what the console hands it must make sense, and a run
// must go on. Every call counts as a step of the run; a fault (see fuzz_support.h) is
//   - virtual time standing still for a million steps while no key is read (a loop that
//     neither pauses nor polls), or running on for a virtual hour without a look at the
//     keyboard (a loop that pauses for ever);
//   - the clock going back;
//   - a tone that starts before the one played before it (since the sound was last
//     stopped), of a frequency that is not silence or a note the speaker sounds, or of a
//     length that is negative or not finite.
// A fault report names it, the virtual time, the screen and the keys of the run.
#pragma once

#include <string>

#include "console/backend.h"
#include "console/headless/headless_backend.h"

namespace septet::fuzz {

class WatchedBackend final : public console::Backend {
 public:
  static constexpr long most_steps_without_time = 1'000'000;
  static constexpr double an_hour_ms = 3'600'000;

  // `keys` is the script in its notation, for fault reports; it must outlive the back-end.
  // A run that is not a program's (one that plays long tones, say) may take longer than
  // an hour without a look at the keyboard.
  WatchedBackend(console::KeyScript script, const std::string& keys, double longest_without_keys_ms = an_hour_ms)
      : inner_(std::move(script)), keys_(keys), longest_without_keys_ms_(longest_without_keys_ms) {}

  void attach(const console::FrameSource* source) override;
  double now_ms() override;
  double time_of_day_seconds() override;
  void wait_for_key(console::KeyQueue& keys) override;
  void poll_keys(console::KeyQueue& keys) override;
  void wait_until(double until_ms, console::KeyQueue& keys) override;
  void picture_changed() override;
  void play_tone(const console::Tone& tone) override;
  void stop_sound() override;

 private:
  void check_clock(double now);
  void step();
  void looked_at_keys();
  [[noreturn]] void report(const std::string& what);

  console::HeadlessBackend inner_;
  const std::string& keys_;
  double longest_without_keys_ms_;
  const console::FrameSource* source_ = nullptr;
  double time_seen_ms_ = 0;
  double keys_looked_at_ms_ = 0;
  double last_tone_start_ms_ = 0;
  long steps_without_time_ = 0;
};

}  // namespace septet::fuzz
