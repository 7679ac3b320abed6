// comets on random keys (support/program_fuzz.h): the lessons, both quizzes right and wrong,
// the orbit's narration and closing animation, Escape from anywhere.
#include <cstddef>
#include <cstdint>

#include "comets/program.h"
#include "support/answers.h"
#include "support/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const septet::fuzz::ProgramFuzz target{.first = &comets::program(),
                                                .answers = septet::fuzz::answers::comets()};
  septet::fuzz::fuzz_program(target, data, size);
  return 0;
}
