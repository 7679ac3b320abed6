/*
 * Turns typed text into a numeric form with its printed lines, and a numeric form into letter
 * combinations with their places on the listing pages. The numeric form that translate builds is
 * the input of can_list, combination_count and CombinationOdometer, and its length gives the page
 * geometry that combination_position needs. Letters and digits are matched through one shared
 * table, indexed by digit.
 */
#include "keypad/keypad_model.h"

#include <utility>

#include "console/bios.h"
#include "console/colours.h"

namespace keypad {

namespace {

bool is_digit(unsigned char character) { return character >= '0' && character <= '9'; }

bool is_significant(unsigned char character) {
  return is_digit(character) || (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

}  // namespace

const KeypadTable& keypad_table() {
  static const KeypadTable table = {{
      {"0", {"", "", ""}},
      {"1", {"", "", ""}},
      {"2", {"A", "B", "C"}},
      {"3", {"D", "E", "F"}},
      {"4", {"G", "H", "I"}},
      {"5", {"J", "K", "L"}},
      {"6", {"M", "N", "O"}},
      {"7", {"P", "R", "S"}},
      {"8", {"T", "U", "V"}},
      {"9", {"W", "X", "Y"}},
  }};
  return table;
}

ColourSet colour_set_for(int display_kind) {
  using namespace console::colours;
  // On monochrome the highlight has the same colour as the text.
  if (display_kind == console::bios::display_monochrome) return ColourSet{light_grey, black, light_grey};
  return ColourSet{black, light_grey, blue};
}

int significant_character_count(std::string_view typed_text) {
  int count = 0;
  for (char character : typed_text) {
    if (is_significant(static_cast<unsigned char>(character))) ++count;
  }
  return count;
}

bool is_too_long(std::string_view typed_text) {
  return significant_character_count(typed_text) > maximum_significant_characters;
}

// The cast keeps bytes above 127 from turning negative where char is signed, which would pass them
// as 60 or less.
bool offers_combinations(std::string_view typed_text) {
  return !typed_text.empty() && static_cast<unsigned char>(typed_text.front()) <= 60;
}

// Apply it once only: "{" (123) becomes "[" (91), which a second pass would turn into ";" (59).
char capitalised(char character) {
  const auto code = static_cast<unsigned char>(character);
  return code >= 91 ? static_cast<char>(code - 32) : character;
}

bool is_separator(char character) { return std::string_view("-/ ()QZ").find(character) != std::string_view::npos; }

int key_digit_of_letter(char letter) {
  const KeypadTable& table = keypad_table();
  for (int digit = 0; digit < static_cast<int>(table.size()); ++digit) {
    for (const std::string& key_letter : table[static_cast<std::size_t>(digit)].letters) {
      // The size test skips the empty entries of 0 and 1, which have no front character.
      if (key_letter.size() == 1 && key_letter.front() == letter) return digit;
    }
  }
  return -1;
}

// "1-aQ" gives the numeric form "1-2Q" and two lines: digit 1, and letter A on key 2.
Translation translate(std::string_view typed_text) {
  Translation translation;
  for (char typed : typed_text) {
    const char character = capitalised(typed);
    if (is_digit(static_cast<unsigned char>(character))) {
      translation.numeric_form.push_back(character);
      translation.lines.push_back({LineKind::digit, character, character - '0'});
      continue;
    }
    const int key_digit = is_separator(character) ? -1 : key_digit_of_letter(character);
    if (key_digit < 0) {
      // A separator, Q, Z, or a character no key carries: copied through, no line.
      translation.numeric_form.push_back(character);
      continue;
    }
    translation.numeric_form.push_back(static_cast<char>('0' + key_digit));
    translation.lines.push_back({LineKind::letter, character, key_digit});
  }
  return translation;
}

bool can_list(std::string_view numeric_form) {
  return !numeric_form.empty() && numeric_form.size() <= static_cast<std::size_t>(maximum_listing_length);
}

// Each combination takes length + 2 columns. Length 7 gives 80 / 9 = 8 columns of 21 rows, 168 to
// a page. The length must be at least 1: 0 would make page_size 0, by which combination_position
// divides.
PageGeometry page_geometry(int length) {
  PageGeometry geometry;
  geometry.width_columns = length < 7 ? 40 : 80;
  geometry.rows = 4 * length > 20 ? 21 : 4 * length;
  geometry.columns = geometry.width_columns / (length + 2);
  geometry.page_size = geometry.rows * geometry.columns;
  return geometry;
}

// With length 7, number 22 is place 21: row 3, column 10. Number 168 is the last place, row 23,
// column 64, and fills the page; 169 is back at row 3, column 1.
PagePosition combination_position(std::int64_t number, int length, const PageGeometry& geometry) {
  const std::int64_t place = (number - 1) % geometry.page_size;
  PagePosition position;
  position.row = static_cast<int>(place % geometry.rows) + first_listing_row;
  position.column = static_cast<int>(place / geometry.rows) * (length + 2) + 1;
  position.fills_page = place == geometry.page_size - 1;
  return position;
}

// "2-10" gives 3, and a form without digits 2 to 9 gives 1, the form itself.
std::int64_t combination_count(std::string_view numeric_form) {
  std::int64_t count = 1;
  for (char character : numeric_form) {
    if (character >= '2' && character <= '9') count *= 3;
  }
  return count;
}

CombinationOdometer::CombinationOdometer(std::string numeric_form)
    : combination_(std::move(numeric_form)),
      key_digits_(combination_.size(), 0),
      letter_choices_(combination_.size(), 1) {
  for (std::size_t position = 0; position < combination_.size(); ++position) {
    const auto character = static_cast<unsigned char>(combination_[position]);
    // The digits are kept apart because build_combination overwrites them in combination_ with
    // letters.
    if (is_digit(character)) key_digits_[position] = character - '0';
  }
  build_combination();
}

// "23" runs AD, AE, AF, BD and so on to CF, then returns false. By then the choices have wrapped
// to 1 while the text still reads CF, so callers must stop at the first false; another call would
// go on with AE.
bool CombinationOdometer::advance() {
  for (std::size_t position = combination_.size(); position > 0; --position) {
    const std::size_t index = position - 1;
    if (key_digits_[index] < 2) continue;  // 0, 1 and separators carry at once
    if (++letter_choices_[index] <= 3) {
      build_combination();
      return true;
    }
    letter_choices_[index] = 1;
  }
  return false;
}

void CombinationOdometer::build_combination() {
  const KeypadTable& table = keypad_table();
  for (std::size_t position = 0; position < combination_.size(); ++position) {
    const int digit = key_digits_[position];
    // Keys 0 and 1 have no letters, and other characters are held as 0, so these positions keep
    // their text.
    if (digit < 2) continue;
    const auto& letters = table[static_cast<std::size_t>(digit)].letters;
    combination_[position] = letters[static_cast<std::size_t>(letter_choices_[position] - 1)].front();
  }
}

}  // namespace keypad
