// The four sections of the sticky lesson, each a fixed sequence of pages ended by the
// page prompt: the introduction (notation and the three rules), the problem-solving
// method in seven steps with the vector diagram, the worked example problem, and problem
// two with its answers. Every number shown is part of the texts.
#pragma once

#include "sticky/collision_diagrams.h"
#include "sticky/lesson_engine.h"

namespace sticky {

inline constexpr int introduction = 1;
inline constexpr int problem_solving_method = 2;
inline constexpr int example_problem = 3;
inline constexpr int problem_two = 4;

// Runs section 1-4 to its end; Escape at a page prompt leaves it by BackToMenu.
void run_section(int section, Lesson& lesson, Diagrams& diagrams);

}  // namespace sticky
