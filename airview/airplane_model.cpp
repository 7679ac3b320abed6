#include "airview/airplane_model.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "console/number_text.h"

namespace airview {
namespace {

struct ModelVertex {
  float x, y, z;
};

// Model space: x forward (the propeller hub at x = 55), y along the span (wing tips at
// +-80), z up; the origin inside the fuselage.
constexpr std::array<ModelVertex, model_vertices> model_table = {{
    {20, 15, -15},     // 1 fuselage side, +y, front lower
    {50, 10, -10},     // 2 nose, +y, lower
    {50, 10, 10},      // 3 nose, +y, upper
    {20, 15, 15},      // 4 fuselage side, +y, front upper
    {-20, 15, 15},     // 5 fuselage side, +y, rear upper
    {-80, 0, 15},      // 6 tail end, upper
    {-80, 0, -5},      // 7 tail end, lower
    {-20, 15, -15},    // 8 fuselage side, +y, rear lower
    {20, -15, -15},    // 9 fuselage side, -y, front lower
    {50, -10, -10},    // 10 nose, -y, lower
    {50, -10, 10},     // 11 nose, -y, upper
    {20, -15, 15},     // 12 fuselage side, -y, front upper
    {-20, -15, 15},    // 13 fuselage side, -y, rear upper
    {-20, -15, -15},   // 14 fuselage side, -y, rear lower
    {15, 80, -5},      // 15 wing tip +y, front
    {-10, 80, -5},     // 16 wing tip +y, rear
    {15, -80, -5},     // 17 wing tip -y, front
    {-10, -80, -5},    // 18 wing tip -y, rear
    {10, 10, 25},      // 19 canopy, +y, front
    {-20, 10, 25},     // 20 canopy, +y, rear
    {-60, 0, 15},      // 21 fin, front foot
    {-75, 0, 35},      // 22 fin top, front
    {-85, 0, 35},      // 23 fin top, rear
    {-90, 0, 0},       // 24 rudder, lower rear
    {10, -10, 25},     // 25 canopy, -y, front
    {-20, -10, 25},    // 26 canopy, -y, rear
    {-55, 6.25f, 5},   // 27 tailplane root, +y
    {-60, 35, 5},      // 28 tailplane tip +y, front
    {-75, 35, 5},      // 29 tailplane tip +y, rear
    {-80, 0, 5},       // 30 tailplane, rear centre
    {-55, -6.25f, 5},  // 31 tailplane root, -y
    {-60, -35, 5},     // 32 tailplane tip -y, front
    {-75, -35, 5},     // 33 tailplane tip -y, rear
    {55, 0, 0},        // 34 propeller hub
    {55, 0, 25},       // 35 propeller disc, top
}};

// The eight polylines of the frame.
constexpr int polyline_1[] = {6, 5, 4, 3, 2, 1, 8, 7, 14, 9, 10, 11, 12, 13, 6, 7, 24, 23, 22, 21, 6};
constexpr int polyline_2[] = {21, 20, 19, 25, 26, 21};
constexpr int polyline_3[] = {30, 27, 28, 29, 30, 31, 32, 33, 30};
constexpr int polyline_4[] = {1, 15, 16, 8, 14, 18, 17, 9, 1, 4, 12, 9};
constexpr int polyline_5[] = {14, 13, 26, 20, 5, 8};
constexpr int polyline_6[] = {4, 19};
constexpr int polyline_7[] = {25, 12};
constexpr int polyline_8[] = {2, 34, 11, 3, 34, 10, 2};

constexpr int frame_segment_count = 57;

constexpr std::array<std::pair<int, int>, frame_segment_count> make_frame_segments() {
  std::array<std::pair<int, int>, frame_segment_count> segments{};
  std::size_t next = 0;
  auto add = [&](const auto& polyline) {
    for (std::size_t i = 1; i < std::size(polyline); ++i) segments[next++] = {polyline[i - 1], polyline[i]};
  };
  add(polyline_1);
  add(polyline_2);
  add(polyline_3);
  add(polyline_4);
  add(polyline_5);
  add(polyline_6);
  add(polyline_7);
  add(polyline_8);
  return segments;
}

constexpr std::array<std::pair<int, int>, frame_segment_count> segments_in_order = make_frame_segments();

// The propeller disc: 19 points round the hub, the angle going up by this much each.
constexpr float propeller_radius = 25.0f;
constexpr float propeller_step = 0.34966f;

// The scales of the logical space and its centre.
constexpr float horizontal_scale = 2.7f;
constexpr float vertical_scale = 1.75f;
constexpr float centre_x = 320.0f;
constexpr float centre_y = 175.0f;
constexpr float stereo_distance_unit = 1000.0f;

// The mixed drawing never touches the frame's lines nor the column inside the left one.
constexpr int mix_left_limit = 1;
constexpr int mix_right_limit = 639;
constexpr int mix_top_limit = 0;
constexpr int mix_bottom_limit = 335;

// A logical coordinate rounded to a signed 16-bit whole number; empty when it does not fit.
std::optional<std::int16_t> whole_16(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  const long rounded = console::whole_number(value);
  if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(rounded);
}

}  // namespace

std::span<const std::pair<int, int>> frame_segments() { return segments_in_order; }

AirplaneModel::AirplaneModel() { read_model(); }

void AirplaneModel::read_model() {
  for (int vertex = 1; vertex <= model_vertices; ++vertex) {
    const ModelVertex& entry = model_table[static_cast<std::size_t>(vertex - 1)];
    vertex_x_[index(vertex)] = entry.x;
    vertex_y_[index(vertex)] = entry.y;
    vertex_z_[index(vertex)] = entry.z;
  }
}

void AirplaneModel::project_vertex(int vertex) {
  const std::size_t i = index(vertex);
  const float x = vertex_x_[i];
  const float y = vertex_y_[i];
  const float z = vertex_z_[i];
  const float cos_psi = std::cos(projection_.yaw);
  const float sin_psi = std::sin(projection_.yaw);
  const float cos_theta = std::cos(projection_.pitch);
  const float sin_theta = std::sin(projection_.pitch);
  const float cos_phi = std::cos(projection_.roll);
  const float sin_phi = std::sin(projection_.roll);

  // The yaw-pitch-roll direction cosines: x' across the screen, y' away from the viewer,
  // z' up.
  const float rotated_x = cos_theta * cos_psi * x + cos_theta * sin_psi * y - sin_theta * z;
  const float rotated_y = (sin_phi * sin_theta * cos_psi - cos_phi * sin_psi) * x +
                          (sin_phi * sin_theta * sin_psi + cos_phi * cos_psi) * y + sin_phi * cos_theta * z;
  const float rotated_z = (cos_phi * sin_theta * cos_psi + sin_phi * sin_psi) * x +
                          (cos_phi * sin_theta * sin_psi - sin_phi * cos_psi) * y + cos_phi * cos_theta * z;

  const float distance = projection_.distance;
  const float depth = distance + rotated_y;  // from the eye along the line of sight
  const float perspective_factor = distance / depth;
  // The shift of one eye's image; a single image has none, whatever the distance (even
  // one that leaves the factor undefined).
  float stereo_shift = 0.0f;
  if (projection_.eye_offset != 0) {
    const float eye_offset = static_cast<float>(projection_.eye_offset);
    stereo_shift = eye_offset * (distance / stereo_distance_unit - perspective_factor + 1.0f);
  }
  screen_x_[i] = centre_x + rotated_x * perspective_factor * projection_.scale_factor * horizontal_scale - stereo_shift;
  screen_y_[i] = centre_y + -rotated_z * perspective_factor * projection_.scale_factor * vertical_scale;
  visible_[i] = depth > 0.0f && std::isfinite(screen_x_[i]) && std::isfinite(screen_y_[i]);
}

void AirplaneModel::project_model() {
  for (int vertex = 1; vertex <= model_vertices; ++vertex) project_vertex(vertex);
}

void AirplaneModel::make_propeller_vertex(int vertex, float angle) {
  const std::size_t i = index(vertex);
  vertex_x_[i] = vertex_x_[index(propeller_hub)];
  vertex_y_[i] = vertex_y_[index(propeller_hub)] - propeller_radius * std::sin(angle);
  vertex_z_[i] = vertex_z_[index(propeller_hub)] + propeller_radius * std::cos(angle);
  project_vertex(vertex);
}

template <typename DrawSegment>
void AirplaneModel::draw_frame_and_propeller(DrawSegment draw_segment) {
  for (const auto& [from, to] : segments_in_order) {
    if (visible(from) && visible(to)) draw_segment(from, to);
  }
  // The disc starts at its top (vertex 35, which vertex 36 repeats) and closes a little
  // past it after 19 segments.
  float angle = 0.0f;
  for (int vertex = propeller_top + 1; vertex <= last_vertex; ++vertex) {
    make_propeller_vertex(vertex, angle);
    angle += propeller_step;
    if (visible(vertex - 1) && visible(vertex)) draw_segment(vertex - 1, vertex);
  }
}

void AirplaneModel::draw_model(LineSink& lines) {
  draw_frame_and_propeller(
      [&](int from, int to) { lines.line(screen_x(from), screen_y(from), screen_x(to), screen_y(to)); });
}

void AirplaneModel::draw_model_mixed(PointSurface& surface, int line_colour) {
  draw_frame_and_propeller([&](int from, int to) {
    const auto x1 = whole_16(screen_x(from));
    const auto y1 = whole_16(screen_y(from));
    const auto x2 = whole_16(screen_x(to));
    const auto y2 = whole_16(screen_y(to));
    if (x1 && y1 && x2 && y2) mix_line(surface, *x1, *y1, *x2, *y2, line_colour);
  });
}

void mix_line(PointSurface& surface, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, int colour) {
  int error = 0;
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int step_x = x2 < x1 ? -1 : 1;
  const int step_y = y2 < y1 ? -1 : 1;
  if (dy < dx) {
    const int half = dx / 2;
    int y = y1;
    for (int x = x1;; x += step_x) {
      mix_plot(surface, x, y, colour);
      error += dy;
      if (error > half) {
        error -= dx;
        y += step_y;
      }
      if (x == x2) break;
    }
  } else {
    const int half = dy / 2;
    int x = x1;
    for (int y = y1;; y += step_y) {
      mix_plot(surface, x, y, colour);
      error += dx;
      if (error > half) {
        error -= dy;
        x += step_x;
      }
      if (y == y2) break;
    }
  }
}

void mix_plot(PointSurface& surface, int x, int y, int colour) {
  if (x <= mix_left_limit || x >= mix_right_limit || y <= mix_top_limit || y >= mix_bottom_limit) return;
  if (colour != 0) {
    const int existing = surface.read_point(x, y);
    if (existing < 0) return;  // nothing there to mix with
    colour |= existing;
  }
  surface.set_point(x, y, colour);
}

}  // namespace airview
