/*
 * One read from ncurses becomes one PC key, or nothing. KEY_ codes go through a fixed table in
 * function_key; characters pass a chain of tests that settles the control codes first and leaves
 * the rest to the code page 437 lookup. No state is kept between reads.
 */
#include "console/terminal/terminal_keys.h"

#include <curses.h>

#include "console/cp437.h"

namespace console::terminal {

namespace {

constexpr std::uint8_t scan_shift_tab = 15;
constexpr std::uint8_t delete_character = 0x7F;

std::optional<Key> function_key(std::uint32_t code) {
  const int value = static_cast<int>(code);
  // ncurses numbers its function keys consecutively, so the offset from F1 carries over to the
  // scan codes: F3 gives scan_f1 + 2.
  if (value >= KEY_F(1) && value <= KEY_F(10)) {
    return keys::extended(static_cast<std::uint8_t>(keys::scan_f1 + (value - KEY_F(1))));
  }
  switch (value) {
    case KEY_UP: return keys::extended(keys::scan_up);
    case KEY_DOWN: return keys::extended(keys::scan_down);
    case KEY_LEFT: return keys::extended(keys::scan_left);
    case KEY_RIGHT: return keys::extended(keys::scan_right);
    case KEY_HOME:
    case KEY_A1: return keys::extended(keys::scan_home);
    case KEY_END:
    case KEY_C1: return keys::extended(keys::scan_end);
    case KEY_PPAGE:
    case KEY_A3: return keys::extended(keys::scan_page_up);
    case KEY_NPAGE:
    case KEY_C3: return keys::extended(keys::scan_page_down);
    case KEY_IC: return keys::extended(keys::scan_insert);
    case KEY_DC: return keys::extended(keys::scan_delete);
    case KEY_BTAB: return keys::extended(scan_shift_tab);
    case KEY_ENTER: return keys::character(keys::enter);
    case KEY_BACKSPACE: return keys::character(keys::backspace);
    default: return std::nullopt;  // KEY_RESIZE, F11 and up, the mouse, ...
  }
}

}  // namespace

std::optional<Key> key_of(TerminalInput input) {
  if (input.function_key) return function_key(input.code);
  const std::uint32_t code = input.code;
  if (code == 0) return std::nullopt;  // Ctrl+Space: no key of the PC's
  if (code == '\r' || code == '\n') return keys::character(keys::enter);
  // Terminals differ in which of the two codes the Backspace key sends. Code 8 is also Ctrl+H,
  // which therefore arrives as Backspace.
  if (code == delete_character || code == keys::backspace) return keys::character(keys::backspace);
  if (code < 0x20) return keys::character(static_cast<std::uint8_t>(code));  // Tab, Escape, Ctrl+letter
  if (code >= 0x80 && code < 0xA0) return std::nullopt;                      // C1 controls
  // Printable ASCII and everything from 0xA0 up gets here.
  if (const std::optional<std::uint8_t> byte = unicode_to_cp437(static_cast<char32_t>(code))) {
    return keys::character(*byte);
  }
  return std::nullopt;
}

}  // namespace console::terminal
