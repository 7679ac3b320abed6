// The speaker as a program drives it: the music-string parser with the settings that
// carry from one string to the next, the 32-entry background queue on the back-end's
// clock, and the back-end that plays the tones and lets time pass.
//
// Every sound goes into the queue. A call waits only as the old machine made it wait:
// for room in a full queue, and in the foreground music mode (MF, the default) until
// what it queued has sounded; a beep always waits until it has sounded. The back-end hears each
// tone once, when the queue takes it, with its start time on the clock; silences (rests,
// the gaps of non-legato notes) are only the distance between two tones' starts.
#pragma once

#include <span>
#include <string_view>

#include "console/backend.h"
#include "console/command_scanner.h"
#include "console/keyboard.h"
#include "console/sound/music_string.h"
#include "console/sound/sound_queue.h"

namespace console::sound {

class SoundChannel {
 public:
  // Keys typed while a sound call waits go into `keys`.
  SoundChannel(Backend& backend, KeyQueue& keys) : backend_(backend), keys_(keys) {}

  // 800 Hz for a quarter of a second; the call returns when it has sounded.
  void beep();
  // The same beep without waiting for it: the keyboard's beep for a lost key.
  void beep_in_background();
  // A tone of `ticks` clock ticks; 0 ticks stops the sound and empties the queue. Out
  // of range: RuntimeError.
  void tone(double frequency_hz, double ticks);
  // A music string; a bad command is a RuntimeError after the notes before it queued.
  void play(std::string_view music, std::span<const StringVariable> variables = {});
  // Entries waiting in the queue (not yet sounding).
  int queue_length();

 private:
  // Lets the clock run to when the queue took the newest entry, then hands its tone to
  // the back-end (marked as the beep when it is one); returns when the entry will have
  // sounded.
  double taken(double taken_ms, bool beep = false);
  double queue_beep();
  // In the foreground mode, waits until `end_ms`.
  void wait_in_foreground(double end_ms);

  Backend& backend_;
  KeyQueue& keys_;
  SoundQueue queue_;
  MusicStringParser music_;
};

}  // namespace console::sound
