#include "console/host/host.h"
#include "keypad/keypad_screens.h"

int main(int argc, char** argv) {
  return console::host::run_program(argc, argv, {"keypad", "Telephone letters", keypad::run});
}
