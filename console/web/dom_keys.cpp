/*
 * Turns one browser key name and its modifier bits into a PC key, a fullscreen toggle or nothing.
 * The tests run from special to general: fullscreen keys, then combinations left to the browser,
 * then named keys, and last single characters, which are decoded from UTF-8 and mapped to code
 * page 437. No state is kept between calls.
 */
#include "console/web/dom_keys.h"

#include <array>
#include <optional>
#include <utility>

#include "console/cp437.h"

namespace console::web {

namespace {

DomKey pc_key(Key key) { return DomKey{DomKey::Action::key, key}; }

std::optional<std::uint8_t> extended_scan_code(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::uint8_t>, 10> named = {{
      {"Home", keys::scan_home},
      {"ArrowUp", keys::scan_up},
      {"PageUp", keys::scan_page_up},
      {"ArrowLeft", keys::scan_left},
      {"ArrowRight", keys::scan_right},
      {"End", keys::scan_end},
      {"ArrowDown", keys::scan_down},
      {"PageDown", keys::scan_page_down},
      {"Insert", keys::scan_insert},
      {"Delete", keys::scan_delete},
  }};
  for (const auto& [name, scan] : named) {
    if (key == name) return scan;
  }
  // F1-F10; F11 is the fullscreen key, F12 and beyond the PC keyboard did not have.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    // The length test holds the number to two digits. "F10" gives 10 and so scan_f1 + 9, while
    // "F12" gives 12 and falls through to nullopt.
    int number = 0;
    for (const char c : key.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (number >= 1 && number <= 10) return static_cast<std::uint8_t>(keys::scan_f1 + number - 1);
  }
  return std::nullopt;
}

}  // namespace

DomKey translate_dom_key(std::string_view key, unsigned modifiers) {
  // AltGr cancels Ctrl and Alt, so a character typed with it passes as plain text even when all
  // three bits are set (2 + 4 + 16 = 22).
  const bool alt_graph = (modifiers & modifier::alt_graph) != 0;
  const bool control = (modifiers & modifier::control) != 0 && !alt_graph;
  const bool alt = (modifiers & modifier::alt) != 0 && !alt_graph;
  const bool meta = (modifiers & modifier::meta) != 0;

  // This must precede the Alt test below, which would otherwise swallow Alt+Enter.
  if (key == "F11" || (key == "Enter" && alt)) return DomKey{DomKey::Action::toggle_fullscreen, {}};
  if (meta || alt) return {};
  if (key == "Enter") return pc_key(keys::character(keys::enter));
  if (key == "Backspace") return pc_key(keys::character(keys::backspace));
  if (key == "Tab") return pc_key(keys::character(keys::tab));
  if (key == "Escape") return pc_key(keys::character(keys::escape));
  if (const std::optional<std::uint8_t> scan = extended_scan_code(key)) return pc_key(keys::extended(*scan));

  // The rest are characters: `key` holds exactly one.
  std::size_t index = 0;
  const std::optional<char32_t> code_point = decode_utf8(key, index);
  // Names longer than one character, such as "Shift" or "Dead", leave bytes over after the first
  // character and are dropped here.
  if (!code_point || index != key.size()) return {};
  if (control) {
    // Setting bit 0x20 folds capitals onto small letters: 'C' (0x43) becomes 'c' (0x63), which
    // yields character 3.
    const char32_t letter = *code_point | 0x20;  // either case
    if (letter >= U'a' && letter <= U'z') return pc_key(keys::character(static_cast<std::uint8_t>(letter - U'a' + 1)));
    return {};
  }
  if (*code_point < 0x20 || *code_point == 0x7F) return {};
  if (const std::optional<std::uint8_t> byte = unicode_to_cp437(*code_point)) return pc_key(keys::character(*byte));
  return {};
}

}  // namespace console::web
