// The headless back-end: no window and no audio device. Time is virtual, so pauses and
// tones take no real time, and keys come from a script.
//
// Script keys are typed, not buffered ahead: each one becomes available when the program
// next waits for a key, either at a blocking read or once it has polled for a key a few
// times in a row (a poll loop). A program that throws away waiting keys before a prompt
// therefore never eats the script. A {wait:MS} step lets MS milliseconds pass before the
// next key; a key wait, blocking or a poll loop, moves the clock on to the key's time at
// once, so a long wait costs nothing. A poll loop that draws between its polls (an
// animation) is the exception: it runs on, on the virtual clock, until the key's time
// comes, as it would while a user watches it. Every poll lets a little time pass.
// A {pause} key is typed during the program's next pause (wait_until) instead, into the
// key queue, where the program may throw it away or a full queue may lose it; a poll
// loop that pauses between its polls (an animation) leaves such a key to its pauses.
// When the script is used up, the run ends at the next wait with exit code
// `script_used_up_exit_code`. The hold before a chain moves the clock on and nothing
// else: no key is typed in it, and it is no pause.
#pragma once

#include <functional>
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

  explicit HeadlessBackend(KeyScript script);

  // Called at every key wait, before the key is typed: the host saves snapshots here.
  void on_key_wait(std::function<void(const FrameSource&)> observer) { observer_ = std::move(observer); }
  // Called at every pause (a wait for time, not for a key) with its length, before the
  // virtual clock moves on: the screens that stand only for a pause can be seen here.
  void on_pause(std::function<void(double duration_ms)> observer) { pause_observer_ = std::move(observer); }
  // Whether every tone played is kept for tones(). A long run can play millions, so the
  // host keeps them only for a sound log; tests look at them.
  void keep_tones(bool keep) { keep_tones_ = keep; }

  void attach(const FrameSource* source) override { source_ = source; }
  double now_ms() override { return now_ms_; }
  // Seconds since midnight on the virtual clock: from 0 up to 86400, back to 0 at each
  // midnight, as a wall clock's are.
  double time_of_day_seconds() override;
  void wait_for_key(KeyQueue& keys) override;
  void poll_keys(KeyQueue& keys) override;
  void wait_until(double until_ms, KeyQueue& keys) override;
  void picture_changed() override { drawn_since_poll_ = true; }
  void hold_picture(double duration_ms, KeyQueue& keys) override;
  void play_tone(const Tone& tone) override;
  void stop_sound() override;

  // Every tone played, in order, when they are kept.
  const std::vector<Tone>& tones() const { return tones_; }
  bool script_used_up() const { return next_step_ >= script_.steps.size(); }

 private:
  // Takes the script's waits up to the next key: they set a time before which that key
  // is not typed.
  void take_waits();
  // The kind of the next key step after any waits; a wait when the script is used up.
  ScriptStep::Kind next_key_kind();
  // Types the next key (the script is not used up) and starts a new wait.
  void type_next_key(KeyQueue& keys);
  void notify_wait();

  KeyScript script_;
  std::size_t next_step_ = 0;
  std::size_t next_wait_ = 0;
  std::size_t next_key_step_ = 0;  // the first step at or after next_step_ that is no wait
  double now_ms_ = 0;
  double key_not_before_ms_ = 0;
  int empty_polls_ = 0;
  bool paused_since_poll_ = false;
  bool drawn_since_poll_ = false;
  bool waited_here_ = false;  // the observer saw this wait already
  const FrameSource* source_ = nullptr;
  std::function<void(const FrameSource&)> observer_;
  std::function<void(double)> pause_observer_;
  bool keep_tones_ = false;
  std::vector<Tone> tones_;
  std::size_t first_sounding_ = 0;  // the tones before it have ended or been cut
};

}  // namespace console
