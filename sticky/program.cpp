#include "sticky/program.h"

#include "sticky/lesson_engine.h"

namespace sticky {

const console::Program& program() {
  static const console::Program descriptor{"sticky", "Sticky collisions: a lesson on two bodies that stick together",
                                           run, counts_per_ms};
  return descriptor;
}

}  // namespace sticky
