#include "stormtrack/program.h"

#include "stormtrack/stormtrack_screens.h"

namespace stormtrack {

const console::Program& program() {
  // The notices ("NOTHING TO PLOT", "SAVING . . .", "READING . . .") stand for 1000
  // counts: 1.2 seconds, long enough to be read. The menu, the entry and the files are
  // text screens; the chart is a graphics one.
  static const console::Program descriptor{"stormtrack", "Storm tracker: a tropical storm's fixes on a Gulf chart", run,
                                           1000.0 / 1200.0, console::GraphicsUse::some_screens};
  return descriptor;
}

}  // namespace stormtrack
