// The answers each program's prompts expect, as key-script texts: the tokens its fuzz
// alphabet adds to the common keys (program_fuzz.h). They lead past the checks at the
// prompts to the deeper screens: numbers in and out of range and beyond single
// precision, texts too long for their rows, the menu choices, yes and no.
#pragma once

#include <span>
#include <string_view>

namespace septet::fuzz::answers {

std::span<const std::string_view> keypad();
std::span<const std::string_view> airview();
std::span<const std::string_view> stormtrack();
std::span<const std::string_view> metcalc();
std::span<const std::string_view> wordquiz();
std::span<const std::string_view> sticky();
std::span<const std::string_view> comets();
// The menu's own keys and every program's answers, for runs that chain through them.
std::span<const std::string_view> menu();

}  // namespace septet::fuzz::answers
