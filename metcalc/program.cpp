#include "metcalc/program.h"

#include "metcalc/metcalc_screens.h"

namespace metcalc {

const console::Program& program() {
  // The title stands for 5000 counts: 1.5 s.
  static const console::Program descriptor{"metcalc", "Weather conversions: temperature, heat index, wind, pressure",
                                           run, 5000.0 / 1500.0};
  return descriptor;
}

}  // namespace metcalc
