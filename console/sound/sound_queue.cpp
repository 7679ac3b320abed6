/*
 * Keeps a timeline of sounds in which each entry gets its start time when it is enqueued and keeps
 * it. Nothing here sleeps or reads a clock: callers pass the time in, and enqueue returns the
 * moment the entry is accepted, which may lie ahead and which the caller has to wait for.
 */
#include "console/sound/sound_queue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/runtime_error.h"

namespace console::sound {

SoundEntry tone_entry(double frequency_hz, double duration_ticks) {
  // Written as a negated range so that a NaN, which fails every comparison, is refused too.
  if (!(duration_ticks >= 0.0 && duration_ticks <= longest_tone_ticks)) {
    throw RuntimeError(
        ErrorCode::illegal_function_call,
        "Illegal function call: tone duration " + std::to_string(duration_ticks) + " is outside 0-65535 clock ticks");
  }
  // With 0 ticks the frequency is not checked, as no tone will sound.
  if (duration_ticks > 0.0 && !(frequency_hz >= lowest_tone_hz && frequency_hz <= highest_tone_hz)) {
    throw RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: tone frequency " +
                                                             std::to_string(frequency_hz) + " is outside 37-32767 Hz");
  }
  return {duration_ticks > 0.0 ? frequency_hz : 0.0, duration_ticks * 1000.0 / clock_ticks_per_second};
}

SoundEntry beep_entry() { return {beep_frequency_hz, beep_duration_ms}; }

double SoundQueue::enqueue(double now_ms, const SoundEntry& entry) {
  const double accepted_ms = time_with_room(now_ms);
  discard_finished(accepted_ms);
  // Sounds never overlap: if the last entry ends at 500, one accepted at 200 starts at 500. With
  // nothing left to follow, it starts when accepted.
  const double start_ms = entries_.empty() ? accepted_ms : std::max(accepted_ms, entries_.back().end_ms());
  entries_.push_back({entry, start_ms});
  return accepted_ms;
}

std::optional<double> SoundQueue::tone(double now_ms, double frequency_hz, double duration_ticks) {
  const SoundEntry entry = tone_entry(frequency_hz, duration_ticks);
  if (entry.duration_ms == 0.0) {
    // Drops the sounding entry along with the waiting ones.
    clear();
    return std::nullopt;
  }
  return enqueue(now_ms, entry);
}

void SoundQueue::clear() { entries_.clear(); }

// An entry that starts exactly at `time_ms` counts as started; time_with_room relies on this.
std::size_t SoundQueue::pending_count(double time_ms) const {
  // Entries are in start order, so the waiting ones are a tail.
  const auto first_waiting = std::find_if(entries_.begin(), entries_.end(),
                                          [time_ms](const ScheduledEntry& e) { return e.start_ms > time_ms; });
  return static_cast<std::size_t>(entries_.end() - first_waiting);
}

double SoundQueue::time_with_room(double now_ms) const {
  const std::size_t waiting = pending_count(now_ms);
  if (waiting < capacity) return now_ms;
  // Room comes when so many of the waiting entries have started that capacity - 1 wait.
  const std::size_t first_waiting = entries_.size() - waiting;
  // With exactly `capacity` waiting this is the start of the first of them; each one more moves it
  // one entry on.
  return entries_[first_waiting + (waiting - capacity)].start_ms;
}

double SoundQueue::end_time_ms(double now_ms) const {
  if (entries_.empty()) return now_ms;
  return std::max(now_ms, entries_.back().end_ms());
}

// Looking at the front is enough, because entries also end in order.
void SoundQueue::discard_finished(double now_ms) {
  while (!entries_.empty() && entries_.front().end_ms() <= now_ms) entries_.pop_front();
}

}  // namespace console::sound
