/*
 * Keeps both quizzes as constant tables and turns a score into the closing lines. result_lines
 * takes the total from the table that questions picks, so the tests for a full score and for one
 * wrong follow the table's size, while the texts spell their numbers out. The spans and text views
 * point at constants that last as long as the program, so a caller may keep them.
 */
#include "comets/question_bank.h"

namespace comets {

namespace {

// The four options of the questions on where a comet is on its orbit.
constexpr std::array<Option, 4> orbit_places{{
    {"cross the orbit", "of Mars."},
    {"cross the orbit", "of Jupiter."},
    {"are closest to", "the sun."},
    {"are farthest from", "the sun."},
}};

// right_option counts from 1, and the frame belongs to that option, so the two change together:
// option 3 covers 152 to 167 downwards, inside the frame's 150 to 172.
constexpr Question first_quiz[] = {
    {.stem = " The nucleus of a comet is made of",
     .options = {{{"carbon dioxide.", ""},
                  {"a halo of gas", "lit by sunlight."},
                  {"frozen gases,", "dust, and rocks."},
                  {"carbon dioxide", "gas and rocks."}}},
     .right_option = 3,
     .frame = {145, 150, 300, 172},
     .message_column = 1,
     .message_erase_tab = 19},
    {.stem = " The halo is made of",
     .options = {{{"light.", ""}, {"a cloud of gas.", ""}, {"ice.", ""}, {"a magnetic field.", ""}}},
     .right_option = 2,
     .frame = {145, 126, 315, 141},
     .message_column = 1,
     .message_erase_tab = 20},
    {.stem = " Comets get tails when they",
     .options = {{{"come close to", "the sun."},
                  {"are very far", "from the sun."},
                  {"hit other comets.", ""},
                  {"are stretched by", "the sun's pull."}}},
     .right_option = 1,
     .frame = {145, 102, 300, 121},
     .message_column = 1,
     .message_erase_tab = 19},
};

// Three of these questions share orbit_places, so reordering its entries would change the
// right_option of each of them.
constexpr Question second_quiz[] = {
    {.stem = " Old comets become",
     .options = {{{"carbon dioxide.", ""}, {"meteor swarms.", ""}, {"asteroids.", ""}, {"fireballs.", ""}}},
     .right_option = 2,
     .frame = {145, 126, 300, 140},
     .message_column = 2,
     .message_erase_tab = 20},
    {.stem = " Comets move fastest when they",
     .options = orbit_places,
     .right_option = 3,
     .frame = {145, 150, 300, 172},
     .message_column = 2,
     .message_erase_tab = 20},
    {.stem = " Comets have the biggest tails when they",
     .stem_column = 1,
     .options = orbit_places,
     .right_option = 3,
     .frame = {145, 150, 305, 172},
     .message_column = 1,
     .message_erase_tab = 20},
    {.stem = " Comets move slowest when they",
     .stem_column = 1,
     .options = orbit_places,
     .right_option = 4,
     .frame = {145, 173, 319, 196},
     .message_column = 1,
     .message_erase_tab = 20},
};

}  // namespace

// Option 4 lands on row 23 and its second line on row 24, beside the message there, which is
// erased only up to a column left of the text.
int option_row(int option) { return 14 + 3 * (option - 1); }

// Character cells are 8 pixels square: row 14 starts at 13 * 8 = 104, column 20 at 152, and two
// rows of text end at 119.
Frame option_area(int option) { return {152, 104 + 24 * (option - 1), 319, 119 + 24 * (option - 1)}; }

std::span<const Question> questions(Quiz quiz) {
  if (quiz == Quiz::first) return first_quiz;
  return second_quiz;
}

std::vector<std::string_view> result_lines(Quiz quiz, int right) {
  const int total = static_cast<int>(questions(quiz).size());
  if (right >= total) return {"You got them all right!", "", " C O N G R A T U L A T I O N S !"};
  // One wrong is tested before the fixed counts, so 2 right passes the first quiz but in the
  // second falls through to a second chance.
  if (right == total - 1) {
    if (quiz == Quiz::first) return {"Two out of three. . . good enough."};
    return {"Three out of four. . . good enough."};
  }
  if (right == 2) return {"You only got two right.", "", " You get a second chance."};
  if (right == 1) return {"You only got one right.", "", " You get a second chance."};
  return {"You got every answer wrong.", "", " You get a review."};
}

}  // namespace comets
