#include "stormtrack/program.h"

#include "stormtrack/stormtrack_screens.h"

namespace stormtrack {

const console::Program& program() {
  // "SAVING . . ." and "READING . . ." stand for 1000 counts: half a second. The menu,
  // the entry and the files are text screens; the chart is a graphics one.
  static const console::Program descriptor{"stormtrack", "Storm tracker: a tropical storm's fixes on a Gulf chart", run,
                                           2.0, console::GraphicsUse::some_screens};
  return descriptor;
}

}  // namespace stormtrack
