#include "console/random.h"

#include <cmath>
#include <cstring>

namespace console {

void Random::seed(double value) {
  // Mix all bits of the value, so nearby seeds (successive clock readings) start far apart.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  bits ^= bits >> 33;
  bits *= 0xff51afd7ed558ccdULL;
  bits ^= bits >> 33;
  seed_raw(static_cast<std::uint32_t>(bits));
}

float Random::next() {
  state_ = (state_ * 214013u + 2531011u) & mask;
  return static_cast<float>(state_) / 16777216.0f;
}

}  // namespace console
