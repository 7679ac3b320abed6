// The window's key presses and text input as the program's keys, without SDL: the
// window's own events reach these through tests/window.
#include "console/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using console::Key;
using console::sdl::KeyAction;
using console::sdl::KeyPress;
using console::sdl::PressedKey;
using console::sdl::translate_key_press;
namespace keys = console::keys;

// Builds a press with no modifiers set by this helper. The number matters for function keys (1 to
// 12 here) and keypad digits (0 to 9); for other keys it stays 0.
KeyPress press(PressedKey key, int number = 0) {
  KeyPress result;
  result.key = key;
  result.number = number;
  return result;
}

// control has no default, so each row says whether Ctrl is down. Alt and AltGr are separate flags
// because either one stops a Ctrl+letter from becoming a control character.
KeyPress letter(char which, bool control, bool alt = false, bool alt_graph = false) {
  KeyPress result = press(PressedKey::letter);
  result.letter = which;
  result.control = control;
  result.alt = alt;
  result.alt_graph = alt_graph;
  return result;
}

// Like the helpers below, takes its key by value and returns the changed copy, so that calls nest:
// repeated(with_shift(letter('c', true))) is Ctrl+Shift+C held down.
KeyPress with_num_lock(KeyPress key) {
  key.num_lock = true;
  return key;
}

KeyPress with_alt(KeyPress key) {
  key.alt = true;
  return key;
}

KeyPress repeated(KeyPress key) {
  key.repeat = true;
  return key;
}

KeyPress with_shift(KeyPress key) {
  key.shift = true;
  return key;
}

