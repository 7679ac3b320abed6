// The headless back-end: no window and no audio device. Time is virtual, so pauses and
// tones take no real time, and keys come from a script.
//
// Script keys are typed, not buffered ahead: each one becomes available when the program
// next waits for a key, either at a blocking read or once it has polled for a key a few
// times in a row (a poll loop). A program that throws away waiting keys before a prompt
// therefore never eats the script. Every poll lets a little virtual time pass; a
// {wait:MS} step lets MS milliseconds pass before the next key. When the script is used
// up, the run ends at the next wait with exit code `script_used_up_exit_code`.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "console/backend.h"
#include "console/headless/key_script.h"

namespace console {

class HeadlessBackend final : public Backend {
 public:
  static constexpr int script_used_up_exit_code = 3;
  static constexpr int polls_before_a_key = 3;
  static constexpr double poll_step_ms = 1.0;
  // The virtual clock starts at noon.
  static constexpr double start_time_of_day_seconds = 12 * 3600;

  explicit HeadlessBackend(std::vector<ScriptStep> script);

  // Called at every key wait, before the key is typed: the host saves snapshots here.
  void on_key_wait(std::function<void(const FrameSource&)> observer) { observer_ = std::move(observer); }
  // Called at every pause (a wait for time, not for a key) with its length, before the
  // virtual clock moves on: the screens that stand only for a pause can be seen here.
  void on_pause(std::function<void(double duration_ms)> observer) { pause_observer_ = std::move(observer); }

  void attach(const FrameSource* source) override { source_ = source; }
  double now_ms() override { return now_ms_; }
  double time_of_day_seconds() override { return start_time_of_day_seconds + now_ms_ / 1000.0; }
  void wait_for_key(KeyQueue& keys) override;
  void poll_keys(KeyQueue& keys) override;
  void wait_until(double until_ms, KeyQueue& keys) override;
  void play_tone(const Tone& tone) override;
  void stop_sound() override;

  // Every tone played, in order (--sound-log).
  const std::vector<Tone>& tones() const { return tones_; }
  bool script_used_up() const { return next_step_ >= script_.size(); }

 private:
  // Takes the script's waits up to the next key; returns that key, or nothing when the
  // script is used up. With `jump`, the waits pass at once; otherwise they set a time
  // before which polls find no key.
  std::optional<Key> next_key(bool jump);
  void notify_wait();

  std::vector<ScriptStep> script_;
  std::size_t next_step_ = 0;
  double now_ms_ = 0;
  double key_not_before_ms_ = 0;
  int empty_polls_ = 0;
  bool waited_here_ = false;  // the observer saw this wait already
  const FrameSource* source_ = nullptr;
  std::function<void(const FrameSource&)> observer_;
  std::function<void(double)> pause_observer_;
  std::vector<Tone> tones_;
};

}  // namespace console
