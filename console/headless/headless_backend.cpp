#include "console/headless/headless_backend.h"

#include <algorithm>
#include <cmath>

namespace console {

namespace {
constexpr const char* used_up_reason = "key script used up";
constexpr double day_seconds = 86'400;
}  // namespace

HeadlessBackend::HeadlessBackend(KeyScript script) : script_(std::move(script)) {}

double HeadlessBackend::time_of_day_seconds() {
  // The clock's milliseconds are taken modulo a day first, so a clock run for years keeps
  // its fractions of a second.
  const double seconds = start_time_of_day_seconds + std::fmod(now_ms_, day_seconds * 1000) / 1000;
  return seconds >= day_seconds ? seconds - day_seconds : seconds;
}

void HeadlessBackend::take_waits() {
  const auto& steps = script_.steps;
  while (next_step_ < steps.size() && steps[next_step_].is_wait()) {
    const double wait_ms = next_wait_ < script_.waits_ms.size() ? script_.waits_ms[next_wait_] : 0;
    ++next_wait_;
    key_not_before_ms_ = std::max(key_not_before_ms_, now_ms_) + wait_ms;
    ++next_step_;
  }
}

ScriptStep::Kind HeadlessBackend::next_key_kind() {
  // Remembered, so that pauses do not walk a long run of waits again and again.
  const auto& steps = script_.steps;
  if (next_key_step_ < next_step_) next_key_step_ = next_step_;
  while (next_key_step_ < steps.size() && steps[next_key_step_].is_wait()) ++next_key_step_;
  return next_key_step_ < steps.size() ? steps[next_key_step_].kind : ScriptStep::Kind::wait;
}

void HeadlessBackend::type_next_key(KeyQueue& keys) {
  keys.push(script_.steps[next_step_++].key);
  empty_polls_ = 0;
  waited_here_ = false;
}

void HeadlessBackend::notify_wait() {
  if (!waited_here_ && observer_ && source_) observer_(*source_);
  waited_here_ = true;
}

void HeadlessBackend::wait_for_key(KeyQueue& keys) {
  notify_wait();
  take_waits();
  now_ms_ = std::max(now_ms_, key_not_before_ms_);
  if (script_used_up()) throw RunEnded{script_used_up_exit_code, used_up_reason};
  type_next_key(keys);
}

void HeadlessBackend::poll_keys(KeyQueue& keys) {
  now_ms_ += poll_step_ms;
  const bool paused = std::exchange(paused_since_poll_, false);
  const bool drawn = std::exchange(drawn_since_poll_, false);
  if (++empty_polls_ < polls_before_a_key) return;
  // The program is in a poll loop: it is waiting for a key. Unless the key is meant for
  // one of the loop's pauses, the wait ends as a blocking read's does.
  notify_wait();
  if (paused && next_key_kind() == ScriptStep::Kind::key_in_pause) return;
  take_waits();
  // An animation (a loop that draws between its polls) runs on until the key's time, as
  // it would while a user watches it; a loop that only polls jumps there at once.
  if (drawn && key_not_before_ms_ > now_ms_ && !script_used_up()) return;
  now_ms_ = std::max(now_ms_, key_not_before_ms_);
  if (script_used_up()) throw RunEnded{script_used_up_exit_code, used_up_reason};
  type_next_key(keys);
}

void HeadlessBackend::wait_until(double until_ms, KeyQueue& keys) {
  // A pause does not end a poll loop: animations poll between their pauses.
  if (until_ms > now_ms_) {
    if (pause_observer_) pause_observer_(until_ms - now_ms_);
    paused_since_poll_ = true;
  }
  const double end_ms = std::max(now_ms_, until_ms);
  // The keys meant for a pause are typed in it, once their waits have passed.
  while (next_key_kind() == ScriptStep::Kind::key_in_pause) {
    take_waits();
    if (key_not_before_ms_ > end_ms) break;
    type_next_key(keys);
  }
  now_ms_ = end_ms;
}

void HeadlessBackend::hold_picture(double duration_ms, KeyQueue& /*keys*/) { now_ms_ += std::max(0.0, duration_ms); }

void HeadlessBackend::play_tone(const Tone& tone) {
  if (!keep_tones_) return;
  // Tones are played in order: the ones that ended before now need no more looks.
  while (first_sounding_ < tones_.size() &&
         tones_[first_sounding_].start_ms + tones_[first_sounding_].duration_ms <= now_ms_) {
    ++first_sounding_;
  }
  tones_.push_back(tone);
}

void HeadlessBackend::stop_sound() {
  // Tones that had not finished are cut at the present moment.
  for (std::size_t i = first_sounding_; i < tones_.size(); ++i) {
    Tone& tone = tones_[i];
    if (tone.start_ms + tone.duration_ms > now_ms_) tone.duration_ms = std::max(0.0, now_ms_ - tone.start_ms);
  }
  first_sounding_ = tones_.size();
}

}  // namespace console
