// The music-string language, turned into sound-queue entries. Settings persist from one
// string to the next:
//   A-G [# + -] [n] [.]  a note of the current octave; # or + sharp, - flat; n (1-64) the
//                        length of this note alone; each dot makes it half as long again
//   N n [.]              note number n (1-84; 0 is a rest): octave x 12 + semitone + 1
//   O n, <, >            octave 0-6; < and > step down and up, stopping at 0 and 6
//   L n                  length of the notes that follow: 1 whole, 4 quarter ... 64
//   P n [.]              a rest of length n (P0 is nothing)
//   T n                  tempo, quarter notes a minute (32-255)
//   MN ML MS             notes sound 7/8 (normal), all (legato) or 3/4 (staccato) of their
//                        length; the silent remainder is an entry of its own
//   MF MB                foreground (the caller waits until the music ends) or background
// Wherever a number may follow a command (N, O, L, P, T and a note's own length), it may
// also be written "=name;": the value of the named variable from the table handed to
// parse(), rounded to the nearest whole number (halves away from zero), as in
// "MFL32P8N=note;P64". An unknown name is a fault that names it.
// A note lasts (240 / tempo) / length seconds, so tempo 120, length 4 is 500 ms. Middle C
// is the first note of octave 3 (N37) and A 440 Hz is N46. Letters may be small or
// capital; blanks and semicolons are ignored (console/command_scanner.h reads them). A bad
// command throws a RuntimeError (illegal function call) after the entries before it have
// been produced; its message shows the number as typed ("T 99999999999999 is outside
// 32-255"). Whether the caller waits (MF) or only waits for room in the queue (MB) is
// state().background after the string.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "console/command_scanner.h"
#include "console/sound/sound_queue.h"

namespace console::sound {

enum class Articulation { normal, legato, staccato };

struct MusicState {
  int tempo = 120;
  int length = 4;
  int octave = 4;
  Articulation articulation = Articulation::normal;
  bool background = false;  // MB; false is MF
};

// 440 x 2^((note - 46) / 12) for note numbers 1-84.
double note_frequency_hz(int note_number);
// (240000 / tempo) / length milliseconds, times 1.5 for each dot.
double note_duration_ms(int tempo, int length, int dots);

class MusicStringParser {
 public:
  // Appends the string's entries to `entries`; "=name;" takes its value from `variables`.
  // On a bad command the entries before it are already appended and the settings they
  // made are kept; then RuntimeError.
  void parse(std::string_view text, std::vector<SoundEntry>& entries, std::span<const StringVariable> variables = {});
  std::vector<SoundEntry> parse(std::string_view text, std::span<const StringVariable> variables = {});

  const MusicState& state() const { return state_; }
  void reset() { state_ = MusicState{}; }

 private:
  MusicState state_;
};

}  // namespace console::sound
