#include "comets/program.h"

#include "comets/comet_lesson.h"

namespace comets {

const console::Program& program() {
  static const console::Program descriptor{"comets", "Comets: an animated lesson on comets, with two quizzes", run,
                                           counts_per_ms};
  return descriptor;
}

}  // namespace comets
