// Every narrative text fills exactly its rows when printed, and breaks between words.
#include "comets/lesson_texts.h"

#include <gtest/gtest.h>

#include "console/text_screen.h"

namespace comets {
namespace {

TEST(LessonTexts, EachTextFillsItsRowsWithWholeWords) {
  for (const Narrative* text : texts::all()) {
    console::TextScreen screen;
    screen.set_width(screen_columns);
    screen.move_cursor(text->first_row, 1);
    screen.print_item(text_item(*text));
    const int count = text->row_count();
    // Texts that end on row 24 are printed without a line end, which would scroll.
    const bool line_end = text->first_row + count <= 24;
    if (line_end) screen.line_end();
    for (int i = 0; i < count; ++i) {
      const std::string_view row = text->rows[static_cast<std::size_t>(i)];
      ASSERT_LE(row.size(), 40u) << row;
      EXPECT_EQ(row.front(), ' ') << "starts with a blank: " << row;
      std::string shown = screen.row_text(text->first_row + i);
      EXPECT_EQ(shown.substr(0, row.size()), row);
      EXPECT_EQ(shown.find_first_not_of(' ', row.size()), std::string::npos) << row;
    }
    // The line end after the last row leaves no empty row; nothing reaches the prompt row.
    if (line_end) {
      EXPECT_EQ(screen.cursor_row(), text->first_row + count) << text->rows[0];
    }
    EXPECT_LE(text->first_row + count, 25) << text->rows[0];
  }
}

}  // namespace
}  // namespace comets
