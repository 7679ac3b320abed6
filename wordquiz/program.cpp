#include "wordquiz/program.h"

#include "wordquiz/quiz_screens.h"

namespace wordquiz {

const console::Program& program() {
  // The long pause (5500 x 10 counts) lasts 1.5 s; the shorter loops are in proportion
  // (550 counts make 15 ms).
  static const console::Program descriptor{"wordquiz", "Word quiz: vocabulary with a score, bonuses and retakes", run,
                                           long_pause_counts / 1500.0};
  return descriptor;
}

}  // namespace wordquiz
