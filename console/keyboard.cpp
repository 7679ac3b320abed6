/*
 * Builds a key's text and runs a bounded first-in, first-out queue that refuses newcomers when
 * full.
 */
#include "console/keyboard.h"

namespace console {

std::string Key::text() const {
  // The list form keeps the zero: Up becomes characters 0 and 72.
  if (extended()) return std::string{'\0', static_cast<char>(scan_code)};
  return std::string(1, static_cast<char>(character));
}

bool KeyQueue::push(Key key) {
  if (keys_.size() >= capacity) {
    ++lost_;
    return false;
  }
  keys_.push_back(key);
  return true;
}

std::optional<Key> KeyQueue::pop() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace console
