#include "airview/console_drawing.h"

#include <algorithm>
#include <cmath>

namespace airview {
namespace {

constexpr double line_box = 16777216.0;  // 2^24

// Cuts the segment to the box +-line_box (Liang-Barsky); false when nothing is left.
bool clip_to_line_box(double& x0, double& y0, double& x1, double& y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 + line_box, line_box - x0, y0 + line_box, line_box - y0};
  for (int side = 0; side < 4; ++side) {
    if (p[side] == 0.0) {
      if (q[side] < 0.0) return false;
      continue;
    }
    const double t = q[side] / p[side];
    if (p[side] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double start_x = x0;
  const double start_y = y0;
  x0 = start_x + t0 * dx;
  y0 = start_y + t0 * dy;
  x1 = start_x + t1 * dx;
  y1 = start_y + t1 * dy;
  return true;
}

}  // namespace

void ConsoleLines::line(float x0, float y0, float x1, float y1) {
  const console::graphics::LineOptions options{.colour = 1};
  auto far = [](float value) { return std::fabs(value) > line_box; };
  if (!far(x0) && !far(y0) && !far(x1) && !far(y1)) {
    console_.line(x0, y0, x1, y1, options);
    return;
  }
  double from_x = x0, from_y = y0, to_x = x1, to_y = y1;
  if (!clip_to_line_box(from_x, from_y, to_x, to_y)) return;
  console_.line(static_cast<float>(from_x), static_cast<float>(from_y), static_cast<float>(to_x),
                static_cast<float>(to_y), options);
}

}  // namespace airview
