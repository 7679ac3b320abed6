// stormtrack on random keys (support/program_fuzz.h): the menu, fixes in and out of range
// up to a full track, saving, reading and plotting, starting again. The working
// directory may start with a track file (a good one, a full one, broken ones), or with
// a directory where the track file or the file a save writes first belongs.
#include <cstddef>
#include <cstdint>

#include "stormtrack/program.h"
#include "support/answers.h"
#include "support/program_fuzz.h"

namespace {

using septet::fuzz::StartingFile;

constexpr StartingFile files[] = {
    {"trk.dat", " 2 \r\n 25 90 \r\n 26.5 91.25 \r\n 28 93 \r\n"},
    {"trk.dat",
     " 40 \r\n 10 60 \r\n 11 61 \r\n 12 62 \r\n 13 63 \r\n 14 64 \r\n 15 65 \r\n 16 66 \r\n 17 67 \r\n 18 68 \r\n"
     " 19 69 \r\n 20 70 \r\n 21 71 \r\n 22 72 \r\n 23 73 \r\n 24 74 \r\n 25 75 \r\n 26 76 \r\n 27 77 \r\n 28 78 \r\n"
     " 29 79 \r\n 30 80 \r\n 31 81 \r\n 32 82 \r\n 33 83 \r\n 34 84 \r\n 35 85 \r\n 10 86 \r\n 11 87 \r\n 12 88 \r\n"
     " 13 89 \r\n 14 90 \r\n 15 91 \r\n 16 92 \r\n 17 93 \r\n 18 94 \r\n 19 95 \r\n 20 96 \r\n 21 97 \r\n 22 98 \r\n"
     " 23 99 \r\n 24 100 \r\n"},
    {"trk.dat", " 5 \r\n 25 90 \r\n"},
    {"trk.dat", "abc\r\n"},
    {"trk.dat", "-3.4E+38 1E+39,-1E-45\n\x1a"},
    {"trk.dat", {}, true},
    {"trk.new", {}, true},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const septet::fuzz::ProgramFuzz target{
      .first = &stormtrack::program(), .answers = septet::fuzz::answers::stormtrack(), .files = files};
  septet::fuzz::fuzz_program(target, data, size);
  return 0;
}
