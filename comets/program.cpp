#include "comets/program.h"

#include "comets/comet_lesson.h"

namespace comets {

const console::Program& program() {
  // The lessons are drawn on a graphics screen from the title on: the window only.
  static const console::Program descriptor{"comets", "Comets: an animated lesson on comets, with two quizzes", run,
                                           counts_per_ms, console::GraphicsUse::throughout};
  return descriptor;
}

}  // namespace comets
