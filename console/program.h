// A program of the collection as the host, the session and the menu see it: one
// descriptor per program, exported by the program's library. Its main() hands it to
// the host, the collection's menu lists it, and tests run its entry point.
#pragma once

#include <functional>
#include <string>

namespace console {

class Console;

// How much of a program needs the graphics modes, which only the window (and headless
// runs) show; the terminal shows the text screen alone.
enum class GraphicsUse {
  none,          // text screens only
  some_screens,  // text screens and a graphics one (stormtrack's chart): in the
                 // terminal that screen ends the run with a line that says why
  throughout,    // graphics from its start (airview, sticky, comets): window only
};

struct Program {
  std::string name;   // the name it is started and chained by
  std::string title;  // its whole description, as the menu shows it
  // Its entry point: a function, or anything callable (a test's stand-in with its state).
  std::function<void(Console&)> run;
  // The speed of the program's counting-loop pauses, in counts a millisecond: the counts
  // the program pauses for fix the proportions of its pauses, this rate their length.
  double counts_per_ms = 1.0;
  GraphicsUse graphics = GraphicsUse::none;
};

}  // namespace console
