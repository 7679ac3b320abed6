#include "keypad/program.h"

#include "keypad/keypad_screens.h"

namespace keypad {

const console::Program& program() {
  // The pause after each letter counts 80 and then 30: 110 counts make 20 ms.
  static const console::Program descriptor{"keypad", "Telephone letters: a number to its dial-key letters and back",
                                           run, 5.5};
  return descriptor;
}

}  // namespace keypad
