// The window's keyboard as the program's keys, over plain values: the window turns its
// key events into a KeyPress (key_press_of in window.cpp) and its text input into UTF-8,
// and these decide what the program gets. Printable characters come from text input
// (UTF-8 to code page 437); Enter, Backspace, Tab, Escape, Ctrl+letter and the extended
// keys come from key presses. Alt+Enter and F11 toggle fullscreen, F12 saves the shown
// picture and Ctrl+Shift+C copies the screen's text; none of them reaches the program.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace console::sdl {

// The keys a key press can name that matter here; every other key is `other`.
enum class PressedKey {
  other,
  enter,
  keypad_enter,
  backspace,
  tab,
  escape,
  home,
  up,
  page_up,
  left,
  right,
  end,
  down,
  page_down,
  insert,
  del,
  function,  // F1-F12, `number` says which
  letter,    // a-z, `letter` says which
  // The keypad's keys by their place (what they give depends on Num Lock).
  keypad_digit,  // `number` 0-9
  keypad_period,
};

struct KeyPress {
  PressedKey key = PressedKey::other;
  int number = 0;
  char letter = 0;
  bool control = false;
  bool shift = false;
  bool alt = false;        // either Alt key
  bool alt_graph = false;  // AltGr (the mode switch)
  bool num_lock = false;
  bool repeat = false;  // a repeat of a key held down
};

struct KeyAction {
  std::optional<Key> key;          // for the program
  bool toggle_fullscreen = false;  // for the window
  bool save_picture = false;
  bool copy_text = false;
};

KeyAction translate_key_press(const KeyPress& press);

// The keys of text input: code page 437 characters; characters the code page lacks and
// control characters are dropped.
std::vector<Key> keys_of_text(std::string_view utf8);

}  // namespace console::sdl
