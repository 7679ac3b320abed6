/*
 * Animates two bodies that meet at the centre of the axes and go on as one, then adds angle marks,
 * path lines and momentum arrows. The approach makes the block images, so it must run before the
 * merge, which draws the combined one. Each body's corner is stored, and an XOR put there erases
 * the body before the corner changes. The runs also store their end x, and the merge its slope and
 * offset, from which the arrows get their starting points.
 */
#include "sticky/collision_diagrams.h"

#include <cmath>
#include <string_view>

namespace sticky {

namespace {

using console::graphics::BlockImage;
using console::graphics::LineOptions;
using console::graphics::LineShape;
using console::graphics::PixelPoint;
using console::graphics::PutAction;

constexpr int origin_x = 160;
constexpr int origin_y = 100;
constexpr int dot_colour_approach = 1;
constexpr int dot_colour_merge = 3;

struct Offset {
  int dx;
  int dy;
};

// A vector of the momentum diagram, relative to its start point (3 pixels right and down
// of a reference point on a body's path). A component is a bar (a box 2 pixels thick)
// in colour 3; a resultant two parallel lines one pixel apart. Either ends in an
// arrowhead of three connected lines continuing from the bar's or second line's end.
struct Vector {
  bool resultant;
  Offset end;         // the bar's far corner, or the first line's end
  Offset second_end;  // the second line's end (it starts one pixel below the first)
  Offset head[3];
  int row;
  int column_offset;  // the label's column: reference x / 8 plus this, rounded
  std::string_view label;
};

struct Body {
  Vector vectors[3];  // x-component, y-component, resultant
};

// Arrow lengths are fixed pixels, not worked out from the slopes of the paths.
constexpr Body body1_vectors{{
    {false, {29, 1}, {}, {{24, 4}, {24, -3}, {29, 0}}, 4, 4, "P1~x~"},
    {false, {1, 18}, {}, {{3, 15}, {-2, 15}, {0, 18}}, 8, -2, "P1~y~"},
    {true, {29, 17}, {29, 18}, {{27, 13}, {24, 16}, {29, 17}}, 8, 5, "P1~"},
}};
constexpr Body body2_vectors{{
    {false, {29, 1}, {}, {{24, 4}, {24, -3}, {29, 0}}, 18, 5, "P2~x~"},
    {false, {1, -16}, {}, {{3, -13}, {-2, -13}, {0, -16}}, 15, -2, "P2~y~"},
    {true, {29, -13}, {29, -14}, {{26, -9}, {21, -11}, {29, -13}}, 15, 5, "P2~"},
}};
constexpr Body merged_vectors{{
    {false, {49, 1}, {}, {{44, 4}, {44, -3}, {49, 0}}, 12, 3, "Pt~x~"},
    {false, {1, 10}, {}, {{3, 6}, {-2, 6}, {0, 10}}, 16, 0, "Pt~y~"},
    {true, {49, 9}, {49, 10}, {{46, 7}, {42, 11}, {49, 9}}, 16, 5, "Pt~"},
}};

float f(long long value) { return static_cast<float>(value); }

}  // namespace

int whole_pixel(float value) { return static_cast<int>(std::round(value)); }

int body1_y(int x) { return whole_pixel(body1_slope * static_cast<float>(x)); }

int body2_y(int x) { return whole_pixel(body2_offset - body2_slope * static_cast<float>(x)); }

int merged_y(int x, float slope, float offset) { return whole_pixel(static_cast<float>(x) * slope + offset); }

void Diagrams::draw_axes() {
  console_.line(origin_x, 0, origin_x, 190, {.colour = 3});
  console_.line(0, origin_y, 310, origin_y, {.colour = 3});
  console_.locate(1, 12);
  console_.print("STICKY COLLISION");
}

// XOR undoes itself only with the same image at the same corner, so an erasing call must repeat
// the last drawing call exactly.
void Diagrams::put(const BlockImage& image, PixelPoint at) {
  console_.put_block(f(at.x), f(at.y), image, PutAction::bitwise_xor);
}

void Diagrams::set_dot(long long x, long long y, int colour) { console_.point_set(f(x), f(y), colour); }

// Anything already in that corner would be taken into the images as well.
void Diagrams::make_images() {
  // Each is drawn in the blank top-left corner, taken, and erased by an XOR put.
  console_.circle(3, 3, 3, {.colour = 3});
  console_.paint(3, 3, 3, 3);
  ball_image_ = console_.get_block(0, 0, 6, 6);
  console_.put_block(0, 0, ball_image_, PutAction::bitwise_xor);
  console_.line(0, 0, 6, 6, {.colour = 2, .shape = LineShape::filled_box});
  square_image_ = console_.get_block(0, 0, 6, 6);
  console_.put_block(0, 0, square_image_, PutAction::bitwise_xor);
  console_.line(0, 0, 7, 9, {.colour = 1, .shape = LineShape::filled_box});
  merged_image_ = console_.get_block(0, 0, 7, 9);
  console_.put_block(0, 0, merged_image_, PutAction::bitwise_xor);
}

void Diagrams::run_approach(bool clear_first, int approach_end) {
  if (clear_first) console_.clear();
  make_images();
  // Keeps the requested end, which the bodies may not reach: with 63 the steps run 6, 8 and so on
  // to 62.
  approach_end_ = approach_end;
  body1_ = {approach_start_x, 3};
  body2_ = {approach_start_x, 163};
  draw_axes();
  put(square_image_, body1_);
  put(ball_image_, body2_);
  for (int x = approach_start_x + approach_step; x <= approach_end; x += approach_step) {
    // Both erasures come before the corners change, since the old corners are the only record of
    // where the bodies stand.
    put(ball_image_, body2_);
    put(square_image_, body1_);
    body1_ = {x, body1_y(x)};
    put(square_image_, body1_);
    // Offset 3 is the middle of the 7 by 7 image. The dot must follow the put: the next erasure
    // then turns it into 1 XOR 2 = 3, while a dot set before the put would be mixed twice and end
    // as colour 1 again.
    set_dot(body1_.x + 3, body1_.y + 3, dot_colour_approach);
    body2_ = {x, body2_y(x)};
    put(ball_image_, body2_);
    set_dot(body2_.x + 3, body2_.y + 3, dot_colour_approach);
    console_.pause_ms(animation_step_ms);
  }
  console_.locate(3, 2);
  console_.print("1");
  console_.locate(20, 2);
  console_.print("2");
  console_.beep();
}

// Ask for hide_bodies only while both bodies still stand at their stored corners; after an erasure
// or a cleared screen the same puts would draw them again.
void Diagrams::run_merge(float slope, float offset, int merge_end, bool hide_bodies) {
  if (hide_bodies) {
    put(ball_image_, body2_);
    put(square_image_, body1_);
  }
  merge_end_ = merge_end;
  merge_slope_ = slope;
  merge_offset_ = offset;
  merged_ = {merge_start_x, merged_y(merge_start_x, slope, offset)};
  // Gives the loop something to erase: its first pass, also at x 157, removes this image and draws
  // it again before setting the dot.
  put(merged_image_, merged_);
  for (int x = merge_start_x; x <= merge_end; x += merge_step) {
    put(merged_image_, merged_);
    merged_ = {x, merged_y(x, slope, offset)};
    put(merged_image_, merged_);
    set_dot(merged_.x + 3, merged_.y + 4, dot_colour_merge);
    console_.pause_ms(animation_step_ms);
  }
}

// The circle's centre is x + 2, so the bar reaches 4 pixels to either side: x 81 gives centre 83
// and a bar from 79 to 87.
void Diagrams::draw_theta_mark(int x, int y) {
  console_.circle(f(x + 2), f(y), 3, {.colour = 3, .aspect = 1.1f});
  console_.line(f(x - 2), f(y), f(x + 6), f(y));
}

void Diagrams::draw_angle_marks() {
  struct Mark {
    int x, y, row, column;
    std::string_view label;
  } const marks[] = {{81, 83, 11, 12, "(1)"}, {81, 107, 14, 12, "(2)"}, {253, 107, 14, 34, "(t)"}};
  for (const Mark& mark : marks) {
    draw_theta_mark(mark.x, mark.y);
    console_.locate(mark.row, mark.column);
    console_.print(mark.label);
  }
}

void Diagrams::draw_path_sketch(PathSketch variant) {
  // Body 1's and body 2's paths in colour 1; the combined path in the default colour (A)
  // or colour 1 (B).
  const bool a = variant == PathSketch::a;
  console_.line(9, a ? 9 : 7, origin_x, origin_y, {.colour = 1});
  console_.line(9, a ? 162 : 165, origin_x, origin_y, {.colour = 1});
  console_.line(origin_x, origin_y, 312, a ? 125 : 123, a ? LineOptions{} : LineOptions{.colour = 1});
}

// Reference points come from the stored ends, not from the bodies' corners, which may lie a pixel
// short. With 218, 0.15 and 72 the combined y is 104.7, rounded to 105, so those arrows start at
// (221, 108).
void Diagrams::draw_momentum_vectors() {
  struct Start {
    const Body& body;
    PixelPoint reference;
  } const starts[] = {
      {body1_vectors, {approach_end_, body1_y(approach_end_)}},
      {body2_vectors, {approach_end_, body2_y(approach_end_)}},
      {merged_vectors, {merge_end_, merged_y(merge_end_, merge_slope_, merge_offset_)}},
  };
  for (const Start& start : starts) {
    const long long sx = start.reference.x + 3;
    const long long sy = start.reference.y + 3;
    for (const Vector& vector : start.body.vectors) {
      if (vector.resultant) {
        console_.line(f(sx), f(sy), f(sx + vector.end.dx), f(sy + vector.end.dy));
        console_.line(f(sx), f(sy + 1), f(sx + vector.second_end.dx), f(sy + vector.second_end.dy));
      } else {
        console_.line(f(sx), f(sy), f(sx + vector.end.dx), f(sy + vector.end.dy),
                      {.colour = 3, .shape = LineShape::box});
      }
      // Each line_to goes on from the last point drawn, so the head must directly follow the bar
      // or the second line.
      for (const Offset& point : vector.head) console_.line_to(f(sx + point.dx), f(sy + point.dy));
      // The label moves with the reference x, 8 pixels to a column: 63 / 8 + 4 = 11.875 gives
      // column 12.
      const int column =
          whole_pixel(static_cast<float>(start.reference.x) / 8.0f + static_cast<float>(vector.column_offset));
      console_.locate(vector.row, column);
      lesson_.print_marked(vector.label);
    }
  }
}

}  // namespace sticky
