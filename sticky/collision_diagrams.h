// The pictures of the sticky lesson: body 1 (a colour-2 square) comes from the upper
// left, body 2 (a white ball) from the lower left; they meet at the origin of the axes,
// (160, 100), and move on together as one colour-1 block, each leaving a dotted path.
// Then the angle marks, the straight path sketches and the momentum vectors with their
// X- and Y-components.
//
// The bodies move by XOR puts: a put at the old place erases a body, a put at the new
// place draws it, and whatever lies under a body comes back once it has moved on. The
// dot each step leaves is set inside the body just put, so the next erasing put mixes it
// with the body's colour: the approach's dots end up white on the square's path and
// magenta on the ball's, the combined body's dots magenta.
#pragma once

#include "console/console.h"
#include "console/graphics/block_image.h"
#include "console/graphics/painter.h"
#include "sticky/lesson_engine.h"

namespace sticky {

// Approach: body 1 on y = 0.61 x, body 2 on y = 165 - 0.41 x, from x 4 in steps of 2.
inline constexpr float body1_slope = 0.61f;
inline constexpr float body2_offset = 165.0f;
inline constexpr float body2_slope = 0.41f;
inline constexpr int approach_start_x = 4;
inline constexpr int approach_step = 2;
// The combined body starts at x 157 and moves in steps of 2 on y = slope x + offset.
inline constexpr int merge_start_x = 157;
inline constexpr int merge_step = 2;
// Each step of an animation is shown for this long, so the bodies are seen to move.
inline constexpr double animation_step_ms = 20.0;

// A single-precision coordinate to the nearest whole pixel, halves away from zero.
int whole_pixel(float value);
// The corners of the bodies at x on their paths.
int body1_y(int x);
int body2_y(int x);
int merged_y(int x, float slope, float offset);

// The three straight-path sketches' variants.
enum class PathSketch { a, b };

class Diagrams {
 public:
  explicit Diagrams(Lesson& lesson) : lesson_(lesson), console_(lesson.console()) {}

  // The axes through (160, 100) and the heading "STICKY COLLISION".
  void draw_axes();
  // Makes the body images in the top-left corner (clearing the screen first when asked),
  // draws the axes and moves both bodies up to x = approach_end. Both stay drawn.
  void run_approach(bool clear_first, int approach_end);
  // Moves the combined body from the origin to x = merge_end on y = slope x + offset,
  // erasing the stopped bodies first when asked. It stays drawn at its last place.
  void run_merge(float slope, float offset, int merge_end, bool hide_bodies);
  void draw_theta_mark(int x, int y);
  void draw_angle_marks();
  void draw_path_sketch(PathSketch variant);
  // The momentum vectors of both bodies and of the combined body, from the places the
  // last approach and merge ended at (63 and 218 on the lesson's pages).
  void draw_momentum_vectors();

  // Top-left corners of body 1, body 2 and the combined body.
  console::graphics::PixelPoint body1() const { return body1_; }
  console::graphics::PixelPoint body2() const { return body2_; }
  console::graphics::PixelPoint merged() const { return merged_; }
  const console::graphics::BlockImage& square_image() const { return square_image_; }
  const console::graphics::BlockImage& ball_image() const { return ball_image_; }
  const console::graphics::BlockImage& merged_image() const { return merged_image_; }

 private:
  void make_images();
  void put(const console::graphics::BlockImage& image, console::graphics::PixelPoint at);
  void set_dot(long long x, long long y, int colour);

  Lesson& lesson_;
  console::Console& console_;
  console::graphics::BlockImage square_image_;
  console::graphics::BlockImage ball_image_;
  console::graphics::BlockImage merged_image_;
  console::graphics::PixelPoint body1_{};
  console::graphics::PixelPoint body2_{};
  console::graphics::PixelPoint merged_{};
  int approach_end_ = 63;
  int merge_end_ = 218;
  float merge_slope_ = 0.15f;
  float merge_offset_ = 72.0f;
};

}  // namespace sticky
