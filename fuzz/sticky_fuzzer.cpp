// sticky on random keys (support/program_fuzz.h): every section of the lesson and its page
// prompts, Escape back to the menu, keys typed during the animations.
#include <cstddef>
#include <cstdint>

#include "sticky/program.h"
#include "support/answers.h"
#include "support/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const septet::fuzz::ProgramFuzz target{.first = &sticky::program(),
                                                .answers = septet::fuzz::answers::sticky()};
  septet::fuzz::fuzz_program(target, data, size);
  return 0;
}
