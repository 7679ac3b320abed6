// airview on random keys (support/program_fuzz.h): every display board, the view's angles,
// distance, scale and stereo factor in and far out of range, each kind of picture.
#include <cstddef>
#include <cstdint>

#include "airview/program.h"
#include "support/answers.h"
#include "support/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const septet::fuzz::ProgramFuzz target{.first = &airview::program(),
                                                .answers = septet::fuzz::answers::airview()};
  septet::fuzz::fuzz_program(target, data, size);
  return 0;
}
