/*
 * Reads a music string once from left to right and turns it into timed sound entries. The run loop
 * takes a command letter, lets the scanner read what belongs to it, and then either changes the
 * music state or appends entries worked out from the state at that moment, so a setting affects
 * only the notes after it. State and entry list are references to the caller's, which is why
 * everything done before a fault stays done.
 */
#include "console/sound/music_string.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace console::sound {
namespace {

// Bounds how far dots can stretch a note: ten of them multiply its length by 1.5^10, about 57.7.
constexpr int largest_dots = 10;

constexpr const char* substrings_not_supported =
    "substrings (X) are not supported; join the strings before playing them";

// Semitone of each note letter from C.
constexpr std::array<int, 7> letter_semitones = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

class MusicStringRun {
 public:
  MusicStringRun(MusicState& state, std::string_view text, std::span<const StringVariable> variables,
                 std::vector<SoundEntry>& entries)
      : state_(state), scanner_("music string", text, variables), entries_(entries) {}

  void run() {
    while (const std::optional<char> command = scanner_.next_command()) {
      if (*command >= 'A' && *command <= 'G') {
        letter_note(*command);
        continue;
      }
      switch (*command) {
        case 'N': {
          const CommandNumber note = scanner_.required_number("N needs a note number");
          // Dots are read before the number's range is checked, so with both wrong the fault names
          // the dots.
          const int dots = read_dots();
          const int number = scanner_.within("N", note, 0, 84);
          // N0 rests for the current L length, dots included: at T120 L4, "N0." is 500 x 1.5 = 750
          // ms of silence.
          if (number == 0) {
            rest(state_.length, dots);
          } else {
            play(number, state_.length, dots);
          }
          break;
        }
        case 'O': {
          const CommandNumber octave = scanner_.required_number("O needs an octave number");
          state_.octave = scanner_.within("O", octave, 0, 6);
          break;
        }
        case '<': state_.octave = std::max(0, state_.octave - 1); break;
        case '>': state_.octave = std::min(6, state_.octave + 1); break;
        case 'L': {
          const CommandNumber length = scanner_.required_number("L needs a length");
          state_.length = scanner_.within("L", length, 1, 64);
          break;
        }
        case 'P': {
          const CommandNumber length = scanner_.required_number("P needs a length");
          const int dots = read_dots();
          const int rest_length = scanner_.within("P", length, 0, 64);
          // P0 must not reach rest(): length 0 would make note_duration_ms divide by zero. Its
          // dots have been read by now, so they are not taken for commands.
          if (rest_length > 0) rest(rest_length, dots);
          break;
        }
        case 'T': {
          const CommandNumber tempo = scanner_.required_number("T needs a tempo");
          state_.tempo = scanner_.within("T", tempo, 32, 255);
          break;
        }
        case 'M': {
          if (scanner_.next_is('N')) {
            state_.articulation = Articulation::normal;
          } else if (scanner_.next_is('L')) {
            state_.articulation = Articulation::legato;
          } else if (scanner_.next_is('S')) {
            state_.articulation = Articulation::staccato;
          } else if (scanner_.next_is('F')) {
            // MF and MB queue nothing. SoundChannel looks at the flag after the whole string is
            // parsed, so the last one in a string decides for all of it.
            state_.background = false;
          } else if (scanner_.next_is('B')) {
            state_.background = true;
          } else {
            scanner_.fail("M must be followed by N, L, S, F or B");
          }
          break;
        }
        case 'X': scanner_.fail(substrings_not_supported);
        default: scanner_.fail_unknown_command();
      }
    }
  }

 private:
  int read_dots() {
    int dots = 0;
    while (scanner_.next_is('.')) ++dots;
    if (dots > largest_dots) scanner_.fail("more than " + std::to_string(largest_dots) + " dots");
    return dots;
  }

  // Reads the parts in a fixed order: accidental, own length, dots. The own length stays in a
  // local, so state_.length still holds for the next note.
  void letter_note(char letter) {
    int semitone = letter_semitones[static_cast<std::size_t>(letter - 'A')];
    // An accidental may leave the range 0-11 and so carry into the neighbouring octave: C- in
    // octave 3 is 36 - 1 + 1 = 36, the same number as B in octave 2 (24 + 11 + 1).
    if (scanner_.next_is('#') || scanner_.next_is('+')) {
      ++semitone;
    } else if (scanner_.next_is('-')) {
      --semitone;
    }
    int length = state_.length;
    if (const std::optional<CommandNumber> own_length = scanner_.number()) {
      length = scanner_.within(std::string(1, letter), *own_length, 1, 64);
    }
    const int dots = read_dots();
    const int note = state_.octave * 12 + semitone + 1;
    // Only an accidental at either end of the range gets here: C- in octave 0 gives 0, B# in
    // octave 6 gives 85.
    if (note < 1 || note > 84) scanner_.fail("the note is outside the lowest and highest notes");
    play(note, length, dots);
  }

  // Splits the note's time into a sounding part and a silent one that add up to the full duration,
  // so articulation never shifts the beat. At T120 L4 a normal note is 437.5 ms of tone and 62.5
  // ms of silence, a staccato one 375 and 125.
  void play(int note, int length, int dots) {
    const double duration_ms = note_duration_ms(state_.tempo, length, dots);
    double sounding_ms = duration_ms;
    switch (state_.articulation) {
      case Articulation::normal: sounding_ms = duration_ms * 7.0 / 8.0; break;
      case Articulation::staccato: sounding_ms = duration_ms * 3.0 / 4.0; break;
      case Articulation::legato: break;
    }
    entries_.push_back({note_frequency_hz(note), sounding_ms});
    // Frequency 0 marks silence. A legato note has no remainder and adds no second entry.
    if (sounding_ms < duration_ms) entries_.push_back({0.0, duration_ms - sounding_ms});
  }

  void rest(int length, int dots) { entries_.push_back({0.0, note_duration_ms(state_.tempo, length, dots)}); }

  MusicState& state_;
  CommandScanner scanner_;
  std::vector<SoundEntry>& entries_;
};

}  // namespace

double note_frequency_hz(int note_number) {
  // Twelve numbers up double the frequency: N58 is 880 Hz, and N37 is 440 x 2^(-9/12), about 261.6
  // Hz.
  return 440.0 * std::pow(2.0, static_cast<double>(note_number - 46) / 12.0);
}

double note_duration_ms(int tempo, int length, int dots) {
  // 240000 is four beats of 60000 ms, a whole note at tempo 1. T120 with length 8 gives 250 ms;
  // two dots make it 375, then 562.5, so a second dot multiplies again and does not add a quarter
  // as in sheet music.
  double duration_ms = 240000.0 / (static_cast<double>(tempo) * static_cast<double>(length));
  for (int dot = 0; dot < dots; ++dot) duration_ms *= 1.5;
  return duration_ms;
}

void MusicStringParser::parse(std::string_view text, std::vector<SoundEntry>& entries,
                              std::span<const StringVariable> variables) {
  MusicStringRun(state_, text, variables, entries).run();
}

std::vector<SoundEntry> MusicStringParser::parse(std::string_view text, std::span<const StringVariable> variables) {
  std::vector<SoundEntry> entries;
  // On a fault the local list is lost with the exception, though the settings already made stay. A
  // caller that wants the notes before the fault needs the other overload.
  parse(text, entries, variables);
  return entries;
}

}  // namespace console::sound
