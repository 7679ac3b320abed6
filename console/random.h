// The random generator: uniform in [0, 1), the same sequence for the same seed.
#pragma once

#include <cstdint>

namespace console {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0) { seed_raw(seed); }
  // Reseeds from any number, as a program's randomize does (a clock reading, say).
  void seed(double value);
  float next();

 private:
  void seed_raw(std::uint32_t seed) { state_ = seed & mask; }
  // A 24-bit linear congruential generator: a single-precision number holds 24 bits
  // exactly, so every draw is an exact float below 1.
  static constexpr std::uint32_t mask = 0xFFFFFF;
  std::uint32_t state_ = 0;
};

}  // namespace console
