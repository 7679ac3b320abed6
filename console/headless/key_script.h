// Key scripts for headless runs: the keys a user would type, with escapes for the keys
// that have no character and pauses between keys.
//
//   \r Enter   \e Escape   \b Backspace   \t Tab   \\ backslash   \{ a brace
//   {up} {down} {left} {right} {home} {end} {pgup} {pgdn} {ins} {del} {f1}..{f10}
//   {wait:MS}  lets MS milliseconds of virtual time pass before the next key
//
// Line breaks in the script are ignored, so a keys file may span lines.
// Other characters stand for themselves; UTF-8 letters that code page 437 has are
// typed as that byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace console {

struct ScriptStep {
  bool is_wait = false;
  Key key;
  double wait_ms = 0;
};

// Throws std::invalid_argument with a one-line message for a malformed script.
std::vector<ScriptStep> parse_key_script(std::string_view script);

}  // namespace console
