// The frame of the sticky lesson: start-up, the title and menu screen, the page prompt
// with its way back to the menu, the printer that lowers and raises the characters
// marked with "~" and "|", the clearing of the lower screen, the pauses and the exit.
//
// Everything happens on the 320x200 four-colour screen, whose text has 40 columns and 25
// rows of 8 x 8 cells. The program is a loop: the menu runs a section, and a section that
// ends, or Escape at any of its page prompts, comes back to the menu.
#pragma once

#include <string_view>

#include "blockletters/block_letters.h"
#include "console/console.h"

namespace sticky {

// The pauses are counting loops: 1500 counts for the short one, 2500 and then the short
// one for the long one. At 2 counts a millisecond they last 0.75 s and 2 s.
inline constexpr double counts_per_ms = 2.0;
inline constexpr int short_pause_counts = 1500;
inline constexpr int long_pause_counts = 2500;

// The menu and its prompt.
inline constexpr int menu_prompt_row = 24;
inline constexpr int menu_prompt_column = 4;
inline constexpr std::string_view menu_prompt = "PRESS YOUR NUMBER: ";
inline constexpr int exit_choice = 5;

// The page prompt, at column 5 of its row.
inline constexpr std::string_view page_prompt_text = " Press the space bar.";
inline constexpr int page_prompt_column = 5;

// Thrown by the page prompt on Escape: the running section is abandoned and the menu
// loop shows the title and menu screen again.
struct BackToMenu {};

// The line variant ends the current line, pauses and prompts; the pause variant pauses
// and prompts on the cursor's row; the immediate variant prompts at once.
enum class PromptVariant { line, pause, immediate };

class Lesson {
 public:
  explicit Lesson(console::Console& console) : console_(console) {}

  // Loads the letters, sets the 320x200 screen, takes the blank letter, switches Caps
  // Lock on (in the emulated keyboard flags only).
  void start();
  // Draws the title and menu screen and reads a choice until it is 1 to 5; sets the
  // sections' colours before returning it.
  int show_menu();
  // Waits for a key at the end of a page; Escape throws BackToMenu.
  void page_prompt(PromptVariant variant);
  // Prints a text at the cursor, turning the character before each "~" 4 pixels down (a
  // subscript) and before each "|" 4 pixels up (a superscript). The markers take no
  // columns; no line end is printed.
  void print_marked(std::string_view text);
  // Clears the screen from the top of text row `row` down; the cursor goes to column 1 of
  // that row.
  void clear_below(int row);
  // Throws away the keys typed ahead (during a pause, an animation or a drawing).
  void flush_keys();
  void short_pause();
  void long_pause();
  // The exit screen, then the chain to "MENU".
  [[noreturn]] void stop_program();

  console::Console& console() { return console_; }
  const blockletters::LetterBlocks& letters() const { return letters_; }

 private:
  // Reads keys at the menu prompt until one has a digit value of 1 to 5.
  int read_choice();

  console::Console& console_;
  blockletters::LetterBlocks letters_;
};

// The whole program: start-up, then the menu and its sections until the exit choice
// chains to "MENU".
void run(console::Console& console);

}  // namespace sticky
