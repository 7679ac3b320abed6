/*
 * Turns window keyboard input into the keys a program reads, by two routes. translate_key_press
 * handles presses that carry no text (editing, cursor and function keys, control letters) and the
 * window's own shortcuts, while keys_of_text handles typed characters. The routes must not
 * overlap, or one press would reach the program twice.
 */
#include "console/sdl/key_translation.h"

#include <cstdint>

#include "console/cp437.h"

namespace console::sdl {

namespace {

// The extended key of a key press, or nullopt.
std::optional<std::uint8_t> scan_code_of(const KeyPress& press) {
  switch (press.key) {
    case PressedKey::home: return keys::scan_home;
    case PressedKey::up: return keys::scan_up;
    case PressedKey::page_up: return keys::scan_page_up;
    case PressedKey::left: return keys::scan_left;
    case PressedKey::right: return keys::scan_right;
    case PressedKey::end: return keys::scan_end;
    case PressedKey::down: return keys::scan_down;
    case PressedKey::page_down: return keys::scan_page_down;
    case PressedKey::insert: return keys::scan_insert;
    case PressedKey::del: return keys::scan_delete;
    case PressedKey::function:
      // F1 to F10 have consecutive codes, so F3 is scan_f1 + 2; higher numbers give no key.
      if (press.number >= 1 && press.number <= 10) return static_cast<std::uint8_t>(keys::scan_f1 + press.number - 1);
      return std::nullopt;
    default: break;
  }
  // With Num Lock off the keypad is the cursor block; with it on, its digits arrive as
  // text input.
  if (press.num_lock) return std::nullopt;
  if (press.key == PressedKey::keypad_period) return keys::scan_delete;
  if (press.key != PressedKey::keypad_digit) return std::nullopt;
  // The digits follow the cursor block printed on the keypad; 5 has no cursor meaning and gives no
  // key.
  switch (press.number) {
    case 7: return keys::scan_home;
    case 8: return keys::scan_up;
    case 9: return keys::scan_page_up;
    case 4: return keys::scan_left;
    case 6: return keys::scan_right;
    case 1: return keys::scan_end;
    case 2: return keys::scan_down;
    case 3: return keys::scan_page_down;
    case 0: return keys::scan_insert;
    default: return std::nullopt;
  }
}

}  // namespace

KeyAction translate_key_press(const KeyPress& press) {
  const bool enter = press.key == PressedKey::enter || press.key == PressedKey::keypad_enter;
  // Tested before the plain Enter case below, which would otherwise pass Alt+Enter to the program.
  // A held key still returns here, with the flag false, so repeats neither act again nor leak
  // through as keys.
  if ((press.key == PressedKey::function && press.number == 11) || (press.alt && enter)) {
    return KeyAction{std::nullopt, !press.repeat};
  }
  // The window's own keys: no program uses them, and a held key does its work once.
  if (press.key == PressedKey::function && press.number == 12) {
    KeyAction action;
    action.save_picture = !press.repeat;
    return action;
  }
  // Has to come before the control letters, where the same press would become character 3.
  if (press.key == PressedKey::letter && press.letter == 'c' && press.control && press.shift && !press.alt) {
    KeyAction action;
    action.copy_text = !press.repeat;
    return action;
  }
  switch (press.key) {
    case PressedKey::enter:
    case PressedKey::keypad_enter: return KeyAction{keys::character(keys::enter)};
    case PressedKey::backspace: return KeyAction{keys::character(keys::backspace)};
    case PressedKey::tab: return KeyAction{keys::character(keys::tab)};
    case PressedKey::escape: return KeyAction{keys::character(keys::escape)};
    default: break;
  }
  if (const std::optional<std::uint8_t> scan = scan_code_of(press)) return KeyAction{keys::extended(*scan)};
  const bool alt = press.alt || press.alt_graph;
  // Control letters map to their place in the alphabet: a gives 1, c gives 3, z gives 26. With Alt
  // or AltGr held the press is left alone.
  if (press.key == PressedKey::letter && press.control && !alt && press.letter >= 'a' && press.letter <= 'z') {
    return KeyAction{keys::character(static_cast<std::uint8_t>(press.letter - 'a' + 1))};
  }
  return KeyAction{};
}

std::vector<Key> keys_of_text(std::string_view utf8) {
  std::vector<Key> keys;
  for (std::size_t index = 0; index < utf8.size();) {
    // The loop has no increment of its own: it relies on decode_utf8 to move index past what it
    // read, also when it returns nothing.
    const std::optional<char32_t> code_point = decode_utf8(utf8, index);
    // Control characters are dropped because Enter, Tab, Backspace and Escape come from
    // translate_key_press. Characters without a CP437 byte are dropped too, so the result can be
    // shorter than the text.
    if (!code_point || *code_point < 0x20 || *code_point == 0x7F) continue;
    if (const std::optional<std::uint8_t> byte = unicode_to_cp437(*code_point)) keys.push_back(keys::character(*byte));
  }
  return keys;
}

}  // namespace console::sdl
