// A model of the background sound queue on a clock that the caller gives (milliseconds
// as double; no threads, no real time). Entries play back to back: an entry added while
// the queue is idle starts at once, otherwise when the one before it ends. The queue holds
// 32 entries that have not started yet (the one sounding has left the queue); a caller
// that adds to a full queue waits until the next entry starts. A music note played
// non-legato takes two entries, its tone and its silent gap.
//
// Tones (hertz and clock ticks of 1/18.2065 s) and beeps use the same queue; a tone of
// duration 0 stops the sound and empties the queue.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

namespace console::sound {

// One thing the speaker does: a square wave, or silence when the frequency is 0.
struct SoundEntry {
  double frequency_hz = 0.0;
  double duration_ms = 0.0;
  friend bool operator==(const SoundEntry&, const SoundEntry&) = default;
};

struct ScheduledEntry {
  SoundEntry entry;
  double start_ms = 0.0;
  double end_ms() const { return start_ms + entry.duration_ms; }
};

// The PC timer: 1193180 / 65536 ticks a second.
inline constexpr double clock_ticks_per_second = 1193180.0 / 65536.0;
inline constexpr double lowest_tone_hz = 37.0;
inline constexpr double highest_tone_hz = 32767.0;
inline constexpr double longest_tone_ticks = 65535.0;
inline constexpr double beep_frequency_hz = 800.0;
inline constexpr double beep_duration_ms = 250.0;

// A tone of 37-32767 Hz lasting 0-65535 clock ticks (fractions allowed). Out of range:
// RuntimeError (illegal function call). With 0 ticks the frequency is not checked.
SoundEntry tone_entry(double frequency_hz, double duration_ticks);
SoundEntry beep_entry();

class SoundQueue {
 public:
  static constexpr std::size_t capacity = 32;

  // Adds an entry at time now_ms and returns the time at which the queue took it: now_ms
  // when there was room, else the moment the next waiting entry started. The caller's
  // clock should stand at the returned time afterwards.
  double enqueue(double now_ms, const SoundEntry& entry);

  // A tone as the tone command plays it: 0 ticks stops the sound, clearing the queue
  // (no time: nothing was queued); anything else is queued like enqueue.
  std::optional<double> tone(double now_ms, double frequency_hz, double duration_ticks);
  double beep(double now_ms) { return enqueue(now_ms, beep_entry()); }

  // Stops the sound and drops everything queued.
  void clear();

  // Entries added but not yet started at time_ms.
  std::size_t pending_count(double time_ms) const;
  // The earliest time, not before now_ms, at which one more entry fits.
  double time_with_room(double now_ms) const;
  // When everything queued has played; now_ms when the queue is idle.
  double end_time_ms(double now_ms) const;

  // Forgets entries that ended at or before now_ms.
  void discard_finished(double now_ms);
  // The remembered entries in playing order: those that may still sound or wait.
  const std::deque<ScheduledEntry>& schedule() const { return entries_; }

 private:
  std::deque<ScheduledEntry> entries_;
};

}  // namespace console::sound
