// The first lesson (what a comet looks like, how it grows its tail, what it is made of)
// and the old-comet lesson (how a comet melts away into a swarm of meteors).
//
// The pictures use random points: stars, the tails' dust, the specks of the nucleus and
// the halo's dots, each point with fresh random numbers, its y drawn before its x. Points
// with fractions go to the nearest pixel. The animations are paced by delay units; the
// comet moves by XOR puts of one block, so the stars it passes come back behind it.
#pragma once

#include "comets/comet_lesson.h"

namespace comets {

enum class FirstLessonStart { introduction, stars };

// The first lesson's eight screens; the review after a failed first quiz starts at the
// star screen.
void first_lesson(Lesson& lesson, FirstLessonStart start);
// The old-comet lesson's six screens.
void old_comet_lesson(Lesson& lesson);

// The pieces the screens are made of.

// The moving dot: for x = from to to, the point (x, 70) set and (x - 1, 70) reset, each
// step followed by `units` delay units.
void move_dot(Lesson& lesson, int from, int to, int units);
// The comet and its small tail, taken from (141, 55)-(163, 73), moved right two pixels a
// step by XOR puts until it stands at (263, 55).
void move_comet(Lesson& lesson);
// A nucleus of radius 20 at (x, y), white with specks of the background colour.
void draw_nucleus(Lesson& lesson, int x, int y);
// Nine arrows of light at the left edge, pointing right.
void draw_light_arrows(Lesson& lesson);

inline constexpr int dot_y = 70;
inline constexpr int comet_top = 55;
inline constexpr int comet_start_x = 141;
inline constexpr int comet_end_x = 263;

}  // namespace comets
