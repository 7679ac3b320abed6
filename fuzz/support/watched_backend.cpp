/*
 * Passes calls on to the headless back-end and checks around them that the run makes progress.
 * wait_for_key and poll_keys end in looked_at_keys, which restarts both limits; the other calls,
 * except attach and stop_sound, go through step, which tests them. A failed check goes to report,
 * which does not return.
 */
#include "support/watched_backend.h"

#include <cmath>

#include "support/fuzz_support.h"

namespace septet::fuzz {

void WatchedBackend::attach(const console::FrameSource* source) {
  source_ = source;
  inner_.attach(source);
}

double WatchedBackend::now_ms() {
  step();
  return inner_.now_ms();
}

double WatchedBackend::time_of_day_seconds() {
  step();
  return inner_.time_of_day_seconds();
}

void WatchedBackend::wait_for_key(console::KeyQueue& keys) {
  inner_.wait_for_key(keys);
  looked_at_keys();
}

void WatchedBackend::poll_keys(console::KeyQueue& keys) {
  inner_.poll_keys(keys);
  looked_at_keys();
}

// A pause takes the key queue but counts as a step, not as a look at the keyboard, so a loop of
// pauses alone still reaches the limit.
void WatchedBackend::wait_until(double until_ms, console::KeyQueue& keys) {
  inner_.wait_until(until_ms, keys);
  step();
}

void WatchedBackend::picture_changed() {
  inner_.picture_changed();
  step();
}

void WatchedBackend::play_tone(const console::Tone& tone) {
  const bool silence = tone.frequency_hz == 0;
  // The lowest note of the music strings (N1) is 32.7 Hz; tones start at 37 Hz.
  const bool sounds = tone.frequency_hz >= 32 && tone.frequency_hz <= 32767;
  if ((!silence && !sounds) || !std::isfinite(tone.duration_ms) || tone.duration_ms < 0 ||
      !std::isfinite(tone.start_ms) || tone.start_ms < last_tone_start_ms_) {
    report("a tone of " + std::to_string(tone.frequency_hz) + " Hz for " + std::to_string(tone.duration_ms) +
           " ms at " + std::to_string(tone.start_ms) + " ms, after one at " + std::to_string(last_tone_start_ms_) +
           " ms");
  }
  last_tone_start_ms_ = tone.start_ms;
  inner_.play_tone(tone);
  step();
}

void WatchedBackend::stop_sound() {
  inner_.stop_sound();
  // The next tone may start at any time from 0 on.
  last_tone_start_ms_ = 0;
}

void WatchedBackend::check_clock(double now) {
  if (now < time_seen_ms_) report("the clock went back from " + std::to_string(time_seen_ms_) + " ms");
}

void WatchedBackend::step() {
  const double now = inner_.now_ms();
  check_clock(now);
  // Only a later time restarts the count: a million further steps at the same time pass, the next
  // one is reported.
  if (now > time_seen_ms_) {
    time_seen_ms_ = now;
    steps_without_time_ = 0;
  } else if (++steps_without_time_ > most_steps_without_time) {
    report("virtual time stands still: " + std::to_string(most_steps_without_time) +
           " console calls without a pause, a poll or a key read");
  }
  if (now - keys_looked_at_ms_ > longest_without_keys_ms_) {
    report("the run goes on for " + std::to_string(longest_without_keys_ms_ / 60000) +
           " virtual minutes without a look at the keyboard");
  }
}

void WatchedBackend::looked_at_keys() {
  const double now = inner_.now_ms();
  check_clock(now);
  // Set after the inner call, so time spent waiting for a key does not count towards the limit.
  keys_looked_at_ms_ = time_seen_ms_ = now;
  steps_without_time_ = 0;
}

void WatchedBackend::report(const std::string& what) {
  // Asks inner_ directly, since now_ms would call step and could end up here again.
  std::string message = what + " (virtual time " + std::to_string(inner_.now_ms()) + " ms)";
  if (source_) message += "\nscreen:\n" + source_->screen_text();
  fault(message + "\nkeys: " + keys_);
}

}  // namespace septet::fuzz
