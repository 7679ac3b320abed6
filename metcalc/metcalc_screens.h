// The metcalc dialogue on the console: start-up with the colour scheme of the display,
// the title box, the main menu of eight choices, the conversion dialogues with their
// input lines and range tests, the two sub-menus, the result tables and the return
// prompt, until the exit choice chains to the collection's "RETURN" program.
#pragma once

#include "console/console.h"

namespace metcalc {

// The short pauses that keep the title box and the invalid-entry alert readable.
inline constexpr double title_pause_ms = 1500;
inline constexpr double alert_pause_ms = 600;

// Runs the program; leaves only by chaining to "RETURN" (console::ChainRequest) or when
// the run is ended from outside.
void run(console::Console& console);

}  // namespace metcalc
