// The airplane of airview, free of any screen: the wire-frame model, its rotation by
// yaw, pitch and roll, its orthogonal or perspective projection into the 640 x 350
// logical drawing space (with a horizontal shift per eye for stereo pairs), and the two
// ways the frame is drawn: segment by segment through a line sink (the platform's line),
// or with the program's own whole-number line that ORs its colour into what is already
// on the screen, so that the two images of a stereo pair can overlap.
//
// Everything is single precision, with the products formed in the order the drawing
// has always used, so the projected coordinates are the same to the last bit.
//
// A vertex at or behind the eye (distance + depth <= 0, reachable with the shortest
// perspective distance) has no picture: it is marked as not visible, and every segment
// that touches it is left out while the rest of the frame is drawn. The same goes for a
// coordinate that is not a finite number, and, in the mixed drawing, for one that does
// not fit a signed 16-bit whole number.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace airview {

// Vertices 1-35 are the model; 36-54 the propeller disc, made anew at every drawing.
inline constexpr int model_vertices = 35;
inline constexpr int last_vertex = 54;
inline constexpr int propeller_hub = 34;
inline constexpr int propeller_top = 35;

// Degrees to radians, as a single-precision constant.
inline constexpr float radians_per_degree = 0.0174533f;
// The distance of an orthogonal view: far enough that perspective all but vanishes.
inline constexpr float orthogonal_distance = 10000.0f;

// The view the model is projected with. Angles in radians.
struct Projection {
  float yaw = 0.0f;    // psi, from PS
  float pitch = 0.0f;  // theta, from TH
  float roll = 0.0f;   // phi, from PH
  float scale_factor = 1.0f;
  float distance = orthogonal_distance;  // YP, from the model's origin
  std::int16_t eye_offset = 0;           // 0, SO or -SO
};

// Where the platform's line operation goes: a solid line in colour 1 between two
// logical points.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void line(float x0, float y0, float x1, float y1) = 0;
};

// The points the mixed drawing reads back and sets, in logical coordinates.
class PointSurface {
 public:
  virtual ~PointSurface() = default;
  // The colour at the point; negative where the point cannot be read (off the screen).
  virtual int read_point(int x, int y) = 0;
  virtual void set_point(int x, int y, int colour) = 0;
};

// The 57 segments of the frame, as pairs of vertex numbers, in drawing order (eight
// polylines, each segment going on from the end of the one before).
std::span<const std::pair<int, int>> frame_segments();

class AirplaneModel {
 public:
  // Loads the model (read_model).
  AirplaneModel();

  // Puts vertices 1-35 at their places in the model table.
  void read_model();

  void set_projection(const Projection& projection) { projection_ = projection; }
  const Projection& projection() const { return projection_; }
  void set_eye_offset(std::int16_t eye_offset) { projection_.eye_offset = eye_offset; }

  // Rotates and projects vertex `vertex` (1-54) into its screen coordinates.
  void project_vertex(int vertex);
  // Projects vertices 1-35.
  void project_model();

  // The frame with the platform's line, then the propeller disc (which also makes and
  // projects vertices 36-54). project_model() must have run with the same eye offset.
  void draw_model(LineSink& lines);
  // The same segments with mix_line in `line_colour`, each end rounded to a whole number.
  void draw_model_mixed(PointSurface& surface, int line_colour);

  float vertex_x(int vertex) const { return vertex_x_[index(vertex)]; }
  float vertex_y(int vertex) const { return vertex_y_[index(vertex)]; }
  float vertex_z(int vertex) const { return vertex_z_[index(vertex)]; }
  float screen_x(int vertex) const { return screen_x_[index(vertex)]; }
  float screen_y(int vertex) const { return screen_y_[index(vertex)]; }
  // False for a vertex at or behind the eye, or with a coordinate that is not finite.
  bool visible(int vertex) const { return visible_[index(vertex)]; }

 private:
  static std::size_t index(int vertex) { return static_cast<std::size_t>(vertex); }
  // Makes vertex `vertex` of the propeller disc at angle `angle` and projects it.
  void make_propeller_vertex(int vertex, float angle);
  template <typename DrawSegment>
  void draw_frame_and_propeller(DrawSegment draw_segment);

  Projection projection_;
  std::array<float, last_vertex + 1> vertex_x_{};
  std::array<float, last_vertex + 1> vertex_y_{};
  std::array<float, last_vertex + 1> vertex_z_{};
  std::array<float, last_vertex + 1> screen_x_{};
  std::array<float, last_vertex + 1> screen_y_{};
  std::array<bool, last_vertex + 1> visible_{};
};

// The whole-number line of the mixed drawing: every point from (x1, y1) to (x2, y2),
// both ends included, stepping along the longer axis (y when the two are equal).
void mix_line(PointSurface& surface, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, int colour);
// One point, left out on or beyond the frame's lines (x <= 1, x >= 639, y <= 0, y >= 335);
// a colour other than 0 is ORed with the colour already there, 0 clears the point.
void mix_plot(PointSurface& surface, int x, int y, int colour);

}  // namespace airview
