// The emulated BIOS data area: the bytes programs read and write by absolute address.
// Only the equipment byte and the keyboard flag byte mean anything; other addresses
// read back what was written (0 at first).
#pragma once

#include <cstdint>
#include <map>

namespace console {

namespace bios {
inline constexpr std::uint32_t equipment_address = 0x410;
inline constexpr std::uint32_t keyboard_flags_address = 0x417;
inline constexpr std::uint8_t display_bits = 0x30;
inline constexpr std::uint8_t display_colour_40 = 0x10;
inline constexpr std::uint8_t display_colour_80 = 0x20;
inline constexpr std::uint8_t display_monochrome = 0x30;
inline constexpr std::uint8_t caps_lock_bit = 0x40;
}  // namespace bios

class Bios {
 public:
  Bios();
  std::uint8_t peek(std::uint32_t address) const;
  void poke(std::uint32_t address, std::uint8_t value) { bytes_[address] = value; }
  void set_monochrome(bool monochrome);
  bool caps_lock() const { return (peek(bios::keyboard_flags_address) & bios::caps_lock_bit) != 0; }

 private:
  std::map<std::uint32_t, std::uint8_t> bytes_;
};

}  // namespace console
