// The quizzes' questions and their results. Seven questions of four options each: three
// in the first quiz, four in the second. Each question has one right option, the frame
// drawn round that option when it is chosen, and the place of the "Press another key."
// message.
//
// Layout: the stem on row 12; option m on row 14 + 3 (m - 1) from column 20 as its number,
// a full stop, a blank and its text, its second line (if any) on the next row from column
// 23. Option m covers the area (152, 104 + 24 (m - 1))-(319, 119 + 24 (m - 1)).
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace comets {

enum class Quiz { first, second };

struct Option {
  std::string_view first_line;   // after "m. "
  std::string_view second_line;  // empty for a one-line option
};

struct Frame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct Question {
  std::string_view stem;
  // The stem starts at column 2 and ends its line, or at column 1 and does not (a stem of
  // the full 40 columns, and one that follows it).
  int stem_column = 2;
  std::array<Option, 4> options;
  int right_option = 1;
  Frame frame;
  // "Press another key." on row 24 at this column, erased by blanks up to the tab column.
  int message_column = 1;
  int message_erase_tab = 19;
};

inline constexpr int option_count = 4;
inline constexpr int stem_row = 12;
inline constexpr int option_column = 20;
inline constexpr int second_line_column = 23;
int option_row(int option);
// The area an option's text covers.
Frame option_area(int option);

// The questions of a quiz, in the order they are asked.
std::span<const Question> questions(Quiz quiz);

// The lines of the result for `right` answers out of the quiz's questions, from row 10;
// an empty text is an empty line.
std::vector<std::string_view> result_lines(Quiz quiz, int right);

}  // namespace comets
