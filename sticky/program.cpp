#include "sticky/program.h"

#include "sticky/lesson_engine.h"

namespace sticky {

const console::Program& program() {
  // The lesson is drawn on a graphics screen from its start: the window only.
  static const console::Program descriptor{"sticky", "Sticky collisions: a lesson on two bodies that stick together",
                                           run, counts_per_ms, console::GraphicsUse::throughout};
  return descriptor;
}

}  // namespace sticky
