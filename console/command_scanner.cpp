/*
 * Reads a command string from left to right for a language named by the caller, and reports faults
 * as a RuntimeError that quotes the string. next_command takes a command letter and remembers its
 * place; peek, next_is and number then read the arguments from the shared position. Range and
 * unknown-command faults point at the remembered letter, the others at the place where reading
 * stopped or at the = of a variable.
 */
#include "console/command_scanner.h"

#include <algorithm>
#include <cmath>

#include "console/number_text.h"
#include "console/runtime_error.h"

namespace console {
namespace {

// Folds ASCII letters only, whatever the locale, and leaves other bytes as they are.
char upper(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool is_blank(char character) {
  return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

bool is_digit(char character) { return character >= '0' && character <= '9'; }

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// A text as shown in a message: cut short when it is longer than `longest`.
std::string shortened(std::string_view text, std::size_t longest) {
  // The dots count towards the limit: 41 characters with a limit of 40 become 37 and three dots.
  // The limit must be at least 3, or the subtraction wraps round.
  if (text.size() <= longest) return std::string(text);
  return std::string(text.substr(0, longest - 3)) + "...";
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string CommandNumber::shown() const {
  std::string text = shortened(typed, 40);
  // A variable is shown with the value it held, as in "=note; (200)", since the typed text alone
  // would not tell what was wrong.
  if (variable) {
    std::string value = number_text_double(*variable);
    if (value.front() == ' ') value.erase(0, 1);
    text += " (" + value + ")";
  }
  return text;
}

CommandScanner::CommandScanner(std::string_view language, std::string_view text,
                               std::span<const StringVariable> variables)
    : language_(language), text_(text), variables_(variables) {}

void CommandScanner::skip_blanks() {
  while (!at_end() && is_blank(text_[position_])) ++position_;
}

// Semicolons between commands are skipped like blanks, so a string of nothing else yields no
// command.
std::optional<char> CommandScanner::next_command() {
  while (!at_end() && (is_blank(text_[position_]) || text_[position_] == ';')) ++position_;
  if (at_end()) return std::nullopt;
  command_position_ = position_;
  return upper(text_[position_++]);
}

// Moves past blanks but leaves the character itself unread; '\0' stands for the end.
char CommandScanner::peek() {
  skip_blanks();
  return at_end() ? '\0' : upper(text_[position_]);
}

bool CommandScanner::next_is(char character) {
  if (at_end() || peek() != upper(character)) return false;
  ++position_;
  return true;
}

void CommandScanner::expect(char character, std::string_view problem) {
  if (!next_is(character)) fail_here(problem);
}

// Without a digit the result is empty and the position goes back to before the sign, so the caller
// can read that sign as something else. Blanks may follow the sign: "- 12" gives -12.
std::optional<CommandNumber> CommandScanner::number(Sign sign) {
  skip_blanks();
  if (!at_end() && text_[position_] == '=') return variable_reference();
  const std::size_t start = position_;
  CommandNumber number;
  bool negative = false;
  if (sign == Sign::allowed && !at_end() && (text_[position_] == '+' || text_[position_] == '-')) {
    negative = text_[position_] == '-';
    number.signed_explicitly = true;
    ++position_;
    skip_blanks();
  }
  if (at_end() || !is_digit(text_[position_])) {
    position_ = start;
    return std::nullopt;
  }
  while (!at_end() && is_digit(text_[position_])) {
    // Capping at every digit keeps a long run from overflowing; the capped value still fails a
    // range check whose upper bound is below number_limit.
    number.value = std::min(number_limit, number.value * 10 + (text_[position_] - '0'));
    ++position_;
  }
  if (negative) number.value = -number.value;
  number.typed = text_.substr(start, position_ - start);
  return number;
}

CommandNumber CommandScanner::variable_reference() {
  const std::size_t start = position_;  // at the "="
  const std::size_t end = text_.find(';', start + 1);
  // A missing semicolon leaves the name empty, so it ends in the same error as a blank name.
  const std::string_view name =
      end == std::string_view::npos ? std::string_view{} : trimmed(text_.substr(start + 1, end - start - 1));
  if (name.empty()) fail_at("= must be followed by a variable name and ;", start);
  const auto found = std::find_if(variables_.begin(), variables_.end(),
                                  [name](const StringVariable& variable) { return same_name(variable.name, name); });
  if (found == variables_.end()) fail_at("unknown variable \"" + shortened(name, 40) + "\"", start);
  // Tested before the clamp, which lets a NaN through, and converting that to an integer is
  // undefined.
  if (!std::isfinite(found->value)) {
    fail_at("variable \"" + shortened(name, 40) + "\" is not a finite number", start);
  }
  position_ = end + 1;
  CommandNumber number;
  // Clamped while still a double, because converting one too large for long long is undefined. A
  // value of 2.5 becomes 3 and -2.5 becomes -3.
  const double held = std::clamp(found->value, -static_cast<double>(number_limit), static_cast<double>(number_limit));
  number.value = static_cast<long long>(std::round(held));  // halves away from zero
  number.typed = text_.substr(start, position_ - start);
  // Keeps the value unrounded and unclamped, for messages.
  number.variable = found->value;
  return number;
}

CommandNumber CommandScanner::required_number(std::string_view problem, Sign sign) {
  std::optional<CommandNumber> found = number(sign);
  // fail_here throws, so the line below is reached only with a number.
  if (!found) fail_here(problem);
  return *found;
}

void CommandScanner::fail(std::string_view problem) const { fail_at(problem, command_position_); }

void CommandScanner::fail_here(std::string_view problem) const { fail_at(problem, position_); }

void CommandScanner::fail_outside(std::string_view command, const CommandNumber& number, std::string_view range) const {
  fail(std::string(command) + " " + number.shown() + " is outside " + std::string(range));
}

// Compares in the wide type and narrows afterwards, so a huge number cannot wrap into the range.
int CommandScanner::within(std::string_view command, const CommandNumber& number, int low, int high) const {
  if (number.value < low || number.value > high) {
    // A hyphen after a negative bound would be hard to read: -5 and 5 give "-5 to 5", 0 and 84
    // give "0-84".
    const std::string separator = low < 0 ? " to " : "-";
    fail_outside(command, number, std::to_string(low) + separator + std::to_string(high));
  }
  return static_cast<int>(number.value);
}

// Needs an earlier next_command, whose position it reads. Control characters and bytes from 0x7F
// up are given by code, as they may not print.
void CommandScanner::fail_unknown_command() const {
  const auto code = static_cast<unsigned char>(text_[command_position_]);
  if (code < 0x20 || code >= 0x7F) {
    fail("unknown command (character code " + std::to_string(code) + ")");
  }
  fail(std::string("unknown command '") + text_[command_position_] + "'");
}

void CommandScanner::fail_at(std::string_view problem, std::size_t position) const {
  // Positions count from 0 inside and from 1 in the message, and refer to the whole string even
  // when the quoted part is cut at 80 characters.
  std::string message = "Illegal function call: " + std::string(language_) + " \"" + shortened(text_, 80) +
                        "\": " + std::string(problem) + " at character " + std::to_string(position + 1);
  // One line whatever the string holds.
  for (char& character : message) {
    const auto code = static_cast<unsigned char>(character);
    if (code < 0x20 || code == 0x7F) character = ' ';
  }
  throw RuntimeError(ErrorCode::illegal_function_call, message);
}

}  // namespace console
