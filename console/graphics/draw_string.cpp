#include "console/graphics/draw_string.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "console/runtime_error.h"

namespace console::graphics {
namespace {

// Counts beyond this are held at it: the pen then lies far off the screen, and the line
// to it is clipped like any other.
constexpr long long largest_number = 1'000'000'000;

constexpr const char* variables_not_supported =
    "substrings and variables (X, =) are not supported; put the text or number into the "
    "string itself";

class DrawingStringRun {
 public:
  DrawingStringRun(Painter& painter, DrawState& state, std::string_view text)
      : painter_(painter), state_(state), text_(text), pen_(painter.last_point()) {}

  void run() {
    while (true) {
      skip_separators();
      if (at_end()) break;
      const std::size_t command_position = position_;
      const char command = upper(text_[position_++]);
      switch (command) {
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
          const long long colour = required_number("C needs a colour number");
          if (colour < 0 || colour > 255)
            fail("colour " + std::to_string(colour) + " is out of range", command_position);
          state_.colour = static_cast<int>(colour);
          break;
        }
        case 'S': {
          const long long scale = required_number("S needs a scale number");
          if (scale < 1 || scale > 255)
            fail("scale " + std::to_string(scale) + " is outside 1-255", command_position);
          state_.scale = static_cast<int>(scale);
          break;
        }
        case 'A': {
          const long long turns = required_number("A needs a number 0-3");
          if (turns < 0 || turns > 3)
            fail("angle A" + std::to_string(turns) + " is outside 0-3", command_position);
          state_.angle_degrees = static_cast<int>(turns) * 90;
          break;
        }
        case 'T': {
          skip_blanks();
          if (at_end() || upper(text_[position_]) != 'A')
            fail("T must be followed by A", command_position);
          ++position_;
          const long long degrees = required_number("TA needs an angle");
          if (degrees < -360 || degrees > 360)
            fail("angle TA" + std::to_string(degrees) + " is outside -360 to 360",
                 command_position);
          state_.angle_degrees = static_cast<int>(degrees);
          break;
        }
        case 'P': {
          const long long fill = required_number("P needs a fill colour");
          expect_comma("P needs fill,border");
          const long long border = required_number("P needs a border colour");
          if (fill < 0 || fill > 255 || border < 0 || border > 255)
            fail("P colour is out of range", command_position);
          painter_.paint_pixels(pen_, static_cast<int>(fill), static_cast<int>(border));
          break;
        }
        case 'X':
        case '=': fail(variables_not_supported, command_position);
        default:
          fail(std::string("unknown command '") + text_[command_position] + "'", command_position);
      }
    }
  }

 private:
  struct Number {
    long long value;
    bool signed_explicitly;
  };

  static char upper(char character) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  bool at_end() const { return position_ >= text_.size(); }
  static bool is_blank(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
  }
  void skip_blanks() {
    while (!at_end() && is_blank(text_[position_])) ++position_;
  }
  void skip_separators() {
    while (!at_end() && (is_blank(text_[position_]) || text_[position_] == ';')) ++position_;
  }

  [[noreturn]] void fail(const std::string& problem, std::size_t position) const {
    throw RuntimeError(ErrorCode::illegal_function_call,
                       "Illegal function call: drawing string \"" + std::string(text_) +
                           "\": " + problem + " at character " + std::to_string(position + 1));
  }

  // An optional sign and digits, blanks allowed between them; empty when no digits follow.
  std::optional<Number> number() {
    skip_blanks();
    const std::size_t start = position_;
    bool negative = false;
    bool has_sign = false;
    if (!at_end() && (text_[position_] == '+' || text_[position_] == '-')) {
      negative = text_[position_] == '-';
      has_sign = true;
      ++position_;
      skip_blanks();
    }
    if (at_end() || !std::isdigit(static_cast<unsigned char>(text_[position_]))) {
      position_ = start;
      return std::nullopt;
    }
    long long value = 0;
    while (!at_end() && std::isdigit(static_cast<unsigned char>(text_[position_]))) {
      value = std::min(largest_number, value * 10 + (text_[position_] - '0'));
      ++position_;
    }
    return Number{negative ? -value : value, has_sign};
  }

  long long required_number(const std::string& problem) {
    const std::optional<Number> found = number();
    if (!found) {
      if (!at_end() && text_[position_] == '=') fail(variables_not_supported, position_);
      fail(problem, position_);
    }
    return found->value;
  }

  void expect_comma(const std::string& problem) {
    skip_blanks();
    if (at_end() || text_[position_] != ',') fail(problem, position_);
    ++position_;
  }

  // A direction command: n steps of (unit_x, unit_y), scaled and turned.
  void step(int unit_x, int unit_y) {
    const long long count = number().value_or(Number{1, false}).value;
    relative_move(static_cast<double>(unit_x) * static_cast<double>(count),
                  static_cast<double>(unit_y) * static_cast<double>(count));
  }

  void move() {
    const std::size_t start = position_;
    const std::optional<Number> x = number();
    if (!x) fail("M needs x,y", start);
    expect_comma("M needs x,y");
    const std::optional<Number> y = number();
    if (!y) fail("M needs x,y", position_);
    if (x->signed_explicitly) {
      relative_move(static_cast<double>(x->value), static_cast<double>(y->value));
    } else {
      finish_move(painter_.physical_to_device(x->value, y->value));
    }
  }

  void relative_move(double steps_x, double steps_y) {
    const double scale = static_cast<double>(state_.scale) / 4.0;
    double x = steps_x * scale;
    double y = steps_y * scale;
    // Turn anticlockwise on the screen (y downward); quarter turns stay exact.
    switch (((state_.angle_degrees % 360) + 360) % 360) {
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
      default: {
        const double radians = static_cast<double>(state_.angle_degrees) * std::numbers::pi / 180.0;
        const double turned_x = x * std::cos(radians) + y * std::sin(radians);
        const double turned_y = -x * std::sin(radians) + y * std::cos(radians);
        x = turned_x;
        y = turned_y;
      }
    }
    finish_move({pen_.x + std::llround(x), pen_.y + std::llround(y)});
  }

  void finish_move(PixelPoint target) {
    if (!no_drawing_) {
      painter_.draw_line_pixels(pen_, target, state_.colour.value_or(painter_.top_colour()));
    }
    if (!return_afterwards_) pen_ = target;
    no_drawing_ = false;
    return_afterwards_ = false;
    painter_.set_last_point(pen_);
    pen_ = painter_.last_point();
  }

  Painter& painter_;
  DrawState& state_;
  std::string_view text_;
  std::size_t position_ = 0;
  PixelPoint pen_;
  bool no_drawing_ = false;
  bool return_afterwards_ = false;
};

}  // namespace

void draw_string(Painter& painter, DrawState& state, std::string_view commands) {
  DrawingStringRun(painter, state, commands).run();
}

}  // namespace console::graphics
