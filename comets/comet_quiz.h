// The quizzes: a rising "QUIZ TIME" banner, then the questions one by one. A little
// figure at the left is joined to the chosen answer by a dotted line drawn with a run of
// notes; a right answer gets a flashing frame, a wrong one a sad tune, the other options
// wiped away and the number of the right one. A tally of figures beside "RIGHT" and
// "WRONG" keeps the score.
//
// Only the keys "1" to "4" answer; any other key, Escape too, asks for another key. The
// one block buffer holds the banner while it rises, then the figure.
#pragma once

#include "comets/comet_lesson.h"
#include "comets/question_bank.h"

namespace comets {

// The whole quiz, from the banner to its result; returns the count of right answers.
int run_quiz(Lesson& lesson, Quiz quiz);

// The pieces, for tests.
class QuizScreen {
 public:
  QuizScreen(Lesson& lesson, Quiz quiz) : lesson_(lesson), console_(lesson.console()), quiz_(quiz) {}

  void opening();
  // Draws the figure, takes it into the block buffer and erases it.
  void draw_figure();
  // Asks one question and waits at its page prompt.
  void ask(const Question& question);
  void show_result();

  // The dotted line from (xa, ya) to (xb, yb), every third column, one note a dot.
  void answer_line(int xa, int ya, int xb, int yb);
  void right_answer(const Frame& frame);
  void wrong_answer();
  void clear_other_answers(int right_option);
  void show_score();

  int right_count() const { return right_; }
  int wrong_count() const { return wrong_; }

 private:
  // Reads keys until one is "1" to "4", asking for another key at every other one.
  int read_answer(const Question& question);
  void box(const Frame& frame, int colour);

  Lesson& lesson_;
  console::Console& console_;
  Quiz quiz_;
  int right_ = 0;
  int wrong_ = 0;
};

// Where the figure goes on the tally: the i-th right (or wrong) answer, from 1.
inline constexpr int tally_x(int i) { return 253 + 11 * i; }
inline constexpr int tally_right_y = 4;
inline constexpr int tally_wrong_y = 20;
// The dotted line starts at the figure's hand and ends at the middle of the first row of
// the option.
inline constexpr int answer_line_x = 11;
inline constexpr int answer_line_y = 136;
inline constexpr int answer_line_end_x = 152;
inline constexpr int answer_line_end_y(int option) { return 24 * option + 84; }

}  // namespace comets
