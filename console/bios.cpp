#include "console/bios.h"

namespace console {

// A machine with two floppy drives, a maths coprocessor slot empty and an 80-column
// colour display: the display bits are what programs look at.
Bios::Bios() { bytes_[bios::equipment_address] = 0x41 | bios::display_colour_80; }

std::uint8_t Bios::peek(std::uint32_t address) const {
  auto found = bytes_.find(address);
  return found == bytes_.end() ? std::uint8_t{0} : found->second;
}

void Bios::set_monochrome(bool monochrome) {
  std::uint8_t& equipment = bytes_[bios::equipment_address];
  equipment = static_cast<std::uint8_t>((equipment & ~bios::display_bits) |
                                        (monochrome ? bios::display_monochrome : bios::display_colour_80));
}

}  // namespace console
