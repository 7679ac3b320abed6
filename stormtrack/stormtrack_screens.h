// The stormtrack dialogue on the console: start-up, the menu with its moving pointer,
// the information screen, reading and saving the track file, the entry of fixes on the
// chart, the plot, starting again, and the exit by chaining to "RETURN".
#pragma once

#include <string>

#include "console/console.h"

namespace stormtrack {

// Each step of the clearing animation stands this long: about 20 ms, so the 51 steps
// take about a second.
inline constexpr int clearing_step_counts = 17;

// The line editor's value: the longest leading number of the text (0 when there is
// none), so "12/5" is 12 and "" or "." is 0.
float typed_value(const std::string& text);

// Runs the program; leaves only by chaining to "RETURN" (console::ChainRequest) or when
// the run is ended from outside.
void run(console::Console& console);

}  // namespace stormtrack
