#include "sticky/program.h"

#include "sticky/lesson_engine.h"

namespace sticky {

const console::Program& program() {
  static const console::Program descriptor{
      "sticky", "Sticky collisions: an illustrated lesson on two bodies that meet and stick together", run,
      counts_per_ms};
  return descriptor;
}

}  // namespace sticky
