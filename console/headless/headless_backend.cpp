#include "console/headless/headless_backend.h"

#include <algorithm>

namespace console {

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> script) : script_(std::move(script)) {}

std::optional<Key> HeadlessBackend::next_key(bool jump) {
  while (next_step_ < script_.size() && script_[next_step_].is_wait) {
    key_not_before_ms_ = std::max(key_not_before_ms_, now_ms_) + script_[next_step_].wait_ms;
    ++next_step_;
  }
  if (jump) now_ms_ = std::max(now_ms_, key_not_before_ms_);
  if (next_step_ >= script_.size()) return std::nullopt;
  if (now_ms_ < key_not_before_ms_) return std::nullopt;
  return script_[next_step_++].key;
}

void HeadlessBackend::notify_wait() {
  if (!waited_here_ && observer_ && source_) observer_(*source_);
  waited_here_ = true;
}

void HeadlessBackend::wait_for_key(KeyQueue& keys) {
  empty_polls_ = 0;
  notify_wait();
  auto key = next_key(/*jump=*/true);
  waited_here_ = false;
  if (!key) throw RunEnded{script_used_up_exit_code, "key script used up"};
  keys.push(*key);
}

void HeadlessBackend::poll_keys(KeyQueue& keys) {
  now_ms_ += poll_step_ms;
  if (++empty_polls_ < polls_before_a_key) return;
  // The program is in a poll loop: it is waiting for a key.
  notify_wait();
  if (script_used_up() && now_ms_ >= key_not_before_ms_) throw RunEnded{script_used_up_exit_code, "key script used up"};
  if (auto key = next_key(/*jump=*/false)) {
    keys.push(*key);
    empty_polls_ = 0;
    waited_here_ = false;
  }
}

void HeadlessBackend::wait_until(double until_ms, KeyQueue&) {
  // A pause does not end a poll loop: animations poll between their pauses.
  if (until_ms > now_ms_ && pause_observer_) pause_observer_(until_ms - now_ms_);
  now_ms_ = std::max(now_ms_, until_ms);
}

void HeadlessBackend::play_tone(const Tone& tone) { tones_.push_back(tone); }

void HeadlessBackend::stop_sound() {
  // Tones that had not finished are cut at the present moment.
  for (Tone& tone : tones_) {
    if (tone.start_ms + tone.duration_ms > now_ms_) tone.duration_ms = std::max(0.0, now_ms_ - tone.start_ms);
  }
}

}  // namespace console
