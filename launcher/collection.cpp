#include "launcher/collection.h"

#include <vector>

#include "keypad/keypad_screens.h"
#include "metcalc/metcalc_screens.h"

namespace launcher {

std::span<const console::Program> collection() {
  // One line per program: its name, its line in the menu, its entry point.
  static const std::vector<console::Program> programs = {
      {"keypad", "Telephone letters", keypad::run},
      {"metcalc", "Weather conversions", metcalc::run},
  };
  return programs;
}

}  // namespace launcher
