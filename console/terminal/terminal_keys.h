// Keys read from the terminal (through ncurses) as the programs' keys: characters in
// code page 437, and the extended keys as character 0 with their scan codes.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keyboard.h"

namespace console::terminal {

// What one read of ncurses' wget_wch gave: a character (a code point, in the locale's
// encoding decoded) or, when `function_key`, one of its KEY_ codes.
struct TerminalInput {
  bool function_key = false;
  std::uint32_t code = 0;
};

// The key it stands for; nullopt for what is no key of the console (a character code
// page 437 lacks, a key the PC keyboard had not, the resize event).
//  - Enter (CR, LF, the keypad's Enter) is 13, Backspace (DEL, BS) 8, Tab 9, Escape 27,
//    Ctrl+letter 1-26;
//  - the arrows, Home, End, PgUp, PgDn, Ins, Del and F1-F10 (and the keypad's corner
//    keys when the terminal sends them as such) are extended keys; Shift+Tab is scan 15.
std::optional<Key> key_of(TerminalInput input);

}  // namespace console::terminal
