// The text screen model: 25 rows of 40 or 80 cells, each a code page 437 byte and an
// attribute, with the cursor and the classic print rules.
//
// Print rules in brief: printing into the last column leaves the cursor "pending": the
// next character goes to column 1 of the next row, so a line end right after a full row
// leaves one empty row. Rows 1-24 scroll; row 25 lies outside the scrolling area and is
// reached only by locate; a line end (or a wrap) there scrolls rows 1-24 and puts the
// cursor on row 24. An item that does not fit on the rest of the row starts a new row
// first, unless the cursor is at column 1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// Told of every change to the cells, so a graphics mode can draw the text into its pixels.
class TextScreenObserver {
 public:
  virtual ~TextScreenObserver() = default;
  virtual void cell_written(int row, int column, const Cell& cell) = 0;
  // Rows 2-24 moved up one row (row 24 is then cleared separately).
  virtual void rows_scrolled() = 0;
  virtual void row_cleared(int row) = 0;
};

class TextScreen {
 public:
  static constexpr int rows = 25;
  static constexpr int scroll_bottom = 24;  // rows 1-24 scroll, row 25 does not

  TextScreen();

  int columns() const { return columns_; }
  // Sets 40 or 80 columns; clears the screen and homes the cursor.
  void set_width(int columns);

  // Colours: foreground 0-31 (16-31 blink), background 0-7, border 0-15.
  void set_colours(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  std::uint8_t attribute() const;
  void set_border(int border) {
    border_ = border;
    touch();
  }
  int border() const { return border_; }

  // Blanks every row in the current background and homes the cursor. Row 25 is kept
  // when the key line shows there.
  void clear();
  void clear_row(int row);

  // 1-based cursor. The column is 1..columns; `pending_wrap` tells that the last column
  // was just filled.
  int cursor_row() const { return row_; }
  int cursor_column() const { return pending_wrap_ ? columns_ : column_; }
  bool pending_wrap() const { return pending_wrap_; }
  void move_cursor(int row, int column);
  bool cursor_shown() const { return cursor_shown_; }
  void show_cursor(bool shown) {
    cursor_shown_ = shown;
    touch();
  }

  // One printed item with the item-fits rule, no line end.
  void print_item(std::string_view item);
  // Characters one by one, control characters interpreted, no fit rule.
  void put_text(std::string_view text);
  void put_character(std::uint8_t character);
  void line_end();
  // Carries out a wrap left pending by a filled last column.
  void resolve_pending_wrap();
  // Tab to a column (on the next row if the cursor is past it) and n blanks.
  void tab(int column);
  void blanks(int count);

  // Writes a cell directly (the line editor and the key line use this).
  void set_cell(int row, int column, Cell cell);
  // Blanks the characters of a block of cells (rows and columns included, held to the
  // screen) and keeps their attributes, without telling the observer: a graphics mode
  // calls it when its pixels have covered those cells whole, so the cells stop holding
  // text that the screen no longer shows.
  void forget_characters(int first_row, int first_column, int last_row, int last_column);
  const Cell& cell(int row, int column) const;
  void scroll_up();

  // Key line on row 25: ten texts in 8-cell slots.
  void set_key_line(bool shown);
  bool key_line_shown() const { return key_line_shown_; }
  void set_key_text(int key, std::string_view text);

  void set_observer(TextScreenObserver* observer) { observer_ = observer; }

  // Called for character 7 (the beep).
  void on_bell(std::function<void()> bell) { bell_ = std::move(bell); }

  // Bumped on every change, so a back-end knows when to redraw.
  std::uint64_t generation() const { return generation_; }

  // The screen as 25 lines of code page 437 bytes, trailing blanks kept.
  std::string row_text(int row) const;

 private:
  void touch() { ++generation_; }
  void advance_row();
  void draw_key_line();

  int columns_ = 80;
  std::vector<Cell> cells_;
  int row_ = 1;
  int column_ = 1;
  bool pending_wrap_ = false;
  bool cursor_shown_ = false;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  bool key_line_shown_ = false;
  std::array<std::string, 10> key_texts_{};
  std::function<void()> bell_;
  TextScreenObserver* observer_ = nullptr;
  std::uint64_t generation_ = 0;
};

}  // namespace console
