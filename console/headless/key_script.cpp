#include "console/headless/key_script.h"

#include <charconv>
#include <stdexcept>

#include "console/cp437.h"

namespace console {

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t scan_code;
};

constexpr NamedKey named_keys[] = {
    {"up", keys::scan_up},       {"down", keys::scan_down},         {"left", keys::scan_left},
    {"right", keys::scan_right}, {"home", keys::scan_home},         {"end", keys::scan_end},
    {"pgup", keys::scan_page_up}, {"pgdn", keys::scan_page_down},   {"ins", keys::scan_insert},
    {"del", keys::scan_delete},
};

ScriptStep key_step(Key key) { return ScriptStep{false, key, 0}; }

ScriptStep parse_braced(std::string_view name) {
  for (const auto& named : named_keys) {
    if (name == named.name) return key_step(keys::extended(named.scan_code));
  }
  if (name.size() >= 2 && name[0] == 'f') {
    int number = 0;
    auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    if (error == std::errc{} && end == name.data() + name.size() && number >= 1 && number <= 10) {
      return key_step(keys::extended(static_cast<std::uint8_t>(keys::scan_f1 + number - 1)));
    }
  }
  if (name.substr(0, 5) == "wait:") {
    double milliseconds = 0;
    auto digits = name.substr(5);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), milliseconds);
    if (error == std::errc{} && end == digits.data() + digits.size() && milliseconds >= 0) {
      return ScriptStep{true, {}, milliseconds};
    }
  }
  throw std::invalid_argument("unknown key {" + std::string(name) + "} in key script");
}

}  // namespace

std::vector<ScriptStep> parse_key_script(std::string_view script) {
  std::vector<ScriptStep> steps;
  std::size_t index = 0;
  while (index < script.size()) {
    const char c = script[index];
    if (c == '\\') {
      if (index + 1 >= script.size()) throw std::invalid_argument("key script ends with a lone backslash");
      const char escaped = script[index + 1];
      index += 2;
      switch (escaped) {
        case 'r': case 'n': steps.push_back(key_step(keys::character(keys::enter))); break;
        case 'e': steps.push_back(key_step(keys::character(keys::escape))); break;
        case 'b': steps.push_back(key_step(keys::character(keys::backspace))); break;
        case 't': steps.push_back(key_step(keys::character(keys::tab))); break;
        case '\\': steps.push_back(key_step(keys::character('\\'))); break;
        case '{': steps.push_back(key_step(keys::character('{'))); break;
        default:
          throw std::invalid_argument(std::string("unknown escape \\") + escaped + " in key script");
      }
    } else if (c == '\n' || c == '\r') {
      ++index;  // line breaks only lay a script out; Enter is \r
    } else if (c == '{') {
      const auto close = script.find('}', index);
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
      steps.push_back(parse_braced(script.substr(index + 1, close - index - 1)));
      index = close + 1;
    } else {
      const auto code_point = decode_utf8(script, index);
      if (!code_point) throw std::invalid_argument("key script is not valid UTF-8");
      const auto byte = unicode_to_cp437(*code_point);
      if (!byte) throw std::invalid_argument("key script character has no code page 437 form");
      steps.push_back(key_step(keys::character(*byte)));
    }
  }
  return steps;
}

}  // namespace console
