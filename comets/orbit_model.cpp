/*
 * Steps the comet round its ellipse and derives tails and notes from the result. The distance r is
 * carried from one pass to the next, so the points can only be computed in order. tail_of works on
 * the rounded points, taking the length from the distance and the direction from tail_direction.
 */
#include "comets/orbit_model.h"

#include <cmath>
#include <cstdlib>

#include "comets/nearest.h"

namespace comets {

OrbitTable compute_orbit() {
  OrbitTable table{};
  float angle = 0;
  float r = orbit_p / (1 - orbit_e);
  table[0] = {nearest(static_cast<float>(sun_x) + r), sun_y};
  for (int i = 1; i < orbit_point_count; ++i) {
    // Here r is still the previous point's distance: at 200 the angle grows by 285 / 40000, about
    // 0.007 radians, at 22.2 by about 0.58.
    angle = angle + orbit_k / (r * r);
    const float c = std::cos(angle);
    r = orbit_p / (1 - orbit_e * c);
    table[static_cast<std::size_t>(i)] = {nearest(static_cast<float>(sun_x) + r * c),
                                          nearest(static_cast<float>(sun_y) - std::sin(angle) * r / orbit_flattening)};
  }
  return table;
}

float tail_direction(OrbitPoint point) {
  const float rise = static_cast<float>(sun_y - point.y);
  const float run = static_cast<float>(point.x - (sun_x + 1));
  float t = 0;
  if (run != 0) {
    t = std::atan(rise / run);
  } else if (rise != 0) {
    // Straight above or below: the slope is infinite, and its arctangent a right angle.
    t = rise > 0 ? 1.5707964f : -1.5707964f;
  }
  // The arctangent only covers the right half, so points on the left get half a turn more: (47,
  // 69) gives 0 + 3.14, straight left.
  if (point.x <= sun_x) t = t + 3.14f;
  return t;
}

std::optional<Tail> tail_of(OrbitPoint point) {
  if (point.x > tail_limit_x) return std::nullopt;
  const float dx = static_cast<float>(point.x - sun_x);
  const float dy = static_cast<float>(point.y - sun_y);
  const float d2 = dx * dx + dy * dy;
  // At 22 pixels d2 is 484, so the length is 14 - 1.6, rounded to 12.
  const int length = nearest(14 - (10 * d2 - 1000) / 2400);
  const float t = tail_direction(point);
  const float fl = static_cast<float>(length);
  return Tail{length, static_cast<float>(point.x) + fl * std::cos(t),
              static_cast<float>(point.y) - 0.9f * fl * std::sin(t)};
}

int orbit_note(int index) { return 82 - std::abs(index - 80); }

}  // namespace comets
