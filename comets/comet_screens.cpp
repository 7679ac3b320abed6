#include "comets/comet_screens.h"

#include <cmath>
#include <string>

#include "comets/lesson_texts.h"
#include "comets/nearest.h"

namespace comets {

namespace {

using console::graphics::LineShape;
using console::graphics::PutAction;

constexpr int white = 3;

// Four points dy above and below (x, y), each at a random distance up to `width` to the
// right or the left: set in white, or reset to the background colour.
void four_points(Lesson& lesson, int x, int y, int dy, float width, bool set) {
  console::Console& console = lesson.console();
  const float fx = static_cast<float>(x);
  const float up = static_cast<float>(y - dy);
  const float down = static_cast<float>(y + dy);
  const float places[4][2] = {{1, down}, {-1, down}, {1, up}, {-1, up}};
  for (const auto& place : places) {
    const float px = fx + place[0] * lesson.random() * width;
    if (set) {
      console.point_set(px, place[1], white);
    } else {
      console.point_reset(px, place[1]);
    }
  }
}

class Screens {
 public:
  explicit Screens(Lesson& lesson) : lesson_(lesson), console_(lesson.console()) {}

  void introduction();
  void stars();
  void falling_toward_sun();
  void tail_grows();
  void what_is_it_made_of();
  void dirty_snowball();
  void halo();
  void gas_tail();

  void old_comets_title();
  void old_nucleus();
  void melting();
  void meteor_swarm();
  void meteors();
  void melting_away();

 private:
  // A point at (x + spread r, y + spread r') with fresh random numbers, y's drawn first.
  void scattered_point(float x, float y, float spread) {
    const float ry = lesson_.random();
    const float rx = lesson_.random();
    console_.point_set(x + spread * rx, y + spread * ry, white);
  }
  // A tail of dust from (from_x, y0) back to (to_x, y0 - rise), `per_step` points a column.
  void dust_tail(int from_x, int to_x, int rise, int per_step) {
    for (int a = from_x; a >= to_x; --a) {
      const int b = nearest(static_cast<float>(dot_y) -
                            static_cast<float>(rise * (a - from_x)) / static_cast<float>(to_x - from_x));
      for (int k = 0; k < per_step; ++k) scattered_point(static_cast<float>(a), static_cast<float>(b), 2);
    }
  }
  void erase_arrow_and_label();

