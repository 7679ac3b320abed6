// The lessons' rounding: a single-precision value to the nearest whole number, halves
// away from zero.
#pragma once

#include <cmath>

namespace comets {

inline int nearest(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace comets
