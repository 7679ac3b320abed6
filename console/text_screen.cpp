/*
 * A grid of character cells with a cursor that obeys control codes. Printed text ends up in
 * put_character, which either acts on a code or stores a cell in the current colours and moves on.
 * Filling the last column does not move the cursor down at once: pending_wrap_ records that the
 * move is owed, and the next character or line end carries it out. Rows down to scroll_bottom
 * scroll; the bottom row lies outside and can hold the key line. An observer, if set, is told of
 * written cells, cleared rows and scrolls.
 */
#include "console/text_screen.h"

#include <algorithm>

#include "console/runtime_error.h"

namespace console {

namespace {
constexpr std::uint8_t bell_character = 7;
constexpr std::uint8_t tab_character = 9;
constexpr std::uint8_t line_feed = 10;
constexpr std::uint8_t home_character = 11;
constexpr std::uint8_t clear_character = 12;
constexpr std::uint8_t carriage_return = 13;
constexpr std::uint8_t cursor_right = 28;
constexpr std::uint8_t cursor_left = 29;
constexpr std::uint8_t cursor_up = 30;
constexpr std::uint8_t cursor_down = 31;
constexpr int key_slot_width = 8;
}  // namespace

TextScreen::TextScreen() { set_width(80); }

void TextScreen::set_width(int columns) {
  if (columns != 40 && columns != 80) {
    throw RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: width " + std::to_string(columns));
  }
  columns_ = columns;
  // The grid must have its new size before clear() walks it by the new columns_.
  cells_.assign(static_cast<std::size_t>(rows * columns_), Cell{' ', attribute()});
  clear();
}

void TextScreen::set_colours(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0) {
    throw RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: colour " + std::to_string(foreground) +
                                                             "," + std::to_string(background));
  }
  // Foregrounds 16-31 are the blinking forms of 0-15 and are kept whole for attribute() to split.
  // Foreground 20 on background 9 is stored as 20 and 1, giving attribute 0x94.
  foreground_ = foreground;
  background_ = background % 8;
}

std::uint8_t TextScreen::attribute() const {
  const int blink = foreground_ >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | (background_ << 4) | (foreground_ & 15));
}

void TextScreen::clear() {
  // A shown key line is not blanked with the rest but redrawn afterwards.
  const int last_row = key_line_shown_ ? rows - 1 : rows;
  for (int row = 1; row <= last_row; ++row) clear_row(row);
  row_ = 1;
  column_ = 1;
  pending_wrap_ = false;
  if (key_line_shown_) draw_key_line();
  touch();
}

void TextScreen::clear_row(int row) {
  // Blanks take the current colours, so clearing or scrolling brings in the current background.
  const Cell blank{' ', attribute()};
  auto begin = cells_.begin() + (row - 1) * columns_;
  std::fill(begin, begin + columns_, blank);
  if (observer_) observer_->row_cleared(row);
  touch();
}

void TextScreen::move_cursor(int row, int column) {
  // The bottom row is out of the cursor's reach while the key line occupies it.
  const int last_row = key_line_shown_ ? rows - 1 : rows;
  if (row < 1 || row > last_row || column < 1 || column > columns_) {
    throw RuntimeError(ErrorCode::illegal_function_call,
                       "Illegal function call: locate " + std::to_string(row) + "," + std::to_string(column));
  }
  row_ = row;
  column_ = column;
  pending_wrap_ = false;
  touch();
}

void TextScreen::set_cell(int row, int column, Cell cell) {
  // Rows and columns count from 1 and are not checked here; the caller must keep them in range.
  cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))] = cell;
  if (observer_) observer_->cell_written(row, column, cell);
  touch();
}

void TextScreen::forget_characters(int first_row, int first_column, int last_row, int last_column) {
  first_row = std::max(first_row, 1);
  first_column = std::max(first_column, 1);
  last_row = std::min(last_row, rows);
  last_column = std::min(last_column, columns_);
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      // The attribute stays, and the observer gets no call for this change.
      cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))].character = ' ';
    }
  }
  touch();
}

const Cell& TextScreen::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

void TextScreen::scroll_up() {
  auto first = cells_.begin();
  // The target lies before the source, so a forward copy is right for these overlapping ranges.
  // The observer hears of the scroll before the bottom row's clearing, in the order the cells
  // change.
  std::copy(first + columns_, first + scroll_bottom * columns_, first);
  if (observer_) observer_->rows_scrolled();
  clear_row(scroll_bottom);
}

// Moves down one row; below row 24 (or from row 25) the scrolling area moves up and the
// cursor stays on row 24.
void TextScreen::advance_row() {
  column_ = 1;
  pending_wrap_ = false;
  if (row_ >= scroll_bottom) {
    scroll_up();
    row_ = scroll_bottom;
  } else {
    ++row_;
  }
  touch();
}

void TextScreen::resolve_pending_wrap() {
  if (pending_wrap_) advance_row();
}

void TextScreen::line_end() {
  // A full row followed by a line end moves down twice: 80 characters on row 1, then a carriage
  // return, leave the cursor on row 3.
  resolve_pending_wrap();
  advance_row();
}

