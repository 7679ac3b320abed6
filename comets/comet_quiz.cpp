/*
 * Runs one quiz and returns its count of right answers, which decides the section that follows.
 * opening has to come first: it sets the counts to zero and leaves the little figure in the
 * lesson's shared sprite, which ask then puts beside the options and show_score puts on the tally.
 * For each question ask reads a key, draws the dotted line to that option, judges the answer,
 * redraws the score and wipes the screen from y 88 down. The banner and the tally stand above that
 * line, so they stay through the whole quiz.
 */
#include "comets/comet_quiz.h"

#include <cmath>
#include <string>

#include "comets/nearest.h"

namespace comets {

namespace {

using console::graphics::LineShape;
using console::graphics::PutAction;

constexpr int white = 3;

// The banner, in white letters on black in the first quiz and magenta in the second.
constexpr int banner_x = 20;
constexpr int banner_y = 180;
constexpr int banner_step = 20;
// Nine characters of 20 pixels from x 20 end at 200, so a change of the text or the step must
// change this edge too.
constexpr int banner_right = 200;
constexpr int banner_bottom = 199;
constexpr int banner_top_y = 20;

// The lower part of the screen, where the questions stand.
constexpr int question_area_top = 88;

// The block is taken from (1, 177), so the hand drawn at (10, 184) lands at (9, 137), just left of
// the dotted line's start at (11, 136).
constexpr int figure_place_x = 0;
constexpr int figure_place_y = 130;

constexpr int verdict_row = 22;
constexpr int verdict_column = 6;
constexpr int message_row = 24;
constexpr int instruction_row = 9;
constexpr int instruction_column = 2;
// The instruction's 36 characters fill columns 2 to 37, so blanks up to column 38 just cover it.
constexpr int instruction_erase_tab = 38;
constexpr int result_row = 10;
constexpr int result_column = 2;

// The two counting loops: the flashing frame's beat and the pause after the wipe.
constexpr int flash_counts = 51;
constexpr int wipe_pause_counts = 4000;

// Indexed by the right option less one, so a question's right_option must be 1 to 4.
constexpr std::string_view right_texts[] = {"Number 1 was right.", "Number 2 was right.", "Number 3 was right.",
                                            "Number 4 was right."};

}  // namespace

void QuizScreen::opening() {
  console_.clear();
  blockletters::draw_block_text(
      console_, lesson_.letters(),
      {.text = "QUIZ TIME", .x = banner_x, .y = banner_y, .step = banner_step, .mode = quiz_ == Quiz::first ? 1 : 7});
  lesson_.sprite() = console_.get_block(banner_x, banner_y, banner_right, banner_bottom);
  // The banner rises; its blank bottom rows wipe the trail it leaves.
  console_.play("MBL32T255");
  // y runs from 175 to 23, as the next step, 19, would pass the limit; the note climbs from 88 -
  // 58 = 30 to 88 - 7 = 81.
  for (int y = 175; y >= banner_top_y; y -= 4) {
    console_.put_block(banner_x, static_cast<float>(y), lesson_.sprite(), PutAction::pset);
    console_.play("N=note;", {{"note", 88 - y / 3}});
  }
  // This must wait for the banner's last put, because the figure replaces it in the one sprite.
  // The box after it removes the banner's first drawing at the bottom of the screen.
  draw_figure();
  console_.line(0, question_area_top, 319, 199, {.colour = 0, .shape = LineShape::filled_box});
  right_ = 0;
  wrong_ = 0;
}

void QuizScreen::draw_figure() {
  console_.circle(5, 180, 3, {.colour = white});
  console_.paint(5, 180, white);
  // Each line_to starts where the stroke before it ended, so the order of these strokes is part of
  // the shape.
  console_.line(5, 183, 5, 188, {.colour = 2});  // the body
  console_.line_to(7, 193, {.colour = 1});       // the legs
  console_.line(5, 188, 3, 193, {.colour = 1});
  console_.line(1, 185, 9, 185, {.colour = 1});  // the arms, with a white mark at the hand
  console_.line_to(10, 184, {.colour = white});
  console_.line_to(8, 184, {.colour = white});
  console_.line_to(7, 186, {.colour = white});
  console_.line(4, 187, 2, 193, {.colour = 1});  // second strokes of the legs
  console_.line(8, 193, 6, 187, {.colour = 1});
  lesson_.sprite() = console_.get_block(1, 177, 10, 193);
  // XOR of the block with the same pixels gives 0 everywhere, which erases the drawing and leaves
  // the copy in the sprite.
  console_.put_block(1, 177, lesson_.sprite(), PutAction::bitwise_xor);
}

void QuizScreen::ask(const Question& question) {
  console_.locate(stem_row, question.stem_column);
  if (question.stem_column == 1) {
    console_.print(question.stem);
  } else {
    console_.print_line(question.stem);
  }
  // Without line ends: the last option's second line is on row 24, which must not scroll.
  for (int m = 1; m <= option_count; ++m) {
    const Option& option = question.options[static_cast<std::size_t>(m - 1)];
    lesson_.print_at(option_row(m), option_column, std::to_string(m) + ". " + std::string(option.first_line));
    if (!option.second_line.empty()) lesson_.print_at(option_row(m) + 1, second_line_column, option.second_line);
  }
  console_.put_block(figure_place_x, figure_place_y, lesson_.sprite(), PutAction::bitwise_xor);
  lesson_.print_at(instruction_row, instruction_column, "Pick an answer and press the number.");
  const int n = read_answer(question);
  console_.locate(instruction_row, instruction_column);
  console_.tab(instruction_erase_tab);
  // Option 3, for example, ends the line at y 24 * 3 + 84 = 156.
  answer_line(answer_line_x, answer_line_y, answer_line_end_x, answer_line_end_y(n));
  if (n == question.right_option) {
    right_answer(question.frame);
  } else {
    wrong_answer();
    clear_other_answers(question.right_option);
    // Printed after the wipe, whose ten blanks from column 6 would otherwise cut into this text.
    lesson_.print_at(verdict_row, 5, right_texts[question.right_option - 1]);
  }
  show_score();
  lesson_.prompt_for_key();
  // The figure has to go as well: the next question puts it by XOR at the same place, and over
  // itself it would vanish.
  console_.line(0, question_area_top, 319, 199, {.colour = 0, .shape = LineShape::filled_box});
}

int QuizScreen::read_answer(const Question& question) {
  for (;;) {
    const std::string key = lesson_.next_key();
    // Compared as texts: only the single characters "1" to "4" lie between them.
    if (key >= "1" && key <= "4") return key[0] - '0';
    lesson_.print_at(message_row, question.message_column, "Press another key.");
    // MF plays in the foreground, so the message stays readable until the three notes are over and
    // is erased only then.
    console_.play("mfl4n20n10n5");
    console_.locate(message_row, question.message_column);
    console_.tab(question.message_erase_tab);
  }
}

// xb must be greater than xa, since the slope divides by their difference. From 11 to 152 is 47
// steps of 3, so the last dot falls exactly on the end point. The note is the column, halved while
// above 82: it climbs from 11 to 80, drops to 41 at column 83 and climbs again to 76.
void QuizScreen::answer_line(int xa, int ya, int xb, int yb) {
  console_.play("MBL64T255");
  for (int x = xa; x <= xb; x += 3) {
    const int y =
        nearest(static_cast<float>(ya) + static_cast<float>((x - xa) * (yb - ya)) / static_cast<float>(xb - xa));
    console_.point_set(static_cast<float>(x), static_cast<float>(y), white);
    int note = x;
    while (note > 82) note /= 2;
    console_.play("N=note;", {{"note", note}});
  }
}

void QuizScreen::box(const Frame& frame, int colour) {
  console_.line(static_cast<float>(frame.left), static_cast<float>(frame.top), static_cast<float>(frame.right),
                static_cast<float>(frame.bottom), {.colour = colour, .shape = LineShape::box});
}

void QuizScreen::right_answer(const Frame& frame) {
  ++right_;
  lesson_.print_at(verdict_row, verdict_column, "R I G H T");
  box(frame, white);
  console_.play("MFL8T255");
  // The frame flashes in colours 1, 2, 3, 1, 2, doubled one pixel up and to the left, and
  // ends in colour 2; a random note each time.
  int k = 0;
  // The black pass covers only the frame itself; the shifted copy just takes the next colour. The
  // first note is always 4, and the range widens with i, up to 64 in the last round.
  for (int i = 0; i <= 4; ++i) {
    box(frame, 0);
    console_.pause_counts(flash_counts);
    k = k == 3 ? 1 : k + 1;
    box(frame, k);
    box({frame.left - 1, frame.top - 1, frame.right - 1, frame.bottom - 1}, k);
    console_.play("N=note;", {{"note", nearest(4 + 15 * static_cast<float>(i) * lesson_.random())}});
  }
}

void QuizScreen::wrong_answer() {
  lesson_.print_at(verdict_row, verdict_column, "W R O N G");
  // T120 takes the tempo back down from the T255 that answer_line set.
  console_.play("MFL4T120N20N15N10N5");
  ++wrong_;
}

void QuizScreen::clear_other_answers(int right_option) {
  for (int m = 1; m <= option_count; ++m) {
    if (m == right_option) continue;
    const Frame area = option_area(m);
    console_.line(static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.right),
                  static_cast<float>(area.bottom), {.colour = 0, .shape = LineShape::filled_box});
  }
  // Ten blanks cover the nine characters of the verdict; the pause then holds the screen before
  // ask names the right option.
  lesson_.print_at(verdict_row, verdict_column, std::string(10, ' '));
  console_.pause_counts(wipe_pause_counts);
}

void QuizScreen::show_score() {
  lesson_.print_at(2, 28, "RIGHT");
  lesson_.print_at(4, 28, "WRONG");
  // The whole tally is drawn again after every question. PSET makes that harmless, where XOR would
  // erase the figures already there.
  for (int i = 1; i <= right_; ++i) {
    console_.put_block(static_cast<float>(tally_x(i)), tally_right_y, lesson_.sprite(), PutAction::pset);
  }
  for (int i = 1; i <= wrong_; ++i) {
    console_.put_block(static_cast<float>(tally_x(i)), tally_wrong_y, lesson_.sprite(), PutAction::pset);
  }
}

void QuizScreen::show_result() {
  console_.locate(result_row, result_column);
  // Only the first line starts at column 2; each line end sends the next one to column 1.
  for (const std::string_view line : result_lines(quiz_, right_)) console_.print_line(line);
  lesson_.prompt_for_key();
}

int run_quiz(Lesson& lesson, Quiz quiz) {
  QuizScreen screen(lesson, quiz);
  screen.opening();
  for (const Question& question : questions(quiz)) screen.ask(question);
  screen.show_result();
  return screen.right_count();
}

}  // namespace comets
