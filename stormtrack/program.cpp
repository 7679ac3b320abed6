#include "stormtrack/program.h"

#include "stormtrack/stormtrack_screens.h"

namespace stormtrack {

const console::Program& program() {
  // The notices ("NOTHING TO PLOT", "SAVING . . .", "READING . . .") stand for 1000
  // counts: 1.2 seconds, long enough to be read.
  static const console::Program descriptor{"stormtrack", "Storm tracker: a tropical storm's fixes on a Gulf chart", run,
                                           1000.0 / 1200.0};
  return descriptor;
}

}  // namespace stormtrack
