// The frame of the comets lesson: start-up, the title screen, the key routines every
// screen ends with, the exit, and the order of the sections.
//
// Everything happens on the 320x200 four-colour screen (palette 1: cyan, magenta, white),
// whose text has 40 columns and 25 rows of 8 x 8 cells. Lessons draw in the upper part of
// the screen and write from row 18 down; the text area is rows 18 to 25. Every screen
// waits for a key, and Escape at any of those waits ends the program with a message and
// a chain to the collection's menu.
//
// The sections run in a fixed order, and the quizzes' right answers decide where each
// goes next (next_section): a failed quiz leads back to a review or to the quiz again.
#pragma once

#include <string>
#include <string_view>

#include "blockletters/block_letters.h"
#include "console/console.h"
#include "console/graphics/block_image.h"

namespace comets {

// A delay unit is an empty counting loop of 5 counts. At 10 counts a millisecond it lasts
// half a millisecond: the star screen's 2001 units stand about a second, the moving dot's
// 81 steps of 100 units take about 4 seconds, the comet's 61 steps of 67 units about 2.
inline constexpr double counts_per_ms = 10.0;
inline constexpr int delay_factor = 5;

// The text area, rows 18 to 25, is cleared by a filled box of colour 0.
inline constexpr int text_area_top = 136;
inline constexpr int first_text_row = 18;

// The colours: cyan, magenta and white everywhere (any odd palette number chooses them:
// the title and the old-comet lesson set 1, the first lesson 3); magenta behind the
// title, black behind the lessons.
inline constexpr int palette = 1;
inline constexpr int first_lesson_palette = 3;
inline constexpr int title_background = 5;
inline constexpr int lesson_background = 0;

inline constexpr std::string_view prompt_text = "Press the space bar.";
inline constexpr int prompt_row = 25;
inline constexpr int prompt_column = 2;
// Erasing the prompt: blanks from its column up to this one.
inline constexpr int prompt_erase_tab = 35;
// The click every key wait plays.
inline constexpr std::string_view click = "O2L16C";
inline constexpr std::string_view stop_text = "  PROGRAM STOPPED.  LOADING THE MENU.";
inline constexpr std::string_view menu_program = "MENU";

enum class Section {
  title,
  first_lesson,         // from its introduction
  first_lesson_review,  // from the star screen, after a failed first quiz
  first_quiz,
  orbit_lesson,
  old_comet_lesson,
  second_quiz,
};

// The section that follows `section`; after a quiz, its count of right answers decides.
// First quiz (3 questions): none right, the review; one, the quiz again; more, the orbit.
// Second quiz (4): none right, the orbit lesson again; one or two, the quiz again; more,
// the title.
Section next_section(Section section, int right_count = 0);

class Lesson {
 public:
  explicit Lesson(console::Console& console) : console_(console) {}

  // Loads the letters (all eight records), switches the key line off, sets the 320x200
  // screen, takes the blank letter and empties the function-key texts.
  void start();
  // The title screen: the closing boxes with their rising notes, "COMETS", the credits and
  // the instructions; waits for a key, then seeds the random numbers from the clock's
  // seconds.
  void title_screen();

  // Polls the keyboard until it is empty.
  void flush_keys();
  // Empties the keyboard, then polls until a key arrives; returns it (the key poll's
  // text) with no click and no meaning given to Escape.
  std::string next_key();
  // Empties the keyboard, polls until a key arrives, clicks, erases the page prompt when
  // one is shown, and returns the key (the key poll's text). Escape ends the program.
  std::string wait_for_key();
  // Shows "Press the space bar." on row 25, waits for any key, then erases the prompt and
  // puts the cursor back where it was.
  std::string prompt_for_key();
  // A filled box of colour 0 over rows 18 to 25.
  void clear_text_area();
  // A pause of `units` delay units.
  void delay(int units);
  // Clears the screen, says the program is stopping, and chains to the menu.
  [[noreturn]] void stop_program();

  // Text at a place, without and with a line end.
  void print_at(int row, int column, std::string_view text);
  void say_at(int row, int column, std::string_view text);
  // A narrative text of whole rows (lesson_texts.h) from where the cursor is, with a line
  // end after it.
  void say(std::string_view text);

  // A fresh random number from [0, 1).
  float random() { return console_.random(); }

  console::Console& console() { return console_; }
  const blockletters::LetterBlocks& letters() const { return letters_; }
  // The one block buffer of the program: the moving comet, the quiz banner, the quiz
  // figure.
  console::graphics::BlockImage& sprite() { return sprite_; }

 private:
  console::Console& console_;
  blockletters::LetterBlocks letters_;
  console::graphics::BlockImage sprite_;
  bool prompt_shown_ = false;
  int saved_row_ = 1;
  int saved_column_ = 1;
};

// The whole program: start-up, then the sections until Escape chains to "MENU".
void run(console::Console& console);

}  // namespace comets
