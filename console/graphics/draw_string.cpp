/*
 * Runs a drawing string one command at a time, moving a pen and drawing through the painter.
 * Direction letters and a relative M pass through relative_move, which scales and turns them,
 * while the painter converts an absolute M; both end in finish_move, which draws the line and
 * stores the new last point. Colour, scale and angle go into the caller's DrawState as soon as
 * they are read, so they outlast the run, even one that ends in a fault.
 */
#include "console/graphics/draw_string.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace console::graphics {
namespace {

constexpr const char* substrings_not_supported =
    "substrings (X) are not supported; join the strings before drawing them";

class DrawingStringRun {
 public:
  DrawingStringRun(Painter& painter, DrawState& state, std::string_view text, std::span<const StringVariable> variables)
      : painter_(painter), state_(state), scanner_("drawing string", text, variables), pen_(painter.last_point()) {}

  void run() {
    while (const std::optional<char> command = scanner_.next_command()) {
      switch (*command) {
        // B and N only set flags that finish_move clears, so they combine in either order and stay
        // pending across commands that do not move, such as C.
        case 'B': no_drawing_ = true; break;
        case 'N': return_afterwards_ = true; break;
        case 'U': step(0, -1); break;
        case 'D': step(0, 1); break;
        case 'L': step(-1, 0); break;
        case 'R': step(1, 0); break;
        case 'E': step(1, -1); break;
        case 'F': step(1, 1); break;
        case 'G': step(-1, 1); break;
        case 'H': step(-1, -1); break;
        case 'M': move(); break;
        case 'C': {
          const CommandNumber colour = required_number("C needs a colour number");
          state_.colour = scanner_.within("C", colour, 0, 255);
          break;
        }
        case 'S': {
          const CommandNumber scale = required_number("S needs a scale number");
          state_.scale = scanner_.within("S", scale, 1, 255);
          break;
        }
        case 'A': {
          const CommandNumber turns = required_number("A needs a number 0-3");
          state_.angle_degrees = scanner_.within("A", turns, 0, 3) * 90;
          break;
        }
        case 'T': {
          if (!scanner_.next_is('A')) scanner_.fail("T must be followed by A");
          const CommandNumber degrees = required_number("TA needs an angle");
          state_.angle_degrees = scanner_.within("TA", degrees, -360, 360);
          break;
        }
        case 'P': {
          const CommandNumber fill = required_number("P needs a fill colour");
          scanner_.expect(',', "P needs fill,border");
          const CommandNumber border = required_number("P needs a border colour");
          // Fill is checked in its own statement so that it is the one reported when both are out
          // of range.
          const int fill_colour = scanner_.within("P", fill, 0, 255);
          painter_.paint_pixels(pen_, fill_colour, scanner_.within("P", border, 0, 255));
          break;
        }
        case 'X': scanner_.fail(substrings_not_supported);
        default: scanner_.fail_unknown_command();
      }
    }
  }

 private:
  // Every number of a drawing string may have a sign.
  CommandNumber required_number(std::string_view problem) { return scanner_.required_number(problem, Sign::allowed); }

  // A direction command: n steps of (unit_x, unit_y), scaled and turned.
  void step(int unit_x, int unit_y) {
    // A negative count goes backwards, so U-3 moves down. U0 is a move of no length that still
    // uses up a pending B or N.
    const std::optional<CommandNumber> number = scanner_.number(Sign::allowed);
    const long long count = number ? number->value : 1;
    relative_move(static_cast<double>(unit_x) * static_cast<double>(count),
                  static_cast<double>(unit_y) * static_cast<double>(count));
  }

  void move() {
    const CommandNumber x = required_number("M needs x,y");
    scanner_.expect(',', "M needs x,y");
    const CommandNumber y = required_number("M needs x,y");
    // Only the sign on x decides: M+10,5 is scaled and turned like a direction command, while
    // M10,-5 is absolute and is neither.
    if (x.signed_explicitly) {
      relative_move(static_cast<double>(x.value), static_cast<double>(y.value));
    } else {
      finish_move(painter_.physical_to_device(x.value, y.value));
    }
  }

  void relative_move(double steps_x, double steps_y) {
    const double scale = static_cast<double>(state_.scale) / 4.0;
    double x = steps_x * scale;
    double y = steps_y * scale;
    // Turn anticlockwise on the screen (y downward); quarter turns stay exact.
    switch (((state_.angle_degrees % 360) + 360) % 360) {
      // The remainder of a negative number is negative in C++, hence the added 360: TA-90 becomes
      // 270 and takes the same branch as A3.
      case 0: break;
      case 90: {
        const double old_x = x;
        x = y;
        y = -old_x;
        break;
      }
      case 180:
        x = -x;
        y = -y;
        break;
      case 270: {
        const double old_x = x;
        x = -y;
        y = old_x;
        break;
      }
      // The general form of the cases above, inexact in floating point. TA30 with R10 at the
      // default scale gives (8.66, -5), which rounds to 9 right and 5 up.
      default: {
        const double radians = static_cast<double>(state_.angle_degrees) * std::numbers::pi / 180.0;
        const double turned_x = x * std::cos(radians) + y * std::sin(radians);
        const double turned_y = -x * std::sin(radians) + y * std::cos(radians);
        x = turned_x;
        y = turned_y;
      }
    }
    // Each move is rounded by itself and the fraction is dropped: at S1, U4 moves one pixel, but
    // four times U1 moves none.
    finish_move({pen_.x + std::llround(x), pen_.y + std::llround(y)});
  }

  void finish_move(PixelPoint target) {
    if (!no_drawing_) {
      painter_.draw_line_pixels(pen_, target, state_.colour.value_or(painter_.top_colour()));
    }
    if (!return_afterwards_) pen_ = target;
    no_drawing_ = false;
    return_afterwards_ = false;
    // Stored after each move, so a fault later in the string leaves the last point at the last
    // finished move.
    painter_.set_last_point(pen_);
    pen_ = painter_.last_point();
  }

  Painter& painter_;
  DrawState& state_;
  CommandScanner scanner_;
  PixelPoint pen_;
  bool no_drawing_ = false;
  bool return_afterwards_ = false;
};

}  // namespace

// Only the state and the painter's last point carry over; a B or N still pending at the end of the
// string is dropped.
void draw_string(Painter& painter, DrawState& state, std::string_view commands,
                 std::span<const StringVariable> variables) {
  DrawingStringRun(painter, state, commands, variables).run();
}

}  // namespace console::graphics
