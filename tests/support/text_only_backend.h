// The headless back-end as the terminal sees the console: the same virtual clock and key
// script, but no graphics modes. A switch to one ends the run as the terminal ends it.
// Tests of the menu's window-only marks and of the terminal's screens use it as the
// headless run of the same keys.
#pragma once

#include <string>

#include "console/backend.h"
#include "console/headless/headless_backend.h"

namespace septet::testing {

class TextOnlyBackend final : public console::Backend {
 public:
  static constexpr int needs_window_exit_code = 2;

  explicit TextOnlyBackend(console::HeadlessBackend& headless) : headless_(headless) {}

  void attach(const console::FrameSource* source) override { headless_.attach(source); }
  double now_ms() override { return headless_.now_ms(); }
  double time_of_day_seconds() override { return headless_.time_of_day_seconds(); }
  void wait_for_key(console::KeyQueue& keys) override { headless_.wait_for_key(keys); }
  void poll_keys(console::KeyQueue& keys) override { headless_.poll_keys(keys); }
  void wait_until(double until_ms, console::KeyQueue& keys) override { headless_.wait_until(until_ms, keys); }
  void picture_changed() override { headless_.picture_changed(); }
  void play_tone(const console::Tone& tone) override { headless_.play_tone(tone); }
  void stop_sound() override { headless_.stop_sound(); }
  bool shows_graphics() const override { return false; }
  void entering_graphics() override {
    throw console::RunEnded{needs_window_exit_code, "graphics in the terminal", "needs the window"};
  }

 private:
  console::HeadlessBackend& headless_;
};

}  // namespace septet::testing
