// Key scripts for headless runs: the keys a user would type, with escapes for the keys
// that have no character and pauses between keys.
//
//   \r Enter   \e Escape   \b Backspace   \t Tab   \\ backslash   \{ a brace
//   {up} {down} {left} {right} {home} {end} {pgup} {pgdn} {ins} {del} {f1}..{f10}
//   {wait:MS}  lets MS milliseconds of virtual time pass before the next key
//              (0 to 86400000, a day)
//   {pause}K   types the key K that follows during the program's next pause (a wait for
//              time: an animation's beat, a note that sounds) instead of at a key wait:
//              a key the program throws away, or one a full keyboard buffer loses.
//              Several in a row ({pause}a{pause}b) are typed in the same pause; a
//              {wait:MS} before one makes it wait for a pause that lasts until then.
//              If the program waits for a key first, the key is typed there.
//
// Line breaks in the script are ignored, so a keys file may span lines.
// Other characters stand for themselves; UTF-8 letters that code page 437 has are
// typed as that byte. The script must be strict UTF-8.
//
// A malformed script is refused with its first fault, its position (a 1-based count of
// characters) and the offending text, e.g. "bad wait {wait:-1} at position 12: ...".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace console {

// Steps are kept small, as a script can be long: a kind and a key. The length of each
// wait is in the script's table of waits, in the order of the wait steps.
struct ScriptStep {
  enum class Kind : std::uint8_t { key, key_in_pause, wait };
  Kind kind = Kind::key;
  Key key;  // for key steps

  bool is_wait() const { return kind == Kind::wait; }
};
static_assert(sizeof(ScriptStep) <= 4, "a long script's steps stay small");

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::vector<double> waits_ms;  // one for each wait step, in order
};

inline constexpr double longest_wait_ms = 86'400'000;  // a day
// The longest script, in bytes (64 MiB): a bound for a keys file that has none.
inline constexpr std::size_t longest_key_script = 64u << 20;

// Throws std::invalid_argument with a one-line message for a malformed script or one
// longer than longest_key_script.
KeyScript parse_key_script(std::string_view script);

}  // namespace console
