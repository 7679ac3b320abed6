// The character-level reading shared by the drawing-string and the music-string
// languages. Both are strings of one-letter commands, small or capital, with any number
// of blanks and semicolons between them; a command may be followed by a number, written
// as digits (after a sign where the language allows one) or as "=" + the name of a
// variable + ";", whose value comes from a table of named values that the caller hands
// in. The languages themselves (what each command means, which numbers are allowed) live
// in console/graphics/draw_string and console/sound/music_string.
//
// A fault is a RuntimeError (illegal function call) of one line that quotes the string
// (control characters shown as blanks, a long string cut short), says what is wrong and
// gives the position of the command, counting from 1. Numbers in the messages are shown
// as typed, never as the value they were held at.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace console {

// A named value that a string may refer to as "=name;" (names compare without regard to
// case, as variable names do). Any kind of number may be given: {"note", 37}.
struct StringVariable {
  constexpr StringVariable() = default;
  template <typename Number>
  requires std::is_arithmetic_v<Number>
  constexpr StringVariable(std::string_view variable_name, Number variable_value)
      : name(variable_name), value(static_cast<double>(variable_value)) {}

  std::string_view name;
  double value = 0.0;
};

// A number read after a command.
struct CommandNumber {
  // The value, held within +-CommandScanner::number_limit; a variable's value rounded to
  // the nearest whole number, halves away from zero.
  long long value = 0;
  bool signed_explicitly = false;  // "+" or "-" written before the digits
  std::string_view typed;          // as written: "300", "- 8" or "=note;"
  std::optional<double> variable;  // the variable's own value, for "=name;"

  // The number for a message: the typed text, and a variable's value after it.
  std::string shown() const;
};

enum class Sign { refused, allowed };

class CommandScanner {
 public:
  // Numbers beyond this are held at it: the drawing pen then lies far off the screen,
  // and every range check still sees a number outside its range.
  static constexpr long long number_limit = 1'000'000'000;

  // `language` names the kind of string in messages ("music string").
  CommandScanner(std::string_view language, std::string_view text, std::span<const StringVariable> variables = {});

  // The next command letter, upper-cased, after blanks and semicolons; empty at the end.
  std::optional<char> next_command();
  // Where the command last returned by next_command() stands (from 0).
  std::size_t command_position() const { return command_position_; }

  // After blanks: the next character, upper-cased, without taking it; '\0' at the end.
  char peek();
  // After blanks: takes the next character when it is `character` (compared upper-cased).
  bool next_is(char character);
  // After blanks: takes the next character when it is `character`, else fails with `problem`.
  void expect(char character, std::string_view problem);

  // After blanks: digits, with an optional sign when allowed, or "=name;". Empty when no
  // number follows; a bad or unknown variable reference fails.
  std::optional<CommandNumber> number(Sign sign = Sign::refused);
  // The same, failing with `problem` when no number follows.
  CommandNumber required_number(std::string_view problem, Sign sign = Sign::refused);

  // Fails at the current command.
  [[noreturn]] void fail(std::string_view problem) const;
  // Fails at the current position (what is missing is missing here).
  [[noreturn]] void fail_here(std::string_view problem) const;
  // "T 300 is outside 32-255" at the current command.
  [[noreturn]] void fail_outside(std::string_view command, const CommandNumber& number, std::string_view range) const;
  // The number's value when it lies in low-high; otherwise fails as fail_outside does,
  // the range written "32-255", or "-360 to 360" when it reaches below 0.
  int within(std::string_view command, const CommandNumber& number, int low, int high) const;
  // "unknown command 'Z'" for the current command.
  [[noreturn]] void fail_unknown_command() const;

 private:
  bool at_end() const { return position_ >= text_.size(); }
  void skip_blanks();
  [[noreturn]] void fail_at(std::string_view problem, std::size_t position) const;
  CommandNumber variable_reference();

  std::string_view language_;
  std::string_view text_;
  std::span<const StringVariable> variables_;
  std::size_t position_ = 0;
  std::size_t command_position_ = 0;
};

}  // namespace console
