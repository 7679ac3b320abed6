#include "stormtrack/program.h"

#include "stormtrack/stormtrack_screens.h"

namespace stormtrack {

const console::Program& program() {
  // "SAVING . . ." and "READING . . ." stand for 1000 counts: half a second.
  static const console::Program descriptor{"stormtrack", "Storm tracker: a tropical storm's fixes on a Gulf chart", run,
                                           2.0};
  return descriptor;
}

}  // namespace stormtrack
