// The program's descriptor: its name, its description in the menu, its entry point
// and the speed of its counting-loop pauses.
#pragma once

#include "console/program.h"

namespace comets {

const console::Program& program();

}  // namespace comets
