/*
 * Holds the key-script texts each program's prompts are tried with, as views of string literals,
 * so no text is owned or freed here. Lists for programs that read numbers go through
 * with_numbers(); the others are returned straight from their arrays. The joined lists are
 * function-local statics built on first call, so the spans handed out stay valid and keep their
 * address. A text's position helps decide which input byte selects it, so inserting or reordering
 * texts changes what a saved input types.
 */
#include "support/answers.h"

#include <iterator>
#include <vector>

namespace septet::fuzz::answers {

namespace {

// Numbers typed at a prompt, in range and far out of it, for the programs that ask for
// numbers.
constexpr std::string_view numbers[] = {
    "0\\r",
    "-0\\r",
    "1\\r",
    "-1\\r",
    ".5\\r",
    "1E+38\\r",
    "-1E+38\\r",
    "3.402824E+38\\r",
    "1E+39\\r",
    "-1D+308\\r",
    "1E-45\\r",
    "&HFFFF\\r",
    "&O777\\r",
    "1E\\r",
    ".\\r",
    "-\\r",
    "12345678901234567890\\r",
    "9.999999E+37\\r",
};

// Puts the shared numbers first, so a program's own texts start at index 18: with the 12 of
// keypad_answers the list has 30.
std::vector<std::string_view> with_numbers(std::span<const std::string_view> own) {
  std::vector<std::string_view> tokens(std::begin(numbers), std::end(numbers));
  tokens.insert(tokens.end(), own.begin(), own.end());
  return tokens;
}

constexpr std::string_view keypad_answers[] = {
    "2345\\r",
    "1-800-GETHELP\\r",
    "23456789\\r",
    "22222222222\\r",
    "222222222222\\r",
    "ABCDEFGHIJK\\r",
    "QZ01*#\\r",
    "y",
    "n",
    "Y",
    "N",
    "yyyyyyyy",
};

constexpr std::string_view airview_answers[] = {
    "y\\r",   "n\\r",   "Y\\r",  "N\\r",  "yes\\r",  "R\\r",   "L\\r",   "O\\r",  "P\\r",     "90\\r",
    "-90\\r", "360\\r", "84\\r", "85\\r", "1000\\r", ".05\\r", "2.5\\r", "13\\r", "32768\\r", "-32769\\r",
};

// One text may hold several entries: "25\r90\r" types a pair from a single input byte. 9.9 and
// 105.1 lie just outside the 10 and 105 used in the pairs.
constexpr std::string_view stormtrack_answers[] = {
    "{down}",
    "{down}{down}\\r",
    "{up}\\r",
    "{right}{right}{right}\\r",
    "25\\r90\\r",
    "10\\r60\\r",
    "35\\r105\\r",
    "9.9\\r",
    "105.1\\r",
    "0\\r",
    "1.2.3\\r",
    "::::\\r",
    "1234567890123456789012345678901234567890\\r",
};

constexpr std::string_view metcalc_answers[] = {
    "1",       "2",          "3",          "4",       "5",           "6",      "7",     "8",
    "98.6\\r", "-459.67\\r", "-273.15\\r", "-500\\r", "100\\r50\\r", "abc\\r", "30\\r", "1013.25\\r",
};

constexpr std::string_view wordquiz_answers[] = {
    "bob\\r",
    "AL\\r",
    "X\\r",
    "QQ\\r",
    "AEIOUYAEIOUYAEIOUYAEIOUY\\r",
    "ANNA MARIA LOUISE DE LA TOUR\\r",
    "y",
    "n",
    "Y",
    "N",
    "1",
    "2",
    "3",
    "4",
    "5",
    "9",
    "1234",
    "123456789",
    "   ",
};

constexpr std::string_view sticky_answers[] = {
    "1", "2", "3", "4", "5", "6", "0", "9", "1        ", "2        ", "3        ", "4        ",
};

constexpr std::string_view comets_answers[] = {
    "1", "2", "3", "4", "3 2 1 ", "1 1 1 ", "4 4 4 ", "        ", "{wait:5000} ",
};

constexpr std::string_view menu_keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "{home}", "{end}"};

}  // namespace

std::span<const std::string_view> keypad() {
  static const std::vector<std::string_view> tokens = with_numbers(keypad_answers);
  return tokens;
}
std::span<const std::string_view> airview() {
  static const std::vector<std::string_view> tokens = with_numbers(airview_answers);
  return tokens;
}
std::span<const std::string_view> stormtrack() {
  static const std::vector<std::string_view> tokens = with_numbers(stormtrack_answers);
  return tokens;
}
std::span<const std::string_view> metcalc() {
  static const std::vector<std::string_view> tokens = with_numbers(metcalc_answers);
  return tokens;
}
std::span<const std::string_view> wordquiz() { return wordquiz_answers; }
std::span<const std::string_view> sticky() { return sticky_answers; }
std::span<const std::string_view> comets() { return comets_answers; }

// Joins the lists by calling their functions, so a new program's list has to be added to the loop
// as well. Repeats are kept: the shared numbers appear four times, once for each list built by
// with_numbers().
std::span<const std::string_view> menu() {
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> tokens(std::begin(menu_keys), std::end(menu_keys));
    for (auto program : {keypad, airview, stormtrack, metcalc, wordquiz, sticky, comets}) {
      for (std::string_view token : program()) tokens.push_back(token);
    }
    return tokens;
  }();
  return all;
}

}  // namespace septet::fuzz::answers