// A press yields either a key for the program, one of the window's own actions, or nothing. No row
// expects both a key and an action.
TEST(KeyTranslationTest, KeyPressesBecomeTheProgramsKeysOrTheWindowsOwnActions) {
  struct Case {
    const char* name;
    KeyPress press;
    // nullopt means the program must receive no key from this press.
    std::optional<Key> key;
    // These defaults let a row stop after its key. The flags are filled by position, so a new one
    // belongs at the end, or the existing rows would set the wrong action.
    bool toggle = false;
    bool save_picture = false;
    bool copy_text = false;
  };
  // Ctrl with a letter gives its place in the alphabet, 'c' 3 and 'z' 26. F1 to F10 run from 59 to
  // 68, which is 58 plus the number. Without Num Lock a keypad digit gives the code of the key it
  // doubles as: 7 is Home, 71. Plain letters and Num Lock digits give no key here because they
  // arrive as text input, and would otherwise be typed twice.
  const std::vector<Case> cases = {
      {"Enter", press(PressedKey::enter), keys::character(13)},
      {"keypad Enter", press(PressedKey::keypad_enter), keys::character(13)},
      {"Backspace", press(PressedKey::backspace), keys::character(8)},
      {"Tab", press(PressedKey::tab), keys::character(9)},
      {"Escape", press(PressedKey::escape), keys::character(27)},
      {"Home", press(PressedKey::home), keys::extended(71)},
      {"Up", press(PressedKey::up), keys::extended(72)},
      {"PgUp", press(PressedKey::page_up), keys::extended(73)},
      {"Left", press(PressedKey::left), keys::extended(75)},
      {"Right", press(PressedKey::right), keys::extended(77)},
      {"End", press(PressedKey::end), keys::extended(79)},
      {"Down", press(PressedKey::down), keys::extended(80)},
      {"PgDn", press(PressedKey::page_down), keys::extended(81)},
      {"Ins", press(PressedKey::insert), keys::extended(82)},
      {"Del", press(PressedKey::del), keys::extended(83)},
      {"F1", press(PressedKey::function, 1), keys::extended(59)},
      {"F10", press(PressedKey::function, 10), keys::extended(68)},
      {"F11 toggles fullscreen only", press(PressedKey::function, 11), std::nullopt, true},
      {"F11 held down toggles once", repeated(press(PressedKey::function, 11)), std::nullopt, false},
      {"Alt+Enter toggles fullscreen only", with_alt(press(PressedKey::enter)), std::nullopt, true},
      {"Alt+keypad Enter too", with_alt(press(PressedKey::keypad_enter)), std::nullopt, true},
      {"F12 saves the picture only", press(PressedKey::function, 12), std::nullopt, false, true},
      {"F12 held down saves once", repeated(press(PressedKey::function, 12)), std::nullopt},
      {"Ctrl+Shift+C copies the text only", with_shift(letter('c', true)), std::nullopt, false, false, true},
      {"Ctrl+Shift+C held down copies once", repeated(with_shift(letter('c', true))), std::nullopt},
      {"Ctrl+C is still the program's", letter('c', true), keys::character(3)},
      {"Ctrl+Shift+D is the program's Ctrl+D", with_shift(letter('d', true)), keys::character(4)},
      {"Ctrl+A", letter('a', true), keys::character(1)},
      {"Ctrl+Z", letter('z', true), keys::character(26)},
      {"Ctrl+Alt+A", letter('a', true, true), std::nullopt},
      {"Ctrl+AltGr+A", letter('a', true, false, true), std::nullopt},
      {"a letter's press (its text comes as text input)", letter('a', false), std::nullopt},
      {"keypad 7 without Num Lock", press(PressedKey::keypad_digit, 7), keys::extended(71)},
      {"keypad 3 without Num Lock", press(PressedKey::keypad_digit, 3), keys::extended(81)},
      {"keypad 0 without Num Lock", press(PressedKey::keypad_digit, 0), keys::extended(82)},
      {"keypad 5 without Num Lock has no code", press(PressedKey::keypad_digit, 5), std::nullopt},
      {"keypad . without Num Lock", press(PressedKey::keypad_period), keys::extended(83)},
      {"keypad 7 with Num Lock (its digit comes as text)", with_num_lock(press(PressedKey::keypad_digit, 7)),
       std::nullopt},
      {"keypad . with Num Lock", with_num_lock(press(PressedKey::keypad_period)), std::nullopt},
      {"an arrow key with Num Lock is still an arrow", with_num_lock(press(PressedKey::left)), keys::extended(75)},
      {"any other key", press(PressedKey::other), std::nullopt},
  };
  for (const Case& c : cases) {
    const KeyAction action = translate_key_press(c.press);
    // All four results are compared for each row, so an action that also lets a key through to the
    // program fails, as does a key that sets off an action.
    EXPECT_EQ(action.key, c.key) << c.name;
    EXPECT_EQ(action.toggle_fullscreen, c.toggle) << c.name;
    EXPECT_EQ(action.save_picture, c.save_picture) << c.name;
    EXPECT_EQ(action.copy_text, c.copy_text) << c.name;
  }
}

TEST(KeyTranslationTest, TextBecomesCodePage437CharactersDroppingWhatItLacks) {
  struct Case {
    const char* name;
    std::string utf8;
    // The keys in the order of the text. Characters that are dropped leave no gap or substitute.
    std::vector<Key> keys;
  };
  // The literals are split before b, c and d because these are hexadecimal digits, and a \x escape
  // would take them in. The tab is dropped since the Tab key already gives character 9 as a press.
  // In the broken sequence only the stray byte goes; the letter after it must survive.
  const std::vector<Case> cases = {
      {"ASCII", "aZ 7", {keys::character('a'), keys::character('Z'), keys::character(' '), keys::character('7')}},
      {"beyond ASCII",
       "\xC3\xA9\xC2\xBD\xE2\x96\x91",
       {keys::character(130), keys::character(171), keys::character(176)}},
      {"a character the code page lacks",
       "\xE2\x82\xAC"
       "b",
       {keys::character('b')}},
      {"control characters",
       "\t\x7F"
       "c",
       {keys::character('c')}},
      {"broken UTF-8",
       "\xC3"
       "d",
       {keys::character('d')}},
      {"nothing", "", {}},
  };
  // Compares whole vectors, so a missing, extra or reordered key fails; the empty text must give
  // an empty vector.
  for (const Case& c : cases) EXPECT_EQ(console::sdl::keys_of_text(c.utf8), c.keys) << c.name;
}

}  // namespace
