/*
 * Holds one input line in a buffer and repaints it after each key. The starting cell is taken
 * once; then read_key_ supplies a key, the key changes the buffer and the position in it, and
 * redraw turns both into screen cells. Enter ends the loop and puts the cursor's visibility back.
 */
#include "console/line_editor.h"

#include <algorithm>
#include <utility>

namespace console {

std::string LineEditor::edit() {
  // Must come before the cursor is read, since the start cell is taken from it.
  screen_.resolve_pending_wrap();
  const int columns = screen_.columns();
  int start_row = screen_.cursor_row();
  const int start_column = screen_.cursor_column();
  const bool on_last_row = start_row == TextScreen::rows;
  // One cell stays free for the cursor: with 80 columns and a start at column 11, 69 characters
  // fit.
  const std::size_t room = on_last_row ? static_cast<std::size_t>(columns - start_column) : longest_line;
  std::string buffer;
  std::size_t position = 0;
  std::size_t drawn_length = 0;
  const bool cursor_was_shown = screen_.cursor_shown();
  screen_.show_cursor(true);

  // With 80 columns and a start at row 3, column 79, index 2 gives 240, which is row 4, column 1.
  auto cell_of = [&](std::size_t index) {
    const int linear = (start_row - 1) * columns + (start_column - 1) + static_cast<int>(index);
    return std::pair{linear / columns + 1, linear % columns + 1};
  };
  auto redraw = [&] {
    // Make room below for the whole text and the cursor after it.
    while (!on_last_row && cell_of(buffer.size()).first > TextScreen::scroll_bottom) {
      // The text moves up with the screen, so its start row must follow.
      screen_.scroll_up();
      --start_row;
    }
    const Cell blank{' ', screen_.attribute()};
    // Running to the longer length blanks the cells that deleted characters leave behind.
    for (std::size_t i = 0; i < std::max(buffer.size(), drawn_length); ++i) {
      auto [row, column] = cell_of(i);
      if (row < 1 || row > TextScreen::rows) continue;
      screen_.set_cell(row, column,
                       i < buffer.size() ? Cell{static_cast<std::uint8_t>(buffer[i]), screen_.attribute()} : blank);
    }
    drawn_length = buffer.size();
    auto [row, column] = cell_of(position);
    if (row >= 1 && row <= TextScreen::rows) screen_.move_cursor(row, column);
  };

  for (;;) {
    const Key key = read_key_();
    if (key.extended()) {
      switch (key.scan_code) {
        case keys::scan_left:
          if (position > 0) --position;
          break;
        case keys::scan_right:
          if (position < buffer.size()) ++position;
          break;
        case keys::scan_home: position = 0; break;
        case keys::scan_end: position = buffer.size(); break;
        case keys::scan_delete:
          if (position < buffer.size()) buffer.erase(position, 1);
          break;
        default: break;
      }
    } else if (key.character == keys::enter) {
      // Leaves the cursor after the whole text, so line_end doesn't start from the middle of it.
      position = buffer.size();
      redraw();
      screen_.show_cursor(cursor_was_shown);
      screen_.line_end();
      return buffer;
    } else if (key.character == keys::backspace) {
      if (position > 0) buffer.erase(--position, 1);
    } else if (key.character == keys::escape) {
      buffer.clear();
      position = 0;
    } else if (key.character >= 32 && key.character != 127) {
      if (buffer.size() < room) buffer.insert(position++, 1, static_cast<char>(key.character));
    }
    redraw();
  }
}

}  // namespace console