  Lesson& lesson_;
  console::Console& console_;
};

// --- The first lesson -------------------------------------------------------------------

void Screens::introduction() {
  console_.clear();
  console_.graphics_colour(lesson_background, first_lesson_palette);
  lesson_.say_at(7, 2, texts::introduction_first);
  lesson_.say_at(9, 1, texts::introduction_second);
  lesson_.say_at(11, 1, texts::introduction_third);
  lesson_.say_at(14, 1, " Press the space bar.");
  lesson_.wait_for_key();
}

void Screens::stars() {
  console_.clear();
  for (int i = 0; i < 67; ++i) {
    const float ry = lesson_.random();
    const float rx = lesson_.random();
    console_.point_set(319 * rx, 128 * ry, white);
  }
  // The comet's path and the place where it will grow stay dark.
  console_.line(0, 69, 290, 71, {.colour = 0, .shape = LineShape::filled_box});
  console_.line(140, 55, 163, 73, {.colour = 0, .shape = LineShape::filled_box});
  console_.line(0, 133, 319, 133, {.colour = white});
  lesson_.say_at(18, 2, "At first a comet looks like a star.");
  lesson_.delay(2001);
  console_.print_line();
  lesson_.say(text_item(texts::slow_movement));
  move_dot(lesson_, 0, 80, 100);
  lesson_.prompt_for_key();
}

void Screens::falling_toward_sun() {
  lesson_.clear_text_area();
  lesson_.say_at(18, 2, "The comet falls in toward the sun.");
  lesson_.say(text_item(texts::small_tail));
  move_dot(lesson_, 80, 160, 60);
  // The head, then a small tail toward the upper left, from y 70 up to 56.
  console_.circle(161, 70, 1.5f, {.colour = white});
  console_.paint(161, 70, white);
  dust_tail(161, 143, 14, 2);
  console_.print_line();
  lesson_.say(text_item(texts::tail_pushed));
  // An arrow toward the sun, labelled where it ends.
  console_.line(179, 84, 215, 112, {.colour = 2});
  lesson_.print_at(nearest(112.0f / 8 + 1), nearest(215.0f / 8 - 3), "TO SUN");
  lesson_.prompt_for_key();
  erase_arrow_and_label();
}

void Screens::erase_arrow_and_label() {
  console_.line(179, 84, 215, 112, {.colour = 0});
  lesson_.print_at(nearest(112.0f / 8 + 1), nearest(215.0f / 8 - 3), "      ");
}

void Screens::tail_grows() {
  lesson_.clear_text_area();
  lesson_.say_at(18, 2, "As the comet comes closer to the sun,");
  lesson_.say(text_item(texts::tail_grows));
  move_comet(lesson_);
  // A bigger head, then a longer tail, from y 70 up to 42.
  for (int i = 0; i <= 4; ++i) {
    console_.circle(static_cast<float>(279 + i), 70, 4, {.colour = white});
    console_.circle(281, static_cast<float>(68 + i), 4, {.colour = white});
  }
  dust_tail(282, 246, 28, 3);
  lesson_.prompt_for_key();
}

void Screens::what_is_it_made_of() {
  console_.line(0, 0, 319, 23, {.colour = white, .shape = LineShape::filled_box});
  blockletters::draw_block_text(console_, lesson_.letters(),
                                {.text = "WHAT IS IT MADE OF?", .x = 5, .y = 5, .step = 16, .mode = 6});
  // The picture below the heading is wiped from the bottom up.
  for (int y = 170; y >= 24; --y) {
    console_.line(0, static_cast<float>(y), 319, static_cast<float>(y), {.colour = 0});
  }
  console_.clear();
}

void Screens::dirty_snowball() {
  lesson_.say_at(18, 2, "A comet is like a dirty snowball.");
  draw_nucleus(lesson_, 100, 70);
  lesson_.say_at(13, 9, "COMET HEAD");
  lesson_.say_at(19, 2, "The white part is frozen gases.");
  lesson_.say(text_item(texts::elements));
  lesson_.say(" The specks are dust and rocks.");
  lesson_.prompt_for_key();
}

void Screens::halo() {
  lesson_.clear_text_area();
  lesson_.say_at(18, 2, "The sun warms it up.  Some of the ice");
  lesson_.say(text_item(texts::halo));
  // The halo's dots, out to 40 pixels round the nucleus.
  for (int y = 1; y <= 40; ++y) {
    const float width = std::sqrt(static_cast<float>(1600 - y * y)) / 0.9f;
    four_points(lesson_, 100, 70, y, width, true);
    four_points(lesson_, 100, 70, y, width, true);
  }
  // A dashed ring: 32 short arcs.
  for (float t = 0; t <= 6.2f; t += 0.2f) {
    console_.circle(100, 70, 42, {.colour = white, .start_radians = t, .end_radians = t + 0.08f});
  }
  lesson_.prompt_for_key();
}

void Screens::gas_tail() {
  lesson_.clear_text_area();
  lesson_.say_at(18, 2, "Sunlight pushes the gas back");
  lesson_.say(" and stretches it out into a tail.");
  lesson_.print_at(1, 1, "LIGHT");
  lesson_.print_at(9, 30, "T A I L");
  draw_light_arrows(lesson_);
  // The tail: thinner and narrower further from the head.
  for (int x = 100; x <= 319; ++x) {
    const float f = 40.0f - static_cast<float>(40 * (x - 100)) / 219.0f;
    const int n = nearest(0.1f * f);
    for (int k = 0; k < n; ++k) {
      const int d = nearest(lesson_.random() * f);
      console_.point_set(static_cast<float>(x), static_cast<float>(dot_y - d), white);
      console_.point_set(static_cast<float>(x), static_cast<float>(dot_y + d), white);
    }
  }
  lesson_.prompt_for_key();
}

// --- The old-comet lesson ---------------------------------------------------------------

constexpr int old_nucleus_x = 114;
constexpr int old_nucleus_y = 60;

void Screens::old_comets_title() {
  console_.clear();
  console_.graphics_colour(lesson_background, palette);
  lesson_.print_at(2, 2, "WHAT HAPPENS TO OLD COMETS?");
  lesson_.delay(2223);
  lesson_.print_at(4, 2, "PRESS . . . ");
  lesson_.wait_for_key();
  lesson_.print_at(4, 2, std::string(12, ' '));
}

void Screens::old_nucleus() {
  lesson_.print_at(12, 10, "COMET NUCLEUS");
  console_.locate(18, 1);
  console_.line(0, 132, 319, 134, {.colour = 1, .shape = LineShape::filled_box});
  draw_nucleus(lesson_, old_nucleus_x, old_nucleus_y);
  draw_light_arrows(lesson_);
  // The label of the arrows covers the title.
  lesson_.print_at(2, 2, "SUNLIGHT" + std::string(22, ' '));
  console_.locate(18, 1);
  lesson_.say(text_item(texts::big_ball));
  lesson_.prompt_for_key();
}

void Screens::melting() {
  console_.print_line();
  lesson_.say(text_item(texts::ice_lost));
  // The nucleus shrinks from the outside in, one falling eighth note a ring.
  for (int radius = 20; radius >= 1; --radius) {
    console_.circle(old_nucleus_x, old_nucleus_y, static_cast<float>(radius), {.colour = 0});
    console_.play("MFL8N=note;", {{"note", 2 * radius}});
  }
}

void Screens::meteor_swarm() {
  lesson_.clear_text_area();
  lesson_.print_at(12, 10, "METEOR SWARM ");
  console_.locate(18, 1);
  lesson_.say(text_item(texts::rocks_left));
  lesson_.prompt_for_key();
  console_.print_line();
  lesson_.say(text_item(texts::meteor_swarm));
  lesson_.prompt_for_key();
}

void Screens::meteors() {
  lesson_.clear_text_area();
  lesson_.say_at(19, 1, " Old comets change into meteors.");
  console_.print_line();
  lesson_.say(text_item(texts::meteor_showers));
  lesson_.prompt_for_key();
}

void Screens::melting_away() {
  lesson_.clear_text_area();
  console_.locate(18, 1);
  lesson_.say(text_item(texts::melting_away));
  lesson_.say(text_item(texts::new_comets));
  lesson_.prompt_for_key();
}

}  // namespace

void move_dot(Lesson& lesson, int from, int to, int units) {
  console::Console& console = lesson.console();
  for (int x = from; x <= to; ++x) {
    console.point_set(static_cast<float>(x), dot_y);
    console.point_reset(static_cast<float>(x - 1), dot_y);
    lesson.delay(units);
  }
}

void move_comet(Lesson& lesson) {
  console::Console& console = lesson.console();
  lesson.sprite() = console.get_block(comet_start_x, comet_top, 163, 73);
  for (int x = comet_start_x; x <= comet_end_x - 2; x += 2) {
    console.put_block(static_cast<float>(x), comet_top, lesson.sprite(), PutAction::bitwise_xor);
    console.put_block(static_cast<float>(x + 2), comet_top, lesson.sprite(), PutAction::bitwise_xor);
    lesson.delay(67);
  }
}

void draw_nucleus(Lesson& lesson, int x, int y) {
  console::Console& console = lesson.console();
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  console.circle(fx, fy, 20, {.colour = white});
  console.paint(fx, fy, white);
  // Specks of dust: four a row out to 20 pixels above and below the centre, eight a row
  // out to 13. Some fall outside the disc, on the background, and do not show.
  for (int dy = 1; dy <= 20; ++dy) {
    const float width = std::sqrt(static_cast<float>(400 - dy * dy)) / 0.9f;
    four_points(lesson, x, y, dy, width, false);
    if (static_cast<float>(dy) < 20 * 0.7f) four_points(lesson, x, y, dy, width, false);
  }
}

void draw_light_arrows(Lesson& lesson) {
  console::Console& console = lesson.console();
  for (int y = 14; y <= 120; y += 12) {
    const float fy = static_cast<float>(y);
    console.line(0, fy, 11, fy, {.colour = white});
    console.line_to(9, fy - 2, {.colour = white});
    console.line_to(9, fy + 2, {.colour = white});
    console.line_to(11, fy, {.colour = white});
  }
}

void first_lesson(Lesson& lesson, FirstLessonStart start) {
  Screens screens(lesson);
  if (start == FirstLessonStart::introduction) screens.introduction();
  screens.stars();
  screens.falling_toward_sun();
  screens.tail_grows();
  screens.what_is_it_made_of();
  screens.dirty_snowball();
  screens.halo();
  screens.gas_tail();
}

void old_comet_lesson(Lesson& lesson) {
  Screens screens(lesson);
  screens.old_comets_title();
  screens.old_nucleus();
  screens.melting();
  screens.meteor_swarm();
  screens.meteors();
  screens.melting_away();
}

}  // namespace comets