void TextScreen::put_character(std::uint8_t character) {
  switch (character) {
    case bell_character:
      if (bell_) bell_();
      return;
    case carriage_return:
    case line_feed: line_end(); return;
    case home_character: move_cursor(1, 1); return;
    case clear_character: clear(); return;
    case tab_character: {
      resolve_pending_wrap();
      // Stops are at columns 1, 9, 17 and so on: from column 10 seven blanks lead to 17. From 75
      // the stop would be 81, so six blanks fill the row and leave the wrap pending.
      const int next_stop = ((column_ - 1) / 8 + 1) * 8 + 1;
      blanks(std::min(next_stop, columns_ + 1) - column_);
      return;
    }
    case cursor_right:
      resolve_pending_wrap();
      if (column_ < columns_) {
        ++column_;
      } else {
        advance_row();
      }
      touch();
      return;
    case cursor_left:
      // With a wrap pending, column_ is still the last column, so one step left lands on the
      // column before it.
      if (pending_wrap_) {
        pending_wrap_ = false;
        column_ = columns_ - 1 > 0 ? columns_ - 1 : 1;
      } else if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        --row_;
        column_ = columns_;
      }
      touch();
      return;
    case cursor_up:
      pending_wrap_ = false;
      if (row_ > 1) --row_;
      touch();
      return;
    case cursor_down:
      pending_wrap_ = false;
      // Moving down stops at the scrolling area's last row and never scrolls.
      if (row_ < scroll_bottom) ++row_;
      touch();
      return;
    default: break;
  }
  resolve_pending_wrap();
  set_cell(row_, column_, Cell{character, attribute()});
  // Delaying the wrap lets the last cell of the scrolling area be filled without scrolling the
  // picture.
  if (column_ == columns_) {
    pending_wrap_ = true;
  } else {
    ++column_;
  }
}

void TextScreen::put_text(std::string_view text) {
  for (char c : text) put_character(static_cast<std::uint8_t>(c));
}

void TextScreen::print_item(std::string_view item) {
  // An item that would cross the right edge starts on a new row: at column 75 of 80, six
  // characters fit and seven do not. At column 1 a longer item is simply wrapped, and with a wrap
  // pending the first printed character moves down by itself.
  if (!pending_wrap_ && column_ > 1 && column_ - 1 + static_cast<int>(item.size()) > columns_) {
    line_end();
  }
  put_text(item);
}

void TextScreen::tab(int column) {
  if (column < 1) column = 1;
  // Columns past the edge count round again: 85 on an 80-column screen means 5.
  if (column > columns_) column = ((column - 1) % columns_) + 1;
  resolve_pending_wrap();
  // The cursor is already past the target, so the target is taken on the next row.
  if (column_ > column) line_end();
  blanks(column - column_);
}

void TextScreen::blanks(int count) {
  for (int i = 0; i < count; ++i) put_character(' ');
}

void TextScreen::set_key_line(bool shown) {
  key_line_shown_ = shown;
  if (shown) {
    // The cursor must leave the bottom row before the key line takes it over.
    if (row_ == rows) row_ = scroll_bottom;
    draw_key_line();
  } else {
    clear_row(rows);
  }
  touch();
}

void TextScreen::set_key_text(int key, std::string_view text) {
  if (key < 1 || key > 10) {
    throw RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: key " + std::to_string(key));
  }
  key_texts_[static_cast<std::size_t>(key - 1)] = std::string(text.substr(0, 15));
  if (key_line_shown_) draw_key_line();
}

// Each slot shows the key number and the first characters of its text, the text in
// reverse video, as the classic key line did.
void TextScreen::draw_key_line() {
  const Cell blank{' ', 0x07};
  for (int column = 1; column <= columns_; ++column) set_cell(rows, column, blank);
  // 80 columns give ten slots, 40 columns only the first five keys.
  const int slots = columns_ / key_slot_width;
  for (int key = 1; key <= std::min(10, slots); ++key) {
    int column = (key - 1) * key_slot_width + 1;
    const std::string number = std::to_string(key % 10 == 0 ? 10 : key);
    for (char c : number) set_cell(rows, column++, Cell{static_cast<std::uint8_t>(c), 0x07});
    const std::string& text = key_texts_[static_cast<std::size_t>(key - 1)];
    // One column stays blank as a gap between slots: "1" leaves room for six characters of text,
    // "10" for five.
    const int room = key_slot_width - 1 - static_cast<int>(number.size());
    for (int i = 0; i < room; ++i) {
      const std::uint8_t c = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i]) : ' ';
      // Control codes in a key's text, such as a final carriage return, show as blanks.
      set_cell(rows, column++, Cell{c < 32 ? std::uint8_t{' '} : c, 0x70});
    }
  }
}

std::string TextScreen::row_text(int row) const {
  std::string text;
  text.reserve(static_cast<std::size_t>(columns_));
  for (int column = 1; column <= columns_; ++column) {
    // The bytes are the cells' raw character codes, with trailing blanks kept.
    text.push_back(static_cast<char>(cell(row, column).character));
  }
  return text;
}

}  // namespace console
