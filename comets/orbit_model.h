// The comet's orbit as the orbit lesson draws it: 161 points of an ellipse round the sun
// at (69, 69), equal times apart (two weeks each), flattened vertically by 1.4 for the
// screen, and the tail each point near the sun gets. Plain logic in single precision.
//
// The orbit is p / (1 - e cos angle) with p = 40 pixels and e = 0.8, so the aphelion lies
// 200 pixels to the right of the sun. Equal areas in equal times: the angle grows by
// k / r^2 a step, with k = 285. So the points crowd together far from the sun and spread
// out near it; the perihelion is at the left of the sun, near point 84.
#pragma once

#include <array>
#include <optional>

namespace comets {

struct OrbitPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const OrbitPoint&, const OrbitPoint&) = default;
};

inline constexpr int orbit_point_count = 161;
inline constexpr int sun_x = 69;
inline constexpr int sun_y = 69;
inline constexpr float orbit_p = 40;
inline constexpr float orbit_e = 0.8f;
inline constexpr float orbit_k = 285;
inline constexpr float orbit_flattening = 1.4f;
// Points further right than this get no tail.
inline constexpr int tail_limit_x = 111;

using OrbitTable = std::array<OrbitPoint, orbit_point_count>;

// The table: point 0 the aphelion at (269, 69), then up and to the left round the sun and
// back below; the last point lies just above point 0.
OrbitTable compute_orbit();

// A tail: from the point to the end, whose coordinates still have their fractions.
struct Tail {
  int length = 0;  // in pixels; 0 is a single pixel, below 0 it points toward the sun
  float end_x = 0;
  float end_y = 0;
};

// The tail of a point, pointing away from the sun and longest at perihelion; none for a
// point right of x = 111. Its length is 14 at 10 pixels from the sun, 0 at about 59.
std::optional<Tail> tail_of(OrbitPoint point);
// The direction away from the sun, radians, with y upward: defined for every point, also
// straight above or below x = 70, where the slope's division would have no divisor.
float tail_direction(OrbitPoint point);

// The note of a point while the orbit is drawn and while it circles: 82 - |i - 80|, the
// highest at point 80.
int orbit_note(int index);

}  // namespace comets
