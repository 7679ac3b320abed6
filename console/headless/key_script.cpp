#include "console/headless/key_script.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/cp437.h"

namespace console {

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t scan_code;
};

constexpr NamedKey named_keys[] = {
    {"up", keys::scan_up},        {"down", keys::scan_down},      {"left", keys::scan_left},
    {"right", keys::scan_right},  {"home", keys::scan_home},      {"end", keys::scan_end},
    {"pgup", keys::scan_page_up}, {"pgdn", keys::scan_page_down}, {"ins", keys::scan_insert},
    {"del", keys::scan_delete},
};

// No key name is longer: a brace that does not close within this many bytes is unclosed.
constexpr std::size_t longest_braced = 40;

// The offending text as it goes into a one-line message: control characters and bytes
// that are not UTF-8 as \xNN, long texts cut short.
std::string shown(std::string_view text) {
  constexpr std::size_t longest_shown = 24;
  std::string out;
  std::size_t index = 0;
  std::size_t characters = 0;
  while (index < text.size()) {
    if (++characters > longest_shown) {
      out += "...";
      break;
    }
    const std::size_t start = index;
    const auto code_point = decode_utf8(text, index);
    if (code_point && *code_point >= 0x20 && *code_point != 0x7F) {
      out.append(text.substr(start, index - start));
      continue;
    }
    for (std::size_t i = start; i < index; ++i) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
      out += hex;
    }
  }
  return out;
}

class Parser {
 public:
  explicit Parser(std::string_view script) : script_(script) {}

  KeyScript parse() {
    // No script has more steps than bytes: reserving them spares a long script's
    // regrowth and its copies.
    result_.steps.reserve(script_.size());
    while (index_ < script_.size()) {
      const char c = script_[index_];
      if (c == '\\') {
        escape();
      } else if (c == '\n' || c == '\r') {
        ++index_;  // line breaks only lay a script out; Enter is \r
      } else if (c == '{') {
        braced();
      } else {
        character();
      }
    }
    if (pause_) fail("{pause} without a key after it", "", *pause_);
    return std::move(result_);
  }

 private:
  [[noreturn]] void fail(const std::string& problem, std::string_view text, std::size_t at,
                         std::string_view detail = {}) const {
    std::string message = problem;
    if (!text.empty()) message += " " + shown(text);
    message += " at position " + std::to_string(position(at));
    if (!detail.empty()) message += ": " + std::string(detail);
    throw std::invalid_argument(message);
  }

  // The 1-based character position of a byte offset. Everything before a fault is
  // valid UTF-8 (the first fault ends the parse), so characters are the bytes that do
  // not continue a sequence.
  std::size_t position(std::size_t at) const {
    std::size_t characters = 1;
    for (std::size_t i = 0; i < at; ++i) characters += (static_cast<unsigned char>(script_[i]) & 0xC0) != 0x80;
    return characters;
  }

  void key(Key key) {
    result_.steps.push_back(ScriptStep{pause_ ? ScriptStep::Kind::key_in_pause : ScriptStep::Kind::key, key});
    pause_.reset();
  }

  void escape() {
    const std::size_t start = index_;
    if (index_ + 1 >= script_.size()) fail("lone \\ at the end of the key script", "", start);
    const char escaped = script_[index_ + 1];
    index_ += 2;
    switch (escaped) {
      case 'r':
      case 'n': key(keys::character(keys::enter)); break;
      case 'e': key(keys::character(keys::escape)); break;
      case 'b': key(keys::character(keys::backspace)); break;
      case 't': key(keys::character(keys::tab)); break;
      case '\\': key(keys::character('\\')); break;
      case '{': key(keys::character('{')); break;
      default: {
        std::size_t end = start + 1;
        decode_utf8(script_, end);  // show the whole character after the backslash
        fail("unknown escape", script_.substr(start, end - start), start, "the escapes are \\r \\e \\b \\t \\\\ \\{");
      }
    }
  }

  void braced() {
    const std::size_t start = index_;
    const std::size_t close = script_.substr(start, longest_braced).find('}');
    if (close == std::string_view::npos) {
      fail("unclosed", script_.substr(start, longest_braced), start, "a key name ends with }");
    }
    const std::string_view name = script_.substr(start + 1, close - 1);
    const std::string_view text = script_.substr(start, close + 1);
    index_ = start + close + 1;
    for (const auto& named : named_keys) {
      if (name == named.name) return key(keys::extended(named.scan_code));
    }
    if (name.size() >= 2 && name[0] == 'f') {
      int number = 0;
      auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
      if (error == std::errc{} && end == name.data() + name.size() && number >= 1 && number <= 10) {
        return key(keys::extended(static_cast<std::uint8_t>(keys::scan_f1 + number - 1)));
      }
    }
    if (name == "pause") {
      if (pause_) fail("{pause} without a key after it", "", *pause_);
      pause_ = start;
      return;
    }
    if (name.substr(0, 5) == "wait:") {
      if (pause_) fail("{pause} without a key after it", "", *pause_);
      const auto digits = name.substr(5);
      double milliseconds = -1;
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), milliseconds);
      // Also refuses inf and nan, which the conversion accepts.
      if (error != std::errc{} || end != digits.data() + digits.size() || !(milliseconds >= 0) ||
          !(milliseconds <= longest_wait_ms)) {
        fail("bad wait", text, start, "a wait is 0 to 86400000 ms");
      }
      result_.steps.push_back(ScriptStep{ScriptStep::Kind::wait, {}});
      result_.waits_ms.push_back(milliseconds + 0.0);  // -0 is 0
      return;
    }
    fail("unknown key", text, start);
  }

  void character() {
    const std::size_t start = index_;
    const auto code_point = decode_utf8(script_, index_);
    if (!code_point) fail("bad UTF-8", script_.substr(start, index_ - start), start);
    const auto byte = unicode_to_cp437(*code_point);
    if (!byte) fail("no code page 437 key for", script_.substr(start, index_ - start), start);
    key(keys::character(*byte));
  }

  std::string_view script_;
  std::size_t index_ = 0;
  std::optional<std::size_t> pause_;  // where a {pause} waits for its key
  KeyScript result_;
};

}  // namespace

KeyScript parse_key_script(std::string_view script) {
  if (script.size() > longest_key_script) {
    throw std::invalid_argument("the key script is over 64 MB (" + std::to_string(script.size()) + " bytes)");
  }
  return Parser(script).parse();
}

}  // namespace console
