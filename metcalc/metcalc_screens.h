// The metcalc dialogue on the console: start-up with the colour scheme of the display,
// the title box, the main menu of eight choices, the conversion dialogues with their
// input lines and range tests, the two sub-menus, the result tables and the return
// prompt, until the exit choice chains to the collection's "RETURN" program.
#pragma once

#include "console/console.h"

namespace metcalc {

// The counting-loop pauses that keep the title box and the invalid-entry alert readable.
inline constexpr int title_pause_counts = 5000;
inline constexpr int alert_pause_counts = 300;

// Runs the program; leaves only by chaining to "RETURN" (console::ChainRequest) or when
// the run is ended from outside.
void run(console::Console& console);

}  // namespace metcalc
