// The code page 437 fonts, converted at build time from the system's VGA console fonts:
// 8x14 cells for the text screen (its 640x350 look) and 8x8 cells for graphics modes.
// Row r of glyph c is a byte whose bit 7 is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace console {

extern const std::array<std::array<std::uint8_t, 14>, 256> font_8x14;
extern const std::array<std::array<std::uint8_t, 8>, 256> font_8x8;

}  // namespace console
