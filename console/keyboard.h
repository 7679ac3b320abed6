// Keys as the programs see them: one character, or character 0 followed by a scan code
// for the extended keys. The queue holds what the BIOS buffer held: 15 keys.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace console {

struct Key {
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t scan_code = 0;  // meaningful only for extended keys
  bool operator==(const Key&) const = default;

  bool extended() const { return character == 0; }
  // The key poll's text: one character, or character 0 and the scan code.
  std::string text() const;
};

namespace keys {
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t escape = 27;

inline constexpr std::uint8_t scan_f1 = 59;  // F1-F10 are 59-68
inline constexpr std::uint8_t scan_home = 71;
inline constexpr std::uint8_t scan_up = 72;
inline constexpr std::uint8_t scan_page_up = 73;
inline constexpr std::uint8_t scan_left = 75;
inline constexpr std::uint8_t scan_right = 77;
inline constexpr std::uint8_t scan_end = 79;
inline constexpr std::uint8_t scan_down = 80;
inline constexpr std::uint8_t scan_page_down = 81;
inline constexpr std::uint8_t scan_insert = 82;
inline constexpr std::uint8_t scan_delete = 83;

constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
constexpr Key extended(std::uint8_t scan) { return Key{0, scan}; }
}  // namespace keys

class KeyQueue {
 public:
  static constexpr std::size_t capacity = 15;

  // False when the queue is full and the key is lost; the loss is counted.
  bool push(Key key);
  std::optional<Key> pop();
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }
  // The keys lost since the last call (the console beeps for them).
  std::size_t take_lost() { return std::exchange(lost_, 0); }

 private:
  std::deque<Key> keys_;
  std::size_t lost_ = 0;
};

}  // namespace console
