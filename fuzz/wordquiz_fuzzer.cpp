// wordquiz on random keys (support/program_fuzz.h): names long and short, with and without
// scoring, right and wrong answers, Escape at the questions, the retake passes and the end screen.
#include <cstddef>
#include <cstdint>

#include "support/answers.h"
#include "support/program_fuzz.h"
#include "wordquiz/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const septet::fuzz::ProgramFuzz target{.first = &wordquiz::program(),
                                                .answers = septet::fuzz::answers::wordquiz()};
  septet::fuzz::fuzz_program(target, data, size);
  return 0;
}
