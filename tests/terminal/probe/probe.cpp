// A test program for the terminal back-end, run by the tmux tests as a user runs a
// program: `terminal_probe NAME --terminal`. Each of its programs shows one thing the
// terminal must do (every key's code, blinking text, the bell) or ends one way the
// terminal must survive (a run-time error, a crash).
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/host/host.h"

namespace {

using console::Console;

// Shows the last key's character and scan code and how many keys came; q leaves.
void keys(Console& console) {
  console.width(80);
  console.clear();
  console.locate(1, 1, false);
  console.print("KEYS: each key's character and scan code; q leaves");
  for (int count = 1;; ++count) {
    const console::Key key = console.read_key();
    if (key.character == 'q') return;
    console.locate(3, 1);
    console.print("LAST KEY " + std::to_string(key.character) + "," + std::to_string(key.scan_code) + " COUNT " +
                  std::to_string(count) + "        ");
  }
}

// Blinking yellow on blue above steady text; any key leaves.
void blink(Console& console) {
  console.width(80);
  console.clear();
  console.locate(5, 10, false);
  console.colour(14 + 16, 1);
  console.print("BLINKING TEXT");
  console.colour(7, 0);
  console.locate(7, 10);
  console.print("STEADY TEXT");
  console.read_key();
}

// The bell after a key, then a key to leave.
void bell(Console& console) {
  console.print("A KEY RINGS THE BELL");
  console.read_key();
  console.print("\a");
  console.locate(3, 1);
  console.print("RUNG");
  console.read_key();
}

// Four quarter notes at 120 after a key (two seconds), then a key to leave; blinking
// text meanwhile.
void music(Console& console) {
  console.colour(14 + 16, 1);
  console.print("A KEY PLAYS FOUR QUARTER NOTES");
  console.colour(7, 0);
  console.read_key();
  console.play("MFT120L4O3CDEF");
  console.locate(3, 1);
  console.print("PLAYED");
  console.read_key();
}

// A run-time error after a key.
void error(Console& console) {
  console.print("A KEY MAKES AN ERROR");
  console.read_key();
  console.screen(7);  // no such mode: Illegal function call
}

// A crash after a key: a write to an address that is not mapped (not null, which the
// undefined-behaviour sanitizer would report before any fault): SIGSEGV.
void crash(Console& console) {
  console.print("A KEY CRASHES");
  console.read_key();
  static volatile std::uintptr_t address = 16;
  *reinterpret_cast<volatile int*>(address) = 1;
}

// A report of the undefined-behaviour sanitizer after a key, in sanitizer builds (a
// store through a null pointer; the report ends the process without a signal). Without
// the sanitizer, it crashes the same way.
void undefined(Console& console) {
  console.print("A KEY IS UNDEFINED");
  console.read_key();
  static volatile std::uintptr_t address = 0;
  *reinterpret_cast<volatile int*>(address) = 1;
}

}  // namespace

// `terminal_probe NAME OPTIONS...`: the program NAME run on its own, as `keypad` runs.
int main(int argc, char** argv) {
  static const console::Program programs[] = {
      {"keys", "every key's code", keys},
      {"blink", "blinking text", blink},
      {"bell", "the bell", bell},
      {"music", "four notes", music},
      {"error", "a run-time error", error},
      {"crash", "a crash", crash},
      {"undefined", "undefined behaviour", undefined},
  };
  if (argc >= 2) {
    for (const console::Program& program : programs) {
      if (program.name == argv[1]) return console::host::run_program(argc - 1, argv + 1, program);
    }
  }
  std::fprintf(stderr, "terminal_probe: the first argument names one of its programs\n");
  return 2;
}
