// The orbit lesson: the inner solar system, the comet's orbit drawn point by point with
// a rising and falling run of notes, the narration of the orbit at the pace of its music,
// and the comet circling the orbit until the space bar is pressed.
//
// The narration plays each point's note in the foreground, so each point appears when
// the one before has sounded. The closing animation plays its notes in the background:
// the loop runs at the pace at which the music queue takes notes (one 1/32 note at tempo
// 120 a step), and waits on the queue rather than spinning.
#pragma once

#include "comets/comet_lesson.h"
#include "comets/orbit_model.h"

namespace comets {

void orbit_lesson(Lesson& lesson);

// The pieces, for tests.
class Orbit {
 public:
  explicit Orbit(Lesson& lesson) : lesson_(lesson), console_(lesson.console()) {}

  // The sun, the planets' orbits, the labels and the text.
  void draw_solar_system();
  // Computes the table and draws the orbit as a closed line, one note a point.
  void draw_orbit();
  // The point with its tail, in colour 3 to show it or 0 to erase it.
  void draw_point(int index, int colour);
  // The comet circles the orbit until the space bar; every other key is thrown away.
  void circle_until_space();

  const OrbitTable& table() const { return table_; }

 private:
  Lesson& lesson_;
  console::Console& console_;
  OrbitTable table_{};
};

}  // namespace comets
