// The logic of keypad, free of any screen: the telephone keypad table, the check of a
// typed number, its translation into lines and a numeric form, the page geometry of the
// combination listing, and the odometer that walks through every letter combination.
//
// A typed character is first capitalised (codes of 91 and above lose 32). Digits give a
// line with their three letters; the separators "-", "/", " ", "(", ")" and the letters
// Q and Z (which no key carries) stand unchanged in the numeric form and give no line;
// letters give a line with their key digit. Every other character (such as "#", "*",
// "." or what capitalising turns "{" into) has no key: it is copied through unchanged
// like a separator and gives no line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keypad {

// --- The keypad table ---------------------------------------------------------------

struct KeypadEntry {
  std::string digit;                   // the digit itself, "0" to "9"
  std::array<std::string, 3> letters;  // its letters in order; three empty ones for 0 and 1
};

using KeypadTable = std::array<KeypadEntry, 10>;

// The table in digit order: 2 ABC, 3 DEF, 4 GHI, 5 JKL, 6 MNO, 7 PRS, 8 TUV, 9 WXY.
const KeypadTable& keypad_table();

// --- Colours ------------------------------------------------------------------------

struct ColourSet {
  int text = 0;
  int background = 7;
  int highlight = 1;
};

// The display kind is the equipment byte masked with 0x30: 0x30 is monochrome, the
// other values are colour displays.
ColourSet colour_set_for(int display_kind);

// The fixed colours of the screens, whatever the display.
inline constexpr int digit_label_colour = 5;  // "POSSIBLE LETTERS: " and the title
inline constexpr int digit_letters_colour = 4;
inline constexpr int letter_colour = 2;  // a letter line's letter and "NUMERIC: "
inline constexpr int credits_colour = 4;
inline constexpr int credits_second_colour = 6;

// --- Checking a typed number ----------------------------------------------------------

inline constexpr int maximum_significant_characters = 11;

// Digits and letters (byte comparison); blanks and punctuation do not count.
int significant_character_count(std::string_view typed_text);
bool is_too_long(std::string_view typed_text);

// The combinations are offered when the first typed character (before capitalising)
// has a code of 60 or less: a digit, a blank or punctuation, not a letter.
bool offers_combinations(std::string_view typed_text);

// --- Translation --------------------------------------------------------------------

// Codes of 91 and above lose 32, so lower-case letters become capitals.
char capitalised(char character);

// True for "-", "/", " ", "(", ")", "Q" and "Z": copied into the numeric form as they are.
bool is_separator(char character);

// The key digit of a capital letter that some key carries, or -1.
int key_digit_of_letter(char letter);

enum class LineKind { digit, letter };

// One printed line of the translation. For a digit line `character` is the digit and
// `key_digit` its value; for a letter line `character` is the capitalised letter.
struct TranslationLine {
  LineKind kind = LineKind::digit;
  char character = '0';
  int key_digit = 0;
  bool operator==(const TranslationLine&) const = default;
};

struct Translation {
  std::vector<TranslationLine> lines;
  // One character for every typed character: the digit, a letter's key digit, or the
  // character itself.
  std::string numeric_form;
};

Translation translate(std::string_view typed_text);

// --- The combination listing ----------------------------------------------------------

inline constexpr int maximum_listing_length = 15;

// Only numeric forms of 1 to 15 characters are listed.
bool can_list(std::string_view numeric_form);

struct PageGeometry {
  int width_columns = 40;  // screen width of the listing pages
  int rows = 0;            // combinations down one column
  int columns = 0;         // columns of combinations across a page
  int page_size = 0;       // rows x columns
  bool operator==(const PageGeometry&) const = default;
};

// For a numeric form of `length` characters (1 to 15).
PageGeometry page_geometry(int length);

// The listing header and the first row the combinations use.
inline constexpr std::string_view listing_heading =
    "  The following combinations of letters match the phone number you typed.";
inline constexpr int first_listing_row = 3;

struct PagePosition {
  int row = 0;
  int column = 0;
  bool fills_page = false;  // the last place on its page: the page prompt follows
  bool operator==(const PagePosition&) const = default;
};

// Where combination number `number` (from 1) stands: pages fill column by column.
PagePosition combination_position(std::int64_t number, int length, const PageGeometry& geometry);

// 3 to the power of the number of positions holding a digit 2 to 9.
std::int64_t combination_count(std::string_view numeric_form);

// Walks through the combinations of a numeric form like an odometer whose rightmost
// position turns fastest: every digit 2 to 9 takes the first, second and third letter
// of its key; every other character stays as it is.
class CombinationOdometer {
 public:
  explicit CombinationOdometer(std::string numeric_form);

  const std::string& combination() const { return combination_; }
  // Moves to the next combination; false when the enumeration is complete (the
  // combination is then left unchanged).
  bool advance();

 private:
  void build_combination();

  std::string combination_;
  std::vector<int> key_digits_;      // d(p): the digit at each position, else 0
  std::vector<int> letter_choices_;  // i(p): 1 to 3
};

}  // namespace keypad
