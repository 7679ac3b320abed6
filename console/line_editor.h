// The input line's editor: the typed text is kept in a buffer and redrawn from where
// the input started, wrapping over rows and scrolling the screen when it grows past
// row 24. Left, Right, Home, End and Delete move and delete inside the text,
// Backspace deletes before the cursor, Escape clears the line, Enter ends it. On
// row 25 the text may not run past the end of the row.
#pragma once

#include <functional>
#include <string>

#include "console/keyboard.h"
#include "console/text_screen.h"

namespace console {

class LineEditor {
 public:
  static constexpr std::size_t longest_line = 254;

  LineEditor(TextScreen& screen, std::function<Key()> read_key) : screen_(screen), read_key_(std::move(read_key)) {}

  // Edits one line from the cursor; returns it when Enter is typed, the cursor on the
  // next row.
  std::string edit();

 private:
  TextScreen& screen_;
  std::function<Key()> read_key_;
};

}  // namespace console
