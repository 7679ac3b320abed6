/*
 * Runs one table of browser key names and modifier bits through `translate_dom_key` and checks the
 * action and PC key that come back. Each row is independent, since the translation takes just the
 * key and the modifiers and the test keeps no state between rows. The action is compared for every
 * row, the PC key only where the action is `key`. A failure does not end the loop, so one run
 * reports all the rows that are wrong.
 */
#include "console/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace console::web {
namespace {

using Action = DomKey::Action;
namespace m = modifier;

// One row: what the browser reports and what must come of it. `pc_key` counts only when `action`
// is `Action::key`; the other rows leave it `{}` and it is not compared.
struct Case {
  const char* key;
  // Bits of `modifier` joined with `|`; 0 means none held.
  unsigned modifiers;
  Action action;
  Key pc_key;
};

TEST(DomKeys, KeyPressesBecomeThePcKeysOrStayTheBrowsers) {
  // Several rows differ only in modifiers, and these fix which rule wins: Enter alone is a key but
  // with Alt toggles fullscreen, and Control with Alt still types '@' when `alt_graph` is set.
  // Control codes count from the letter, c being the 3rd and Z the 26th, so Ctrl+1 has none. F10
  // is `scan_f1 + 9`, as the scan codes run on from F1; "F1x" must not pass for F1.
  const Case cases[] = {
      // Characters come from `key`, whatever the layout; Shift is already in it.
      {"a", 0, Action::key, keys::character('a')},
      {"A", m::shift, Action::key, keys::character('A')},
      {" ", 0, Action::key, keys::character(' ')},
      {"7", 0, Action::key, keys::character('7')},  // also the keypad with Num Lock on
      {"é", 0, Action::key, keys::character(0x82)},
      {"£", 0, Action::key, keys::character(0x9C)},
      {"@", m::control | m::alt | m::alt_graph, Action::key, keys::character('@')},  // AltGr
      {"€", 0, Action::none, {}},                                                    // not in code page 437
      // The named keys.
      {"Enter", 0, Action::key, keys::character(keys::enter)},
      {"Backspace", 0, Action::key, keys::character(keys::backspace)},
      {"Tab", 0, Action::key, keys::character(keys::tab)},
      {"Escape", 0, Action::key, keys::character(keys::escape)},
      {"ArrowUp", 0, Action::key, keys::extended(keys::scan_up)},
      {"ArrowDown", 0, Action::key, keys::extended(keys::scan_down)},
      {"ArrowLeft", 0, Action::key, keys::extended(keys::scan_left)},
      {"ArrowRight", 0, Action::key, keys::extended(keys::scan_right)},
      {"Home", 0, Action::key, keys::extended(keys::scan_home)},  // also the keypad's 7, Num Lock off
      {"End", 0, Action::key, keys::extended(keys::scan_end)},
      {"PageUp", 0, Action::key, keys::extended(keys::scan_page_up)},
      {"PageDown", 0, Action::key, keys::extended(keys::scan_page_down)},
      {"Insert", 0, Action::key, keys::extended(keys::scan_insert)},
      {"Delete", 0, Action::key, keys::extended(keys::scan_delete)},
      {"F1", 0, Action::key, keys::extended(keys::scan_f1)},
      {"F10", 0, Action::key, keys::extended(keys::scan_f1 + 9)},
      // Ctrl+letter is the control character, in either case.
      {"c", m::control, Action::key, keys::character(3)},
      {"Z", m::control | m::shift, Action::key, keys::character(26)},
      // The fullscreen keys.
      {"F11", 0, Action::toggle_fullscreen, {}},
      {"Enter", m::alt, Action::toggle_fullscreen, {}},
      // The browser's own: shortcuts, lone modifiers, dead keys, keys the PC lacked.
      {"1", m::control, Action::none, {}},
      {"r", m::meta, Action::none, {}},
      {"f", m::alt, Action::none, {}},
      {"ArrowLeft", m::alt, Action::none, {}},
      {"Shift", m::shift, Action::none, {}},
      {"Control", m::control, Action::none, {}},
      {"CapsLock", 0, Action::none, {}},
      {"Dead", 0, Action::none, {}},
      {"Unidentified", 0, Action::none, {}},
      {"F12", 0, Action::none, {}},
      {"F1x", 0, Action::none, {}},
      {"", 0, Action::none, {}},
  };
  for (const Case& test : cases) {
    const DomKey translated = translate_dom_key(test.key, test.modifiers);
    // The loop shares its expectations among all rows, so the label is what tells which row
    // failed.
    const std::string label = std::string("key '") + test.key + "' modifiers " + std::to_string(test.modifiers);
    EXPECT_EQ(translated.action, test.action) << label;
    // Both halves are compared, so an extended key cannot pass for a character or the other way
    // round.
    if (test.action == Action::key) {
      EXPECT_EQ(translated.key.character, test.pc_key.character) << label;
      EXPECT_EQ(translated.key.scan_code, test.pc_key.scan_code) << label;
    }
  }
}

}  // namespace
}  // namespace console::web
