// The septet menu on random keys, with its chains (support/program_fuzz.h): every program
// started from it, run on the same keys, and back to the menu with that program chosen,
// over and over; a session that ends on a run-time error or an unknown chain is a fault.
#include <cstddef>
#include <cstdint>

#include "launcher/collection.h"
#include "launcher/menu.h"
#include "support/answers.h"
#include "support/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const septet::fuzz::ProgramFuzz target{.first = &launcher::menu_program(),
                                                .menu = &launcher::menu_program(),
                                                .programs = launcher::collection(),
                                                .answers = septet::fuzz::answers::menu()};
  septet::fuzz::fuzz_program(target, data, size);
  return 0;
}
