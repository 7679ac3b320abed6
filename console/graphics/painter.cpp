#include "console/graphics/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/runtime_error.h"

namespace console::graphics {
namespace {

// Every coordinate the painter keeps lies within +-2^40; lines are cut down to +-2^24
// before they are stepped, so the products of the stepping stay far inside 64 bits.
constexpr double coordinate_limit = 1099511627776.0;  // 2^40
constexpr long long raster_limit = 1LL << 24;
// Circles larger than this (in pixels) are refused rather than stepped point by point;
// their outline points and arc ends then stay far inside 64 bits.
constexpr double largest_circle_radius = 131072.0;  // 2^17
constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;

[[noreturn]] void illegal_function_call(const std::string& what) {
  throw RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: " + what);
}

long long clamp_coordinate(double value) {
  if (std::isnan(value)) {
    throw RuntimeError(ErrorCode::overflow, "Overflow: a graphics coordinate is not a number");
  }
  return static_cast<long long>(std::round(std::clamp(value, -coordinate_limit, coordinate_limit)));
}

PixelPoint clamp_point(long long x, long long y) {
  const auto limit = static_cast<long long>(coordinate_limit);
  return {std::clamp(x, -limit, limit), std::clamp(y, -limit, limit)};
}

long long floor_divide(long long numerator, long long denominator) {  // denominator > 0
  long long quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

bool style_bit(std::uint16_t style, long long index) { return ((style >> (15 - (index & 15))) & 1) != 0; }

std::string point_text(long long x, long long y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Cuts the segment to the box +-limit, in place; false when nothing is left. An end
// outside is moved onto the side it crosses: that coordinate is set to the side exactly
// and only the other is computed, from the end that stays (near the screen when one end
// is, so little precision is lost), and a horizontal or vertical line stays on its row
// or column however far off its ends lie.
bool clip_segment(double& x0, double& y0, double& x1, double& y1, double limit) {
  enum : unsigned { left = 1, right = 2, above = 4, below = 8 };
  const auto outcode = [limit](double x, double y) {
    return (x < -limit ? left : 0u) | (x > limit ? right : 0u) | (y < -limit ? above : 0u) | (y > limit ? below : 0u);
  };
  unsigned code0 = outcode(x0, y0);
  unsigned code1 = outcode(x1, y1);
  // Each pass puts one end on one side for good: four passes an end at most.
  for (int pass = 0; pass < 8; ++pass) {
    if ((code0 | code1) == 0) return true;
    if ((code0 & code1) != 0) return false;
    const bool first = code0 != 0;
    double& x = first ? x0 : x1;
    double& y = first ? y0 : y1;
    const double other_x = first ? x1 : x0;
    const double other_y = first ? y1 : y0;
    const unsigned code = first ? code0 : code1;
    if (code & (left | right)) {
      const double side = (code & left) ? -limit : limit;
      y = other_y + (y - other_y) * ((side - other_x) / (x - other_x));
      x = side;
    } else {
      const double side = (code & above) ? -limit : limit;
      x = other_x + (x - other_x) * ((side - other_y) / (y - other_y));
      y = side;
    }
    (first ? code0 : code1) = outcode(x, y);
  }
  return (code0 | code1) == 0;
}

// The same for device pixels, to the box +-raster_limit.
bool clip_to_raster_box(PixelPoint& from, PixelPoint& to) {
  double x0 = static_cast<double>(from.x);
  double y0 = static_cast<double>(from.y);
  double x1 = static_cast<double>(to.x);
  double y1 = static_cast<double>(to.y);
  if (!clip_segment(x0, y0, x1, y1, static_cast<double>(raster_limit))) return false;
  from = {std::llround(x0), std::llround(y0)};
  to = {std::llround(x1), std::llround(y1)};
  return true;
}

// The stepping of one line, with everything in locals so that the pixel stores cannot
// be taken to overwrite the loop's own state.
struct LineSteps {
  std::uint8_t* pixels;
  long long stride;
  long long minor_low, minor_high;  // the viewport along the minor axis
  long long first, last;            // the steps to visit
  long long major_start, direction, minor_start;
  long long quotient, remainder, increment, denominator;
  std::uint16_t style;
  long long style_start;
  std::uint8_t value;
};

template <bool x_major>
void step_line(const LineSteps steps) {
  std::uint8_t* const pixels = steps.pixels;
  const long long stride = steps.stride;
  const std::uint8_t value = steps.value;
  const bool solid = steps.style == 0xFFFF;
  long long quotient = steps.quotient;
  long long remainder = steps.remainder;
  for (long long i = steps.first; i <= steps.last; ++i) {
    const long long minor = steps.minor_start + quotient;
    if ((solid || style_bit(steps.style, steps.style_start + i)) && minor >= steps.minor_low &&
        minor <= steps.minor_high) {
      const long long major = steps.major_start + steps.direction * i;
      if constexpr (x_major) {
        pixels[minor * stride + major] = value;
      } else {
        pixels[major * stride + minor] = value;
      }
    }
    remainder += steps.increment;
    if (remainder >= steps.denominator) {
      remainder -= steps.denominator;
      ++quotient;
    } else if (remainder < 0) {
      remainder += steps.denominator;
      --quotient;
    }
  }
}

// One quadrant of the outline of an ellipse with real radii a (x) and b (y) round the
// origin, by the midpoint method: calls visit(dx, dy) with dx, dy >= 0, dy upward, in
// order from the top (0, round(b)) to the right end (round(a), 0), each step to an
// 8-neighbour, so the four mirrored quadrants make a closed outline.
template <typename Visit>
void visit_quadrant(double a, double b, Visit visit) {
  const long long top = std::llround(b);
  const long long right = std::llround(a);
  auto outside = [a, b](double x, double y) { return b * b * x * x + a * a * y * y - a * a * b * b; };
  long long x = 0;
  long long y = top;
  // Region where the outline is flatter than 45 degrees: one step right each time.
  while (y > 0 && b * b * static_cast<double>(x) < a * a * static_cast<double>(y)) {
    visit(x, y);
    if (outside(static_cast<double>(x) + 1.0, static_cast<double>(y) - 0.5) > 0.0) --y;
    ++x;
  }
  // Steeper than 45 degrees: one step down each time.
  while (y >= 0) {
    visit(x, y);
    if (y > 0 && outside(static_cast<double>(x) + 0.5, static_cast<double>(y) - 1.0) < 0.0) ++x;
    --y;
  }
  // A very flat ellipse reaches the bottom row before its end; the rest of that row is
  // outline too.
  for (++x; x <= right; ++x) visit(x, 0);
}

// Whether the angle (0 to 2 pi) lies on the arc from start to end, anticlockwise.
bool on_arc(double angle, double start, double end) {
  if (start <= end) return angle >= start && angle <= end;
  return angle >= start || angle <= end;
}

}  // namespace

Painter::Painter(Bitmap& bitmap, ScreenMode mode) : bitmap_(&bitmap), mode_(mode), viewport_(screen_rectangle()) {
  if (!is_graphics_mode(mode)) {
    throw std::invalid_argument("a painter needs a graphics mode");
  }
  const ModeGeometry geometry = mode_geometry(mode);
  bits_per_pixel_ = geometry.bits_per_pixel;
  top_colour_ = geometry.top_colour;
  default_aspect_ = default_circle_aspect(mode);
  last_point_ = {bitmap.width() / 2, bitmap.height() / 2};
}

PixelRectangle Painter::screen_rectangle() const { return {0, 0, bitmap_->width() - 1, bitmap_->height() - 1}; }

void Painter::report_replaced(long long left, long long top, long long right, long long bottom) const {
  if (replaced_listener_ && left <= right && top <= bottom) {
    replaced_listener_(PixelRectangle{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                      static_cast<int>(bottom)});
  }
}

std::uint8_t Painter::pixel_value(int colour) const {
  if (colour < 0 || colour > 255) {
    illegal_function_call("colour " + std::to_string(colour) + " is out of range");
  }
  return static_cast<std::uint8_t>(colour & ((1 << bits_per_pixel_) - 1));
}

// --- viewport and window ---

void Painter::set_viewport(PixelRectangle corners, std::optional<int> fill_colour, std::optional<int> border_colour,
                           bool relative_coordinates) {
  PixelRectangle area{std::min(corners.left, corners.right), std::min(corners.top, corners.bottom),
                      std::max(corners.left, corners.right), std::max(corners.top, corners.bottom)};
  if (!bitmap_->contains(area.left, area.top) || !bitmap_->contains(area.right, area.bottom)) {
    illegal_function_call("viewport " + point_text(area.left, area.top) + "-" + point_text(area.right, area.bottom) +
                          " is not on the screen");
  }
  const std::optional<std::uint8_t> fill =
      fill_colour ? std::optional<std::uint8_t>(pixel_value(*fill_colour)) : std::nullopt;
  const std::optional<std::uint8_t> border =
      border_colour ? std::optional<std::uint8_t>(pixel_value(*border_colour)) : std::nullopt;
  viewport_ = area;
  relative_coordinates_ = relative_coordinates;
  if (fill) {
    bitmap_->fill_rectangle(area.left, area.top, area.right, area.bottom, *fill);
    report_replaced(area.left, area.top, area.right, area.bottom);
  }
  if (border) {
    const long long left = area.left - 1;
    const long long top = area.top - 1;
    const long long right = area.right + 1;
    const long long bottom = area.bottom + 1;
    for (long long x = left; x <= right; ++x) {
      bitmap_->set_if_inside(x, top, *border);
      bitmap_->set_if_inside(x, bottom, *border);
    }
    for (long long y = top; y <= bottom; ++y) {
      bitmap_->set_if_inside(left, y, *border);
      bitmap_->set_if_inside(right, y, *border);
    }
  }
}

void Painter::reset_viewport() {
  viewport_ = screen_rectangle();
  relative_coordinates_ = false;
}

void Painter::clear_viewport(int colour) {
  bitmap_->fill_rectangle(viewport_.left, viewport_.top, viewport_.right, viewport_.bottom, pixel_value(colour));
  report_replaced(viewport_.left, viewport_.top, viewport_.right, viewport_.bottom);
}

void Painter::set_window(float x0, float y0, float x1, float y1) {
  for (const float corner : {x0, y0, x1, y1}) {
    if (!std::isfinite(corner)) {
      illegal_function_call("window corner " + std::to_string(corner) + " is not a finite number");
    }
  }
  if (x0 == x1 || y0 == y1) {
    illegal_function_call("a window needs two different corners in x and in y");
  }
  const Window window{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  // The size and the scale onto the largest viewport must be numbers too: corners 3E38 and
  // -3E38 overflow the width, corners a denormal apart overflow the scale.
  const float width = window.right - window.left;
  const float height = window.bottom - window.top;
  if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(static_cast<float>(bitmap_->width()) / width) ||
      !std::isfinite(static_cast<float>(bitmap_->height()) / height)) {
    illegal_function_call("a window of " + std::to_string(width) + " x " + std::to_string(height) +
                          " is too large or too small");
  }
  window_ = window;
}

void Painter::reset_window() { window_.reset(); }

void Painter::take_coordinates_from(const Painter& other) {
  viewport_ = other.viewport_;
  relative_coordinates_ = other.relative_coordinates_;
  window_ = other.window_;
  last_point_ = other.last_point_;
}

Painter::DevicePosition Painter::device_position(float x, float y) const {
  if (std::isnan(x) || std::isnan(y)) {
    throw RuntimeError(ErrorCode::overflow, "Overflow: a graphics coordinate is not a number");
  }
  if (window_) {
    const float scale_x = static_cast<float>(viewport_.right - viewport_.left) / (window_->right - window_->left);
    const float scale_y = static_cast<float>(viewport_.bottom - viewport_.top) / (window_->bottom - window_->top);
    // A viewport one pixel across maps every number onto that pixel, even an infinite
    // one (whose product with the zero scale would be no number at all).
    auto map = [](float value, float low, float scale, int device_low) {
      const auto device = static_cast<float>(device_low);
      return scale == 0.0f && !std::isnan(value) ? device : device + (value - low) * scale;
    };
    return {map(x, window_->left, scale_x, viewport_.left), map(y, window_->top, scale_y, viewport_.top)};
  }
  if (relative_coordinates_) return {double{x} + viewport_.left, double{y} + viewport_.top};
  return {x, y};
}

PixelPoint Painter::to_device(float x, float y) const {
  const DevicePosition position = device_position(x, y);
  return {clamp_coordinate(position.x), clamp_coordinate(position.y)};
}

PixelPoint Painter::physical_to_device(long long x, long long y) const {
  if (relative_coordinates_) {
    x += viewport_.left;
    y += viewport_.top;
  }
  return clamp_point(x, y);
}

void Painter::set_last_point(PixelPoint point) { last_point_ = clamp_point(point.x, point.y); }

// --- points ---

void Painter::plot(long long x, long long y, std::uint8_t value) {
  if (in_viewport(x, y)) bitmap_->set(static_cast<int>(x), static_cast<int>(y), value);
}

void Painter::point_set(float x, float y, std::optional<int> colour) {
  const std::uint8_t value = pixel_value(colour.value_or(top_colour_));
  last_point_ = to_device(x, y);
  plot(last_point_.x, last_point_.y, value);
}

void Painter::point_reset(float x, float y, std::optional<int> colour) { point_set(x, y, colour.value_or(0)); }

int Painter::point_read(float x, float y) const {
  const PixelPoint point = to_device(x, y);
  if (!in_viewport(point.x, point.y)) return -1;
  return bitmap_->at(static_cast<int>(point.x), static_cast<int>(point.y));
}

// --- lines ---

void Painter::raster_line(PixelPoint from, PixelPoint to, std::uint8_t value, std::uint16_t style,
                          long long& style_index) {
  const long long length = std::max(std::llabs(to.x - from.x), std::llabs(to.y - from.y));
  long long first_index = style_index;
  style_index += length + 1;
  const bool far_off = std::llabs(from.x) > raster_limit || std::llabs(from.y) > raster_limit ||
                       std::llabs(to.x) > raster_limit || std::llabs(to.y) > raster_limit;
  if (far_off) {
    const PixelPoint original = from;
    if (!clip_to_raster_box(from, to)) return;
    first_index += std::max(std::llabs(from.x - original.x), std::llabs(from.y - original.y));
  }

  const long long dx = to.x - from.x;
  const long long dy = to.y - from.y;
  const long long steps_x = std::llabs(dx);
  const long long steps_y = std::llabs(dy);
  if (steps_x == 0 && steps_y == 0) {
    if (style_bit(style, first_index)) plot(from.x, from.y, value);
    return;
  }
  // Step along the major axis; the minor coordinate of step i is the nearest pixel to the
  // exact line. Only the steps whose major coordinate lies in the viewport are visited.
  const bool x_major = steps_x > steps_y;
  const long long major = x_major ? steps_x : steps_y;
  const long long minor_delta = x_major ? dy : dx;
  const long long major_start = x_major ? from.x : from.y;
  const long long minor_start = x_major ? from.y : from.x;
  const long long direction = (x_major ? dx : dy) > 0 ? 1 : -1;
  const long long low = x_major ? viewport_.left : viewport_.top;
  const long long high = x_major ? viewport_.right : viewport_.bottom;
  long long first = 0;
  long long last = major;
  if (direction > 0) {
    first = std::max(first, low - major_start);
    last = std::min(last, high - major_start);
  } else {
    first = std::max(first, major_start - high);
    last = std::min(last, major_start - low);
  }
  if (first > last) return;
  // across(i) = minor_start + floor((2 i minor_delta + major) / (2 major)), kept as a
  // quotient and remainder and stepped without dividing; |minor_delta| <= major, so the
  // quotient moves by at most one a step.
  const long long denominator = 2 * major;
  const long long numerator = 2 * first * minor_delta + major;
  long long quotient = floor_divide(numerator, denominator);
  long long remainder = numerator - quotient * denominator;
  const long long increment = 2 * minor_delta;
  LineSteps steps;
  steps.pixels = bitmap_->row(0);
  steps.stride = bitmap_->width();
  steps.minor_low = x_major ? viewport_.top : viewport_.left;
  steps.minor_high = x_major ? viewport_.bottom : viewport_.right;
  steps.first = first;
  steps.last = last;
  steps.major_start = major_start;
  steps.direction = direction;
  steps.minor_start = minor_start;
  steps.quotient = quotient;
  steps.remainder = remainder;
  steps.increment = increment;
  steps.denominator = denominator;
  steps.style = style;
  steps.style_start = first_index;
  steps.value = value;
  if (x_major) {
    step_line<true>(steps);
  } else {
    step_line<false>(steps);
  }
}

void Painter::draw_line_pixels(PixelPoint from, PixelPoint to, int colour, std::uint16_t style) {
  long long style_index = 0;
  raster_line(clamp_point(from.x, from.y), clamp_point(to.x, to.y), pixel_value(colour), style, style_index);
}

void Painter::draw_shape(PixelPoint from, PixelPoint to, const LineOptions& options) {
  const std::uint8_t value = pixel_value(options.colour.value_or(top_colour_));
  long long style_index = 0;
  switch (options.shape) {
    case LineShape::line: raster_line(from, to, value, options.style, style_index); break;
    case LineShape::box:
      if (from.x == to.x || from.y == to.y) {
        raster_line(from, to, value, options.style, style_index);
      } else {
        // Round the outline once, each corner drawn once, so the style runs on evenly.
        const long long step_x = to.x > from.x ? 1 : -1;
        const long long step_y = to.y > from.y ? 1 : -1;
        raster_line(from, {to.x, from.y}, value, options.style, style_index);
        raster_line({to.x, from.y + step_y}, to, value, options.style, style_index);
        raster_line({to.x - step_x, to.y}, {from.x, to.y}, value, options.style, style_index);
        if (std::llabs(to.y - from.y) >= 2) {
          raster_line({from.x, to.y - step_y}, {from.x, from.y + step_y}, value, options.style, style_index);
        }
      }
      break;
    case LineShape::filled_box: {
      const long long left = std::max<long long>(std::min(from.x, to.x), viewport_.left);
      const long long right = std::min<long long>(std::max(from.x, to.x), viewport_.right);
      const long long top = std::max<long long>(std::min(from.y, to.y), viewport_.top);
      const long long bottom = std::min<long long>(std::max(from.y, to.y), viewport_.bottom);
      if (left <= right && top <= bottom) {
        bitmap_->fill_rectangle(left, top, right, bottom, value);
        report_replaced(left, top, right, bottom);
      }
      break;
    }
  }
  last_point_ = to;
}

void Painter::line(float x0, float y0, float x1, float y1, const LineOptions& options) {
  const PixelPoint end = to_device(x1, y1);
  if (options.shape == LineShape::line) {
    // An end beyond the coordinate limit would be held at it, turning the line; the line
    // is cut to the limit first, where it keeps its direction. The end still becomes
    // the last point.
    DevicePosition from = device_position(x0, y0);
    DevicePosition to = device_position(x1, y1);
    const auto beyond = [](double value) { return !(std::fabs(value) <= coordinate_limit); };
    if (beyond(from.x) || beyond(from.y) || beyond(to.x) || beyond(to.y)) {
      // Infinities are taken as the largest finite numbers, so the cut can be computed.
      for (double* value : {&from.x, &from.y, &to.x, &to.y}) *value = std::clamp(*value, -1e300, 1e300);
      if (clip_segment(from.x, from.y, to.x, to.y, coordinate_limit)) {
        draw_shape({std::llround(from.x), std::llround(from.y)}, {std::llround(to.x), std::llround(to.y)}, options);
      }
      last_point_ = end;
      return;
    }
  }
  draw_shape(to_device(x0, y0), end, options);
}

void Painter::line_to(float x1, float y1, const LineOptions& options) {
  draw_shape(last_point_, to_device(x1, y1), options);
}

// --- circles ---

void Painter::circle(float x, float y, float radius, const CircleOptions& options) {
  const std::uint8_t value = pixel_value(options.colour.value_or(top_colour_));
  if (!std::isfinite(radius) || radius < 0.0f) {
    illegal_function_call("circle radius " + std::to_string(radius) + " is not allowed");
  }
  const float aspect = options.aspect.value_or(default_aspect_);
  if (!std::isfinite(aspect) || aspect < 0.0f) {
    illegal_function_call("circle aspect " + std::to_string(aspect) + " is not allowed");
  }
  for (const std::optional<float>& angle : {options.start_radians, options.end_radians}) {
    if (angle && !(std::fabs(*angle) <= two_pi)) {
      illegal_function_call("circle angle " + std::to_string(*angle) + " is outside -2 pi to 2 pi");
    }
  }
  const PixelPoint centre = to_device(x, y);
  double device_radius = radius;
  if (window_) {
    device_radius *= std::fabs(static_cast<double>(viewport_.right - viewport_.left) /
                               static_cast<double>(window_->right - window_->left));
  }
  double radius_x = device_radius;
  double radius_y = device_radius;
  if (aspect < 1.0f) {
    radius_y = device_radius * static_cast<double>(aspect);
  } else if (aspect > 1.0f) {
    radius_x = device_radius / static_cast<double>(aspect);
  }
  // Written so that a radius that is no number fails too.
  if (!(radius_x <= largest_circle_radius && radius_y <= largest_circle_radius)) {
    illegal_function_call("circle radius " + std::to_string(radius) + " is too large");
  }
  last_point_ = centre;

  const bool whole = !options.start_radians && !options.end_radians;
  const double start = std::fabs(static_cast<double>(options.start_radians.value_or(0.0f)));
  const double end = std::fabs(static_cast<double>(options.end_radians.value_or(two_pi)));
  const double pi = std::numbers::pi;
  visit_quadrant(radius_x, radius_y, [&](long long dx, long long dy) {
    if (whole) {
      plot(centre.x + dx, centre.y - dy, value);
      plot(centre.x - dx, centre.y - dy, value);
      plot(centre.x - dx, centre.y + dy, value);
      plot(centre.x + dx, centre.y + dy, value);
      return;
    }
    // The angle of the outline point on the unsquashed circle.
    const double angle = std::atan2(static_cast<double>(dy) * radius_x, static_cast<double>(dx) * radius_y);
    if (on_arc(angle, start, end)) plot(centre.x + dx, centre.y - dy, value);
    if (on_arc(pi - angle, start, end)) plot(centre.x - dx, centre.y - dy, value);
    if (on_arc(pi + angle, start, end)) plot(centre.x - dx, centre.y + dy, value);
    if (on_arc(2.0 * pi - angle, start, end)) plot(centre.x + dx, centre.y + dy, value);
  });
  if (whole) return;

  // The exact ends of the arc, and the radius lines asked for by negative angles.
  auto arc_end = [&](double angle) {
    return PixelPoint{centre.x + std::llround(radius_x * std::cos(angle)),
                      centre.y - std::llround(radius_y * std::sin(angle))};
  };
  const PixelPoint start_point = arc_end(start);
  const PixelPoint end_point = arc_end(end);
  long long style_index = 0;
  raster_line(start_point, start_point, value, 0xFFFF, style_index);
  raster_line(end_point, end_point, value, 0xFFFF, style_index);
  if (options.start_radians && *options.start_radians < 0.0f) {
    raster_line(centre, start_point, value, 0xFFFF, style_index);
  }
  if (options.end_radians && *options.end_radians < 0.0f) {
    raster_line(centre, end_point, value, 0xFFFF, style_index);
  }
}

// --- paint ---

void Painter::paint(float x, float y, std::optional<int> fill_colour, std::optional<int> border_colour) {
  const int fill = fill_colour.value_or(top_colour_);
  const int border = border_colour.value_or(fill);
  pixel_value(fill);
  pixel_value(border);
  const PixelPoint seed = to_device(x, y);
  last_point_ = seed;
  paint_pixels(seed, fill, border);
}

void Painter::paint_pixels(PixelPoint seed, int fill_colour, int border_colour) {
  const std::uint8_t fill = pixel_value(fill_colour);
  const std::uint8_t border = pixel_value(border_colour);
  if (!in_viewport(seed.x, seed.y)) return;

  // Scanline fill: take a seed, widen it to the run of fillable pixels on its row, fill
  // the run, and leave one seed for every fillable run just above and just below it.
  // The runs already filled are kept, row by row in column order, so that a fill colour
  // other than the border colour never revisits them: the memory follows what is filled,
  // not the viewport. The seed stack lives on the heap.
  const int left = viewport_.left;
  const int top = viewport_.top;
  const int width = viewport_.right - viewport_.left + 1;
  const int height = viewport_.bottom - viewport_.top + 1;
  struct Run {
    int first;
    int last;
  };
  std::unordered_map<int, std::vector<Run>> filled;  // by row, only the rows filled
  auto pixels_of = [&](int row) { return bitmap_->row(row + top) + left; };
  // The first run of `runs` that ends at `column` or after it.
  auto run_from = [](const std::vector<Run>& runs, int column) {
    return std::lower_bound(runs.begin(), runs.end(), column, [](const Run& run, int at) { return run.last < at; });
  };
  static const std::vector<Run> no_runs;
  auto runs_of = [&](int row) -> const std::vector<Run>& {
    const auto found = filled.find(row);
    return found != filled.end() ? found->second : no_runs;
  };
  struct Seed {
    int column;
    int row;
  };
  std::vector<Seed> seeds;
  seeds.push_back({static_cast<int>(seed.x) - left, static_cast<int>(seed.y) - top});
  while (!seeds.empty()) {
    const Seed current = seeds.back();
    seeds.pop_back();
    std::uint8_t* pixels = pixels_of(current.row);
    const std::vector<Run>& runs = runs_of(current.row);
    const auto after = run_from(runs, current.column);
    if (pixels[current.column] == border || (after != runs.end() && after->first <= current.column)) continue;
    // Widened up to the border, the viewport or a run filled before.
    const int left_limit = after != runs.begin() ? std::prev(after)->last + 1 : 0;
    const int right_limit = after != runs.end() ? after->first - 1 : width - 1;
    int run_left = current.column;
    int run_right = current.column;
    while (run_left > left_limit && pixels[run_left - 1] != border) --run_left;
    while (run_right < right_limit && pixels[run_right + 1] != border) ++run_right;
    std::fill(pixels + run_left, pixels + run_right + 1, fill);
    std::vector<Run>& row_runs = filled[current.row];  // `runs` may be the shared empty list
    row_runs.insert(run_from(row_runs, run_left), Run{run_left, run_right});
    for (const int row : {current.row - 1, current.row + 1}) {
      if (row < 0 || row >= height) continue;
      const std::uint8_t* next_pixels = pixels_of(row);
      const std::vector<Run>& next_runs = runs_of(row);
      // The stretches between the runs filled before, each scanned for its open runs.
      auto next = run_from(next_runs, run_left);
      int column = run_left;
      while (column <= run_right) {
        if (next != next_runs.end() && next->first <= column) {
          column = next->last + 1;  // filled before: no seed there
          ++next;
          continue;
        }
        const int stretch_end = next != next_runs.end() ? std::min(run_right, next->first - 1) : run_right;
        bool in_run = false;
        for (; column <= stretch_end; ++column) {
          const bool open = next_pixels[column] != border;
          if (open && !in_run) seeds.push_back({column, row});
          in_run = open;
        }
      }
    }
  }
}

// --- blocks ---

BlockImage Painter::get_block(float x0, float y0, float x1, float y1) const {
  const PixelPoint a = to_device(x0, y0);
  const PixelPoint b = to_device(x1, y1);
  const long long left = std::min(a.x, b.x);
  const long long right = std::max(a.x, b.x);
  const long long top = std::min(a.y, b.y);
  const long long bottom = std::max(a.y, b.y);
  if (!bitmap_->contains(left, top) || !bitmap_->contains(right, bottom)) {
    illegal_function_call("block " + point_text(left, top) + "-" + point_text(right, bottom) + " is not on the screen");
  }
  BlockImage block(static_cast<int>(right - left + 1), static_cast<int>(bottom - top + 1), bits_per_pixel_);
  for (int row = 0; row < block.height(); ++row) block.set_row(row, bitmap_->row(static_cast<int>(top) + row) + left);
  return block;
}

void Painter::put_block(float x, float y, const BlockImage& block, PutAction action) {
  std::optional<BlockImage> converted;
  if (block.bits_per_pixel() != bits_per_pixel_) converted = block.reinterpreted(bits_per_pixel_);
  const BlockImage& image = converted ? *converted : block;
  const PixelPoint corner = to_device(x, y);
  const int width = image.width_pixels();
  const int height = image.height();
  if (width == 0 || height == 0) return;
  if (!bitmap_->contains(corner.x, corner.y) || !bitmap_->contains(corner.x + width - 1, corner.y + height - 1)) {
    illegal_function_call("a block of " + std::to_string(width) + " x " + std::to_string(height) + " pixels put at " +
                          point_text(corner.x, corner.y) + " does not fit on the screen");
  }
  const int mask = (1 << bits_per_pixel_) - 1;
  const int bits = bits_per_pixel_;
  // The columns of the block that fall inside the viewport.
  const int first_column = static_cast<int>(std::max<long long>(0, viewport_.left - corner.x));
  const int last_column = static_cast<int>(std::min<long long>(width - 1, viewport_.right - corner.x));
  const std::size_t row_bytes = static_cast<std::size_t>(image.bytes_per_row());
  auto combine_rows = [&](auto combine) {
    for (int row = 0; row < height; ++row) {
      const long long screen_y = corner.y + row;
      if (screen_y < viewport_.top || screen_y > viewport_.bottom) continue;
      std::uint8_t* pixels = bitmap_->row(static_cast<int>(screen_y)) + corner.x;
      const std::uint8_t* source =
          image.bytes().data() + BlockImage::header_bytes + static_cast<std::size_t>(row) * row_bytes;
      for (int column = first_column; column <= last_column; ++column) {
        const int bit = column * bits;
        const int value = (source[bit >> 3] >> (8 - bits - (bit & 7))) & mask;
        pixels[column] = static_cast<std::uint8_t>(combine(value, pixels[column] & mask) & mask);
      }
    }
  };
  switch (action) {
    case PutAction::pset: combine_rows([](int source, int) { return source; }); break;
    case PutAction::preset: combine_rows([mask](int source, int) { return source ^ mask; }); break;
    case PutAction::bitwise_and: combine_rows([](int source, int screen) { return source & screen; }); break;
    case PutAction::bitwise_or: combine_rows([](int source, int screen) { return source | screen; }); break;
    case PutAction::bitwise_xor: combine_rows([](int source, int screen) { return source ^ screen; }); break;
  }
  if (action == PutAction::pset || action == PutAction::preset) {
    report_replaced(corner.x + first_column, std::max<long long>(corner.y, viewport_.top), corner.x + last_column,
                    std::min<long long>(corner.y + height - 1, viewport_.bottom));
  }
}

}  // namespace console::graphics
