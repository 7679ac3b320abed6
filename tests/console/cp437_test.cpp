#include "console/cp437.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// Every byte has one character and comes back from it; the signs the programs print
// (the pointer and corner of an Enter sign, the shaded blocks, box lines) read as the
// code page shows them.
TEST(Cp437, EveryByteRoundTripsAndTheSignsReadAsShown) {
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(byte))), byte) << byte;
  }
  EXPECT_EQ(cp437_to_utf8(std::string{'\x11', '\xD9'}), "◄┘");
  EXPECT_EQ(cp437_to_utf8(std::string{'\x10', '\xB2', '\xDB'}), "►▓█");
  // The wider triangles that some tables use for 16 and 17 are taken as them too.
  EXPECT_EQ(unicode_to_cp437(U'▶'), 16);
  EXPECT_EQ(unicode_to_cp437(U'◀'), 17);
}

}  // namespace
}  // namespace console
