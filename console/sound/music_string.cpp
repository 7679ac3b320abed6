#include "console/sound/music_string.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "console/runtime_error.h"

namespace console::sound {
namespace {

constexpr int largest_dots = 10;
constexpr long long largest_number = 1'000'000'000;

constexpr const char* variables_not_supported =
    "substrings and variables (X, =) are not supported; format the number into the string, "
    "as in \"N\" + number";

// Semitone of each note letter from C.
constexpr std::array<int, 7> letter_semitones = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

class MusicStringRun {
 public:
  MusicStringRun(MusicState& state, std::string_view text, std::vector<SoundEntry>& entries)
      : state_(state), text_(text), entries_(entries) {}

  void run() {
    while (true) {
      skip_separators();
      if (at_end()) break;
      const std::size_t command_position = position_;
      const char command = upper(text_[position_++]);
      if (command >= 'A' && command <= 'G') {
        letter_note(command, command_position);
        continue;
      }
      switch (command) {
        case 'N': {
          const long long note = required_number("N needs a note number");
          const int dots = read_dots(command_position);
          if (note < 0 || note > 84)
            fail("note number " + std::to_string(note) + " is outside 0-84", command_position);
          if (note == 0) {
            rest(state_.length, dots);
          } else {
            play(static_cast<int>(note), state_.length, dots);
          }
          break;
        }
        case 'O': {
          const long long octave = required_number("O needs an octave number");
          if (octave < 0 || octave > 6)
            fail("octave " + std::to_string(octave) + " is outside 0-6", command_position);
          state_.octave = static_cast<int>(octave);
          break;
        }
        case '<': state_.octave = std::max(0, state_.octave - 1); break;
        case '>': state_.octave = std::min(6, state_.octave + 1); break;
        case 'L': {
          const long long length = required_number("L needs a length");
          if (length < 1 || length > 64)
            fail("length " + std::to_string(length) + " is outside 1-64", command_position);
          state_.length = static_cast<int>(length);
          break;
        }
        case 'P': {
          const long long length = required_number("P needs a length");
          const int dots = read_dots(command_position);
          if (length < 0 || length > 64)
            fail("rest length " + std::to_string(length) + " is outside 1-64", command_position);
          if (length > 0) rest(static_cast<int>(length), dots);
          break;
        }
        case 'T': {
          const long long tempo = required_number("T needs a tempo");
          if (tempo < 32 || tempo > 255)
            fail("tempo " + std::to_string(tempo) + " is outside 32-255", command_position);
          state_.tempo = static_cast<int>(tempo);
          break;
        }
        case 'M': {
          skip_blanks();
          const char mode = at_end() ? '\0' : upper(text_[position_]);
          switch (mode) {
            case 'N': state_.articulation = Articulation::normal; break;
            case 'L': state_.articulation = Articulation::legato; break;
            case 'S': state_.articulation = Articulation::staccato; break;
            case 'F': state_.background = false; break;
            case 'B': state_.background = true; break;
            default: fail("M must be followed by N, L, S, F or B", command_position);
          }
          ++position_;
          break;
        }
        case 'X':
        case '=': fail(variables_not_supported, command_position);
        default:
          fail(std::string("unknown command '") + text_[command_position] + "'", command_position);
      }
    }
  }

 private:
  static char upper(char character) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  bool at_end() const { return position_ >= text_.size(); }
  static bool is_blank(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
  }
  void skip_blanks() {
    while (!at_end() && is_blank(text_[position_])) ++position_;
  }
  void skip_separators() {
    while (!at_end() && (is_blank(text_[position_]) || text_[position_] == ';')) ++position_;
  }
  bool next_is(char character) {
    skip_blanks();
    if (at_end() || text_[position_] != character) return false;
    ++position_;
    return true;
  }

  [[noreturn]] void fail(const std::string& problem, std::size_t position) const {
    throw RuntimeError(ErrorCode::illegal_function_call,
                       "Illegal function call: music string \"" + std::string(text_) +
                           "\": " + problem + " at character " + std::to_string(position + 1));
  }

  std::optional<long long> number() {
    skip_blanks();
    if (at_end() || !std::isdigit(static_cast<unsigned char>(text_[position_])))
      return std::nullopt;
    long long value = 0;
    while (!at_end() && std::isdigit(static_cast<unsigned char>(text_[position_]))) {
      value = std::min(largest_number, value * 10 + (text_[position_] - '0'));
      ++position_;
    }
    return value;
  }

  long long required_number(const std::string& problem) {
    const std::optional<long long> found = number();
    if (!found) {
      if (!at_end() && text_[position_] == '=') fail(variables_not_supported, position_);
      fail(problem, position_);
    }
    return *found;
  }

  int read_dots(std::size_t command_position) {
    int dots = 0;
    while (next_is('.')) ++dots;
    if (dots > largest_dots)
      fail("more than " + std::to_string(largest_dots) + " dots", command_position);
    return dots;
  }

  void letter_note(char letter, std::size_t command_position) {
    int semitone = letter_semitones[static_cast<std::size_t>(letter - 'A')];
    if (next_is('#') || next_is('+')) {
      ++semitone;
    } else if (next_is('-')) {
      --semitone;
    }
    int length = state_.length;
    if (const std::optional<long long> own_length = number()) {
      if (*own_length < 1 || *own_length > 64)
        fail("note length " + std::to_string(*own_length) + " is outside 1-64", command_position);
      length = static_cast<int>(*own_length);
    }
    const int dots = read_dots(command_position);
    const int note = state_.octave * 12 + semitone + 1;
    if (note < 1 || note > 84)
      fail("the note is outside the lowest and highest notes", command_position);
    play(note, length, dots);
  }

  void play(int note, int length, int dots) {
    const double duration_ms = note_duration_ms(state_.tempo, length, dots);
    double sounding_ms = duration_ms;
    switch (state_.articulation) {
      case Articulation::normal: sounding_ms = duration_ms * 7.0 / 8.0; break;
      case Articulation::staccato: sounding_ms = duration_ms * 3.0 / 4.0; break;
      case Articulation::legato: break;
    }
    entries_.push_back({note_frequency_hz(note), sounding_ms});
    if (sounding_ms < duration_ms) entries_.push_back({0.0, duration_ms - sounding_ms});
  }

  void rest(int length, int dots) {
    entries_.push_back({0.0, note_duration_ms(state_.tempo, length, dots)});
  }

  MusicState& state_;
  std::string_view text_;
  std::vector<SoundEntry>& entries_;
  std::size_t position_ = 0;
};

}  // namespace

double note_frequency_hz(int note_number) {
  return 440.0 * std::pow(2.0, static_cast<double>(note_number - 46) / 12.0);
}

double note_duration_ms(int tempo, int length, int dots) {
  double duration_ms = 240000.0 / (static_cast<double>(tempo) * static_cast<double>(length));
  for (int dot = 0; dot < dots; ++dot) duration_ms *= 1.5;
  return duration_ms;
}

void MusicStringParser::parse(std::string_view text, std::vector<SoundEntry>& entries) {
  MusicStringRun(state_, text, entries).run();
}

std::vector<SoundEntry> MusicStringParser::parse(std::string_view text) {
  std::vector<SoundEntry> entries;
  parse(text, entries);
  return entries;
}

}  // namespace console::sound
