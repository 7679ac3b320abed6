// The airview dialogue on the console: the introduction (the three equipment questions
// and the block test), then views in a loop (the questions with their defaults and
// warnings, the screen set-up for the equipment, one image or a stereo pair, the status
// row, the wait for a key) until the user declines another view and the program chains
// to the collection's menu.
#pragma once

#include "console/console.h"

namespace airview {

// Where the viewer's writes to the display ports go. The program writes them to the
// console; tests put a recorder in front of it.
using PortWriter = void (*)(console::Console& console, int port, int value);

// Runs the program; leaves only by chaining to "RETURN" (console::ChainRequest) or when
// the run is ended from outside.
void run(console::Console& console);
void run(console::Console& console, PortWriter write_port);

}  // namespace airview
