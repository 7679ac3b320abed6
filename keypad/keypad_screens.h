// The keypad dialogue on the console: start-up, the title screen, then numbers in a
// loop (header, entry, translation, the offer and the paged combination listing, the
// end question) until the user declines another number and the program chains to the
// collection's menu.
#pragma once

#include "console/console.h"

namespace keypad {

// The short silent pause after each letter of the title and each translated character:
// counting loops of 80 and 30 counts.
inline constexpr int pause_first_counts = 80;
inline constexpr int pause_second_counts = 30;

// Runs the program; leaves only by chaining to "RETURN" (console::ChainRequest) or when
// the run is ended from outside.
void run(console::Console& console);

}  // namespace keypad
