// metcalc on random keys (support/program_fuzz.h): every conversion with numbers in and far
// out of range, and the menus' refused keys.
#include <cstddef>
#include <cstdint>

#include "metcalc/program.h"
#include "support/answers.h"
#include "support/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const septet::fuzz::ProgramFuzz target{.first = &metcalc::program(),
                                                .answers = septet::fuzz::answers::metcalc()};
  septet::fuzz::fuzz_program(target, data, size);
  return 0;
}
