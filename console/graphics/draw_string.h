// The drawing-string language: a string of pen commands drawn from the painter's last
// point, which the pen's final position becomes.
//   U D L R E F G H [n]  up, down, left, right and the diagonals (E up-right, F down-right,
//                        G down-left, H up-left), n steps (default 1)
//   M x,y                move to x,y; with a sign on x the move is relative, y then
//                        counting as relative too ("M-8,1": 8 left, 1 down)
//   B                    prefix: the next move does not draw
//   N                    prefix: after the next move the pen returns to where it was
//   C n                  colour of the lines that follow
//   S n                  scale: a step is n/4 pixels (1-255, default 4)
//   A n                  turn the directions n x 90 degrees anticlockwise (0-3)
//   TA n                 turn them n degrees anticlockwise (-360 to 360)
//   P fill,border        paint from the pen position
// Any number may have a sign, and may be written "=name;" instead: the value of the named
// variable from the table handed to draw_string(), rounded to the nearest whole number
// (halves away from zero), as in "C=ink;U=size;". A variable's value counts as written
// without a sign, so "M=x;,=y;" is an absolute move. An unknown name is a fault.
// Moves are in device pixels: a logical window does not apply to drawing strings, and an
// absolute M lands in screen coordinates (viewport-relative ones when the viewport says
// so). Letters may be small or capital; blanks and semicolons between commands are
// ignored (console/command_scanner.h reads them). Counts beyond 10^9 are held there; the
// lines to far-off points are clipped. A malformed string draws everything before the
// fault and then throws a RuntimeError (illegal function call) that names the fault and
// its place and shows the number as typed ("C 300 is outside 0-255").
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/command_scanner.h"
#include "console/graphics/painter.h"

namespace console::graphics {

// What a drawing string leaves behind for the next one. A new screen mode starts afresh.
struct DrawState {
  std::optional<int> colour;  // C n; until then the painter's top colour
  int scale = 4;              // S n
  int angle_degrees = 0;      // A n x 90 or TA n
};

void draw_string(Painter& painter, DrawState& state, std::string_view commands,
                 std::span<const StringVariable> variables = {});

}  // namespace console::graphics
