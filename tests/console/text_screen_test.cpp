/*
 * Writes to the text grid through its public calls, then reads back rows, cells and the cursor to
 * check wrapping, scrolling, colours and range limits. The fixture starts each case at 40 columns,
 * and the text lengths used, such as 35, 40 and 74, are chosen against that width. Rows and
 * columns count from 1; rows 1 to 24 scroll while row 25 stays put.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include "console/runtime_error.h"

namespace console {
namespace {

// Drops trailing blanks so that a row compares equal to just what was printed; a blank row gives
// an empty string.
std::string trimmed(const TextScreen& screen, int row) {
  std::string text = screen.row_text(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class TextScreenTest : public ::testing::Test {
 protected:
  TextScreenTest() { screen.set_width(40); }
  TextScreen screen;
};

TEST_F(TextScreenTest, WidthClearsAndHomes) {
  screen.put_text("hello");
  screen.set_width(80);
  EXPECT_EQ(screen.columns(), 80);
  EXPECT_EQ(trimmed(screen, 1), "");
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_THROW(screen.set_width(60), RuntimeError);
}

TEST_F(TextScreenTest, FillingTheLastColumnLeavesTheWrapPending) {
  screen.put_text(std::string(40, 'x'));
  EXPECT_TRUE(screen.pending_wrap());
  EXPECT_EQ(screen.cursor_row(), 1);
  screen.put_text("y");
  EXPECT_EQ(trimmed(screen, 2), "y");
  EXPECT_EQ(screen.cursor_column(), 2);
}

TEST_F(TextScreenTest, LineEndAfterAFullRowLeavesAnEmptyRow) {
  // The pending wrap counts as its own move to row 2, and the line end then goes on to row 3.
  screen.put_text(std::string(40, 'x'));
  screen.line_end();
  screen.put_text("next");
  EXPECT_EQ(trimmed(screen, 2), "");
  EXPECT_EQ(trimmed(screen, 3), "next");
}

TEST_F(TextScreenTest, PassingRow24ScrollsRowsOneTo24Only) {
  screen.set_cell(25, 1, Cell{'K', 7});
  // Only the 24th line end scrolls: row1 is lost, row24 moves up to row 23 and row 24 is left
  // blank.
  for (int i = 1; i <= 24; ++i) {
    screen.put_text("row" + std::to_string(i));
    screen.line_end();
  }
  EXPECT_EQ(trimmed(screen, 1), "row2");
  EXPECT_EQ(trimmed(screen, 23), "row24");
  EXPECT_EQ(trimmed(screen, 24), "");
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(trimmed(screen, 25), "K");
}

TEST_F(TextScreenTest, FullLastScrollingCellScrollsOnlyWhenMoreFollows) {
  screen.move_cursor(24, 1);
  screen.put_text(std::string(40, 'z'));
  EXPECT_EQ(trimmed(screen, 24), std::string(40, 'z'));
  screen.put_text("a");
  EXPECT_EQ(trimmed(screen, 23), std::string(40, 'z'));
  EXPECT_EQ(trimmed(screen, 24), "a");
}

TEST_F(TextScreenTest, Row25PrintsWithoutScrollingButItsLineEndScrolls) {
  screen.put_text("top");
  screen.move_cursor(25, 1);
  screen.put_text("bottom");
  EXPECT_EQ(trimmed(screen, 1), "top");
  EXPECT_EQ(trimmed(screen, 25), "bottom");
  // There is no row below 25, so the line end moves rows 1 to 24 up, losing "top", and puts the
  // cursor on row 24.
  screen.line_end();
  EXPECT_EQ(trimmed(screen, 1), "");
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(trimmed(screen, 25), "bottom");
}

TEST_F(TextScreenTest, AnItemThatDoesNotFitStartsANewRowUnlessAtColumnOne) {
  screen.put_text(std::string(35, '.'));
  screen.print_item("abcdef");
  EXPECT_EQ(trimmed(screen, 1), std::string(35, '.'));
  EXPECT_EQ(trimmed(screen, 2), "abcdef");

  screen.clear();
  // No row holds 74 characters, so a new row would not help: from column 1 the item is written in
  // place and splits 40 + 34.
  const std::string long_item(74, 'L');
  screen.print_item(long_item);
  EXPECT_EQ(trimmed(screen, 1), std::string(40, 'L'));
  EXPECT_EQ(trimmed(screen, 2), std::string(34, 'L'));
}

TEST_F(TextScreenTest, ControlCharacters) {
  int bells = 0;
  screen.on_bell([&] { ++bells; });
  screen.put_text(
      "ab\x07"
      "c");
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(trimmed(screen, 1), "abc");
  screen.put_text(
      "\x1d"
      "X");  // 29: one column left, no erase
  EXPECT_EQ(trimmed(screen, 1), "abX");
  screen.move_cursor(2, 1);
  screen.put_text("\x1d");  // at column 1: end of the row above
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 40);
  screen.move_cursor(1, 1);
  screen.put_text("\x1d");  // never above the scrolling area
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST_F(TextScreenTest, TabGoesToTheColumnOrToTheNextRow) {
  screen.put_text("ab");
  screen.tab(10);
  EXPECT_EQ(screen.cursor_column(), 10);
  screen.put_text("xyz");
  screen.tab(5);
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 5);
  screen.blanks(3);
  EXPECT_EQ(screen.cursor_column(), 8);
}

TEST_F(TextScreenTest, AttributesFromColours) {
  // 20 is 16 + 4: the 16 becomes the blink bit 0x80 and the 4 the foreground; 9 mod 8 puts 1 in
  // the background bits, 0x94 in all.
  screen.set_colours(20, 9);  // blinking red on blue (background taken mod 8)
  EXPECT_EQ(screen.attribute(), 0x80 | (1 << 4) | 4);
  screen.set_colours(0, 7);
  screen.clear();
  EXPECT_EQ(screen.cell(25, 40).attribute, 0x70);
  EXPECT_THROW(screen.set_colours(32, 0), RuntimeError);
}

TEST_F(TextScreenTest, LocateChecksItsRange) {
  EXPECT_THROW(screen.move_cursor(26, 1), RuntimeError);
  EXPECT_THROW(screen.move_cursor(1, 41), RuntimeError);
  // While the key line is on, row 25 is closed to the cursor.
  screen.set_key_line(true);
  EXPECT_THROW(screen.move_cursor(25, 1), RuntimeError);
  screen.set_key_line(false);
  EXPECT_NO_THROW(screen.move_cursor(25, 1));
}

}  // namespace
}  // namespace console
