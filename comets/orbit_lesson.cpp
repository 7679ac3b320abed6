/*
 * Draws the solar system, plots the comet's path point by point, narrates it in four stretches and
 * then lets the comet circle. The table filled by draw_orbit feeds draw_point, the narration and
 * the erasing loops, so it has to be computed before they run. Erasing means drawing the same
 * shapes again in colour 0, which works because a point and its tail come out the same each time.
 */
#include "comets/orbit_lesson.h"

#include <cstdlib>

#include "comets/lesson_texts.h"

namespace comets {

namespace {

using console::graphics::LineShape;

constexpr int white = 3;

float fx(const OrbitPoint& point) { return static_cast<float>(point.x); }
float fy(const OrbitPoint& point) { return static_cast<float>(point.y); }

struct Label {
  int row;
  int column;
  std::string_view text;
};
constexpr Label labels[] = {{6, 34, "COMET'S"}, {7, 35, "ORBIT"}, {10, 22, "JUPITER'S"}, {11, 24, "ORBIT"}};

struct PlanetOrbit {
  float radius;
  int colour;
};
// Mercury, Venus, Earth and Mars.
constexpr PlanetOrbit planet_orbits[] = {{12, 3}, {21, 3}, {35, 1}, {45, 2}};
constexpr float jupiter_radius = 156;

}  // namespace

void Orbit::draw_solar_system() {
  blockletters::draw_block_text(console_, lesson_.letters(),
                                {.text = "ORBITS OF COMETS", .x = 5, .y = 5, .step = 16, .mode = 7});
  lesson_.say_at(16, 1, "Sun-Mercury-Venus-Earth-Mars...Jupiter");
  console_.circle(sun_x, sun_y, 2, {.colour = 2});
  // The fill spreads from the centre to the outline, so the circle has to be there first.
  console_.paint(sun_x, sun_y, 2);
  for (const PlanetOrbit& orbit : planet_orbits) console_.circle(sun_x, sun_y, orbit.radius, {.colour = orbit.colour});
  // Only the part of Jupiter's orbit that crosses the screen.
  console_.circle(sun_x, sun_y, jupiter_radius, {.colour = white, .start_radians = 0.0f, .end_radians = 1.0f});
  console_.circle(sun_x, sun_y, jupiter_radius, {.colour = white, .start_radians = 5.9f, .end_radians = 0.0f});
  console_.line(0, 131, 319, 133, {.colour = 1, .shape = LineShape::filled_box});
  for (const Label& label : labels) lesson_.print_at(label.row, label.column, label.text);
  console_.locate(18, 1);
  lesson_.say(text_item(texts::orbit_shapes));
}

void Orbit::draw_orbit() {
  table_ = compute_orbit();
  const OrbitPoint& start = table_[0];
  // A line of length zero: the first pixel, and where the continued lines start.
  console_.line(fx(start), fy(start), fx(start), fy(start), {.colour = white});
  // MB queues the notes in the background, so the line grows while they sound.
  console_.play("MBT255L64");
  for (int i = 1; i < orbit_point_count; ++i) {
    const OrbitPoint& point = table_[static_cast<std::size_t>(i)];
    console_.line_to(fx(point), fy(point), {.colour = white});
    console_.play("N=note;", {{"note", orbit_note(i)}});
  }
  console_.line_to(fx(start), fy(start), {.colour = white});
}

void Orbit::draw_point(int index, int colour) {
  const OrbitPoint& point = table_[static_cast<std::size_t>(index)];
  console_.circle(fx(point), fy(point), 1, {.colour = colour});
  // The tail takes the colour of its point, so a call with 0 removes both.
  if (const auto tail = tail_of(point)) {
    console_.line(fx(point), fy(point), tail->end_x, tail->end_y, {.colour = colour});
  }
}

void Orbit::circle_until_space() {
  int i = 0;
  console_.play("MBL32T120");
  draw_point(0, white);
  const auto next = [](int index) { return index == orbit_point_count - 1 ? 0 : index + 1; };
  const auto previous = [](int index) { return index == 0 ? orbit_point_count - 1 : index - 1; };
  // The new comet is drawn before the old one is erased, so one stays in view across the step.
  // From i = 160 the loop draws 0, steps back to erase 160, then returns to 0 for the note.
  for (;;) {
    i = next(i);
    draw_point(i, white);
    i = previous(i);
    draw_point(i, 0);
    i = next(i);
    console_.play("N=note;", {{"note", orbit_note(i)}});
    // One key is looked at a step; on leaving, the comet stays on the screen at point i.
    if (console_.key_poll() == " ") return;
  }
}

void orbit_lesson(Lesson& lesson) {
  console::Console& console = lesson.console();
  Orbit orbit(lesson);
  console.clear();
  orbit.draw_solar_system();
  orbit.draw_orbit();

  // The narration: each point, then its note and a quarter rest in the foreground.
  struct Step {
    int first;
    int last;
    int (*note)(int);
  };
  // The bounds are inclusive: 0-60, 61-72, 73-90 and 91-160 follow on without a gap, so each of
  // the 161 points is drawn once.
  const auto narrate = [&](const Step& step) {
    for (int i = step.first; i <= step.last; ++i) {
      orbit.draw_point(i, white);
      console.play("MFL16N=note;P4", {{"note", step.note(i)}});
    }
  };
  lesson.say_at(21, 1, text_item(texts::far_and_slow));
  // Integer division gives two neighbouring points one note: 0 and 1 play 5, and 60 plays 35.
  narrate({0, 60, [](int i) { return i / 2 + 5; }});
  lesson.prompt_for_key();
  lesson.clear_text_area();
  lesson.say_at(18, 1, text_item(texts::crossing_mars));
  narrate({61, 72, [](int i) { return i / 2; }});
  lesson.print_at(21, 1, text_item(texts::passing_sun));
  // Climbs two notes a point to 80 at point 80, then falls as fast: 66 at point 73, 60 at point
  // 90.
  narrate({73, 90, [](int i) { return 80 - std::abs(2 * (i - 80)); }});
  console.print(texts::going_away);
  console.print(text_item(texts::tail_fades));
  narrate({91, 160, [](int i) { return 83 - i / 2; }});

  // Watching the orbit.
  lesson.prompt_for_key();
  lesson.clear_text_area();
  lesson.say_at(19, 1, " Watch the orbit for a while.");
  console.print_line();
  lesson.say(" Press the space bar to go on.");
  // The path goes, but for the closing segment from the last point back to the first.
  const OrbitTable& table = orbit.table();
  // line_to goes on from the end of the line before, so the first segment is written out and the
  // loop starts at point 2.
  console.line(fx(table[0]), fy(table[0]), fx(table[1]), fy(table[1]), {.colour = 0});
  for (int i = 2; i < orbit_point_count; ++i) {
    console.line_to(fx(table[static_cast<std::size_t>(i)]), fy(table[static_cast<std::size_t>(i)]), {.colour = 0});
  }
  for (int i = 0; i < orbit_point_count; ++i) orbit.draw_point(i, 0);
  orbit.circle_until_space();
}

}  // namespace comets
