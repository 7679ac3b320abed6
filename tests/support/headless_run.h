// Runs a program in-process on the headless back-end with a key script, and keeps what
// tests look at: the final screen (characters and attributes), the chain, the tones.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/image.h"
#include "console/program.h"
#include "console/text_screen.h"

namespace septet::testing {

using ProgramFunction = std::function<void(console::Console&)>;

// The screen during one pause (a wait for time: a title that stands a while, an alert,
// the beat of an animation) and how long the pause lasted.
struct Pause {
  double duration_ms = 0;
  double counts = 0;  // the length in the program's counts (duration x its rate)
  console::TextScreen screen;
};

struct RunOptions {
  // Keep the picture (at the screen's own resolution) at every key wait.
  bool keep_pictures = false;
};

struct RunResult {
  // 0 after a chain or a normal end; the headless back-end's code when the script ran out.
  int exit_code = 0;
  std::string chained_to;      // empty when the program did not chain
  std::string end_reason;      // why the run ended when it did not chain
  console::TextScreen screen;  // the final text screen
  std::vector<console::Tone> tones;
  std::vector<std::string> snapshots;    // screen text at every key wait, in order
  std::vector<Pause> pauses;             // the screen at every pause, in order
  std::vector<console::Image> pictures;  // at every key wait, when asked for
  console::Image picture;                // the final picture

  // Row `row` (1-25) as UTF-8 with trailing blanks removed.
  std::string row(int row) const;
  // The attribute's foreground (0-15, blink bit dropped) and background at a cell.
  int foreground(int row, int column) const;
  int background(int row, int column) const;
};

// Keys use the same escapes as --keys: \r Enter, \e Escape, \b Backspace, {up} etc.
RunResult run_headless(ProgramFunction program, std::string_view keys, console::ConsoleSettings settings = {},
                       RunOptions options = {});
// The same for a program's descriptor: its pause rate is the console's.
RunResult run_headless(const console::Program& program, std::string_view keys, console::ConsoleSettings settings = {},
                       RunOptions options = {});

}  // namespace septet::testing
