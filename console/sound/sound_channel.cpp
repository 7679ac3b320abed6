/*
 * Plays beeps, tones and music strings by placing them in a queue timed on the back-end's clock.
 * Each sound follows the same path: drop finished entries, enqueue, then let taken() wait for room
 * and pass the tone on. The end time that comes back decides how long the call itself waits.
 */
#include "console/sound/sound_channel.h"

#include <optional>
#include <vector>

#include "console/runtime_error.h"

namespace console::sound {

// Call this straight after an enqueue: it takes the last entry of the schedule as the new one and
// needs the queue not to be empty.
double SoundChannel::taken(double taken_ms, bool beep) {
  if (taken_ms > backend_.now_ms()) backend_.wait_until(taken_ms, keys_);
  const ScheduledEntry& scheduled = queue_.schedule().back();
  if (scheduled.entry.duration_ms > 0 && scheduled.entry.frequency_hz > 0) {
    backend_.play_tone(Tone{scheduled.start_ms, scheduled.entry.frequency_hz, scheduled.entry.duration_ms, beep});
  }
  return scheduled.end_ms();
}

void SoundChannel::wait_in_foreground(double end_ms) {
  // The mode is the one the latest music string left, so it governs tone() as well.
  if (!music_.state().background) backend_.wait_until(end_ms, keys_);
}

double SoundChannel::queue_beep() {
  const double now = backend_.now_ms();
  queue_.discard_finished(now);
  return taken(queue_.beep(now), /*beep=*/true);
}

void SoundChannel::beep_in_background() { queue_beep(); }

void SoundChannel::beep() { backend_.wait_until(queue_beep(), keys_); }

void SoundChannel::tone(double frequency_hz, double ticks) {
  const double now = backend_.now_ms();
  queue_.discard_finished(now);
  const std::optional<double> taken_ms = queue_.tone(now, frequency_hz, ticks);
  if (!taken_ms) {
    // Clearing the queue is not enough, since the back-end was handed its tones ahead of their
    // start.
    backend_.stop_sound();
    return;
  }
  wait_in_foreground(taken(*taken_ms));
}

void SoundChannel::play(std::string_view music, std::span<const StringVariable> variables) {
  std::vector<SoundEntry> entries;
  std::optional<RuntimeError> fault;
  try {
    music_.parse(music, entries, variables);
  } catch (const RuntimeError& error) {
    fault = error;  // what came before the fault still plays
  }
  // The call waits for the end of its own last entry: a string that queued nothing
  // (only settings) does not wait for the music queued before it.
  double end_ms = backend_.now_ms();
  for (const SoundEntry& entry : entries) {
    // The clock is read afresh for each entry because taken() may have waited for room.
    const double now = backend_.now_ms();
    queue_.discard_finished(now);
    end_ms = taken(queue_.enqueue(now, entry));
  }
  wait_in_foreground(end_ms);
  // Thrown last, so in the foreground the notes before the fault are heard out first.
  if (fault) throw *fault;
}

int SoundChannel::queue_length() { return static_cast<int>(queue_.pending_count(backend_.now_ms())); }

}  // namespace console::sound
