/*
 * Plays a lesson as an endless round of sections: run carries out the current section, then
 * next_section picks the one to follow from it and the number of right answers. The sections draw,
 * print and read keys through the Lesson they are handed, which holds the letter pictures and the
 * state of the key prompt. start has to come before the title, which needs the loaded letters. The
 * loop has no exit of its own; Escape, noticed in wait_for_key, hands over to the menu program.
 */
#include "comets/comet_lesson.h"

#include <string>

#include "comets/comet_quiz.h"
#include "comets/comet_screens.h"
#include "comets/orbit_lesson.h"
#include "comets/question_bank.h"

namespace comets {

namespace {

using console::graphics::LineShape;

// The title: boxes closing in from (0, 0)-(319, 101) to the middle, one note each.
constexpr int title_box_steps = 80;
constexpr float title_right = 319;
constexpr float title_bottom = 101;
// "COMETS" in white letters on magenta squares, on a magenta plate.
constexpr blockletters::BlockText title_text{.text = "COMETS", .x = 50, .y = 20, .step = 21, .mode = 3};
// The six letters cover x 50 to 170 (50 + 5 * 21 + 15) and y 20 to 33, so the plate must enclose
// that area if the text or its step changes. It is filled in colour 2, the square colour of mode
// 3, so the 5-pixel gaps between letters don't show.
constexpr int plate_left = 44, plate_top = 14, plate_right = 181, plate_bottom = 41;
constexpr int credits_column = 20;
constexpr std::string_view credits[] = {"A SEPTET LESSON", "ON COMETS"};
constexpr int credits_first_row = 11;
constexpr int lower_half_top = 100;

struct Line {
  int row;
  std::string_view text;
};
constexpr int title_text_column = 3;
constexpr Line title_lines[] = {
    {15, "H E L L O !"},
    {17, "PRESS THE SPACE BAR TO START."},
    {19, "PRESS ESCAPE TO STOP THE PROGRAM."},
};

}  // namespace

// right_count matters after a quiz alone. In the first quiz 0 goes back to the review, 1 repeats
// the quiz and 2 or more moves on; in the second 0 goes back to the orbits, 1 or 2 repeats and 3
// or more returns to the title.
Section next_section(Section section, int right_count) {
  switch (section) {
    case Section::title: return Section::first_lesson;
    case Section::first_lesson:
    case Section::first_lesson_review: return Section::first_quiz;
    case Section::first_quiz:
      if (right_count == 0) return Section::first_lesson_review;
      return right_count == 1 ? Section::first_quiz : Section::orbit_lesson;
    case Section::orbit_lesson: return Section::old_comet_lesson;
    case Section::old_comet_lesson: return Section::second_quiz;
    case Section::second_quiz:
      if (right_count == 0) return Section::orbit_lesson;
      return right_count <= 2 ? Section::second_quiz : Section::title;
  }
  return Section::title;
}

void Lesson::start() {
  letters_ = blockletters::load_letter_blocks(console_, 1, blockletters::record_count);
  console_.key_line(false);
  console_.screen(1);
  console_.clear();
  // Must follow the clear and come before any drawing, or whatever stands in the top-left corner
  // becomes the blank letter.
  blockletters::capture_blank_letter(console_, letters_);
  for (int key = 1; key <= 10; ++key) console_.key_text(key, "");
}

void Lesson::title_screen() {
  console_.screen(1);
  console_.clear();
  console_.graphics_colour(title_background, palette);
  // Background notes of 1/64 at tempo 255: the boxes and the letters that follow.
  console_.play("MBL64T255");
  // Both corners move in by 2 across and 200/319 down a step, keeping the box's proportions. At i
  // = 40 the box is (80, 25.08)-(239, 75.92); at i = 80 the left and right edges have just
  // crossed, at 160 and 159. i is also the note number, so more steps than 84 would run past the
  // last note.
  for (int i = 0; i <= title_box_steps; ++i) {
    const int j = 2 * i;
    const float t = static_cast<float>(j * 100) / 319.0f;
    console_.line(static_cast<float>(j), t, title_right - static_cast<float>(j), title_bottom - t,
                  {.colour = 1, .shape = LineShape::box});
    console_.play("N=note;", {{"note", i}});
  }
  console_.line(plate_left, plate_top, plate_right, plate_bottom, {.colour = 2, .shape = LineShape::filled_box});
  blockletters::draw_block_text(console_, letters_, title_text);
  for (int i = 0; i < 2; ++i) print_at(credits_first_row + i, credits_column, credits[i]);
  // Wipes the box edges at y 100 and 101. The credits end at y 95 and are spared; the title lines
  // have to be printed afterwards.
  console_.line(0, lower_half_top, 319, 199, {.colour = 0, .shape = LineShape::filled_box});
  for (const Line& line : title_lines) print_at(line.row, title_text_column, line.text);
  wait_for_key();
  // The seconds of the clock: the last two characters of its text.
  const std::string clock = console_.clock_text();
  // Read after the key wait, so the moment of the key press chooses the seed: a clock ending in 37
  // gives 37.
  console_.randomize(console::text_to_number(clock.substr(clock.size() - 2)));
}

void Lesson::flush_keys() {
  while (!console_.key_poll().empty()) {
  }
}

// Drops keys typed ahead, so one pressed during a drawing can't answer the next question. The
// result is never empty, which wait_for_key relies on when it looks at key[0].
std::string Lesson::next_key() {
  flush_keys();
  std::string key;
  while ((key = console_.key_poll()).empty()) {
  }
  return key;
}

std::string Lesson::wait_for_key() {
  const std::string key = next_key();
  console_.play(click);
  // Only a wait begun by prompt_for_key has a prompt to erase; the cursor then returns to its
  // saved place, so the section's text carries on from there.
  if (prompt_shown_) {
    prompt_shown_ = false;
    console_.locate(prompt_row, prompt_column);
    console_.tab(prompt_erase_tab);
    console_.locate(saved_row_, saved_column_);
  }
  if (key[0] == console::keys::escape) stop_program();
  return key;
}

std::string Lesson::prompt_for_key() {
  // The cursor has to be saved before print_at moves it.
  saved_row_ = console_.cursor_row();
  saved_column_ = console_.cursor_column();
  print_at(prompt_row, prompt_column, prompt_text);
  prompt_shown_ = true;
  return wait_for_key();
}

void Lesson::clear_text_area() {
  console_.line(0, text_area_top, 319, 199, {.colour = 0, .shape = LineShape::filled_box});
}

void Lesson::delay(int units) { console_.pause_counts(static_cast<double>(units) * delay_factor); }

void Lesson::stop_program() {
  console_.clear();
  console_.print_line();
  console_.print_line();
  console_.print_line(stop_text);
  console_.chain(menu_program);
}

// Leaves the cursor right behind the text, whereas say_at ends the line.
void Lesson::print_at(int row, int column, std::string_view text) {
  console_.locate(row, column);
  console_.print(text);
}

void Lesson::say_at(int row, int column, std::string_view text) {
  console_.locate(row, column);
  console_.print_line(text);
}

void Lesson::say(std::string_view text) { console_.print_line(text); }

void run(console::Console& console) {
  Lesson lesson(console);
  lesson.start();
  Section section = Section::title;
  for (;;) {
    // Starts at 0 each round, so a quiz's count never carries over into a later section.
    int right_count = 0;
    switch (section) {
      case Section::title: lesson.title_screen(); break;
      case Section::first_lesson: first_lesson(lesson, FirstLessonStart::introduction); break;
      case Section::first_lesson_review: first_lesson(lesson, FirstLessonStart::stars); break;
      case Section::first_quiz: right_count = run_quiz(lesson, Quiz::first); break;
      case Section::orbit_lesson: orbit_lesson(lesson); break;
      case Section::old_comet_lesson: old_comet_lesson(lesson); break;
      case Section::second_quiz: right_count = run_quiz(lesson, Quiz::second); break;
    }
    section = next_section(section, right_count);
  }
}

}  // namespace comets
