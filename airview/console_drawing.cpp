#include "airview/console_drawing.h"

namespace airview {

void ConsoleLines::line(float x0, float y0, float x1, float y1) {
  // A line with an end far off the picture (a view from right next to the plane, or a
  // huge scale) keeps its direction: the console cuts it before it is stepped.
  console_.line(x0, y0, x1, y1, console::graphics::LineOptions{.colour = 1});
}

}  // namespace airview
