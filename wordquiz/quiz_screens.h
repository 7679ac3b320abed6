// The wordquiz dialogue on the console: start-up, the title, the player's name and the
// scoring choice, three instruction pages, then the questions of the bank one screen at
// a time (wrong-try feedback, the reveal, the celebration, the scoring screen), the end
// screen with its verdict and score, any number of retake passes over the missed
// questions, and the fanfare or the farewell before the chain to "menu".
#pragma once

#include <span>

#include "console/console.h"
#include "wordquiz/question_bank.h"

namespace wordquiz {

// The counting-loop pauses. The long pause is two nested loops of 5500 and 10 counts.
inline constexpr int long_pause_counts = 5500 * 10;
inline constexpr int wrong_try_pause_counts = 550;
inline constexpr int reveal_pause_counts = 200;
inline constexpr int score_pause_counts = 500;
// Between two steps of the end screen's growing frame, so that it is seen to grow.
inline constexpr int frame_step_pause_counts = 1100;
// The farewell waits this many key polls for a key before its long pause.
inline constexpr int farewell_polls = 1500;

// Runs the program on the shipped bank; leaves by chaining to "menu"
// (console::ChainRequest), or returns after reporting a malformed question.
void run(console::Console& console);
// The same on another bank (tests).
void run_with_bank(console::Console& console, std::span<const BankEntry> bank);

}  // namespace wordquiz
