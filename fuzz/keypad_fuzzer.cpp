// keypad on random keys (support/program_fuzz.h): numbers and letters of every length at its
// prompt, the yes-no questions, the pages of the combinations listing.
#include <cstddef>
#include <cstdint>

#include "keypad/program.h"
#include "support/answers.h"
#include "support/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const septet::fuzz::ProgramFuzz target{.first = &keypad::program(),
                                                .answers = septet::fuzz::answers::keypad()};
  septet::fuzz::fuzz_program(target, data, size);
  return 0;
}
