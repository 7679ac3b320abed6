// The browser's key presses as PC keys: a DOM keydown event's `key` value and its
// modifiers become the character or extended key a program reads, a toggle of the
// fullscreen picture (F11, Alt+Enter), or nothing of ours (the browser keeps it: its
// shortcuts with Ctrl or Meta, Alt+letters, lone modifiers, dead keys).
//
// Printable characters come from `key`, so the keyboard's layout is the browser's;
// characters code page 437 lacks are dropped. The numeric keypad needs no case of its
// own: with Num Lock off the browser reports its keys as Home, ArrowUp, ...
#pragma once

#include <string_view>

#include "console/keyboard.h"

namespace console::web {

namespace modifier {
inline constexpr unsigned shift = 1;
inline constexpr unsigned control = 2;
inline constexpr unsigned alt = 4;
inline constexpr unsigned meta = 8;
inline constexpr unsigned alt_graph = 16;  // AltGr: reported as Ctrl+Alt on some systems
}  // namespace modifier

struct DomKey {
  enum class Action { none, key, toggle_fullscreen };
  Action action = Action::none;
  Key key{};
};

DomKey translate_dom_key(std::string_view key, unsigned modifiers);

}  // namespace console::web
