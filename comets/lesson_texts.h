// The narrative texts of the lessons, each given as the rows it fills on the 40-column
// screen. A text is printed as one item: every row but the last is padded with blanks to
// the full 40 columns, so the item wraps between words. The last row stays shorter than
// the screen, so a line end after it does not leave an empty row.
//
// A text starts at column 1 with a leading blank, on the row where the cursor stands
// after the line before it; the short one-line texts and labels live with their screens.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace comets {

inline constexpr int screen_columns = 40;

struct Narrative {
  int first_row;  // where the screen prints it
  std::array<std::string_view, 4> rows;

  int row_count() const;
};

// The item to print: the rows joined, all but the last padded to 40 columns.
std::string text_item(const Narrative& text);

namespace texts {

// The first lesson.
inline constexpr std::string_view introduction_first = "In this program we'll find out what";  // row 7, column 2
inline constexpr std::string_view introduction_second = " comets are made of, why they have";  // row 9
inline constexpr std::string_view introduction_third = " tails, and how they die.";            // row 11
inline constexpr Narrative slow_movement{
    20, {" Night after night it moves slowly", " across the sky in front of the stars."}};
inline constexpr Narrative small_tail{19, {" Inside the orbit of Mars the sun's heat", " gives it a small tail."}};
inline constexpr Narrative tail_pushed{22,
                                       {" Sunlight pushes the tail away, so it", " always points away from the sun."}};
inline constexpr Narrative tail_grows{19, {" its tail grows longer, and its head", " becomes bigger and brighter."}};
inline constexpr Narrative elements{20, {" Elements H, N, O, and C", " are in its ice: water, ammonia, CO2."}};
inline constexpr Narrative halo{19,
                                {" melts and turns into gas.  The gas", " makes a glowing halo around the",
                                 " nucleus.  The halo and the nucleus are", " the head that we see."}};

// The old-comet lesson.
inline constexpr Narrative big_ball{18, {" A comet starts out as a big ball of", " frozen gases, dust, and rocks."}};
inline constexpr Narrative ice_lost{21,
                                    {" Each time it passes near the sun, some",
                                     " of its ice melts and is blown away, and", " the nucleus gets smaller."}};
inline constexpr Narrative rocks_left{
    18, {" When the ice is all gone, the rocks", " and dust that were in it drift on", " along the old orbit."}};
inline constexpr Narrative meteor_swarm{22, {" The old comet has become a swarm of", " meteors."}};
inline constexpr Narrative meteor_showers{
    21, {" When the earth crosses such an orbit,", " the meteors burn up in our air, and we", " see a meteor shower."}};
inline constexpr Narrative melting_away{
    18, {" Comets that pass near the sun melt", " away in a few million years at the", " most."}};
inline constexpr Narrative new_comets{21,
                                      {" So where do new comets come from?", " Many think they fall in from a cloud",
                                       " of comets far beyond the planets."}};

// The orbit lesson.
inline constexpr Narrative orbit_shapes{
    18, {" The planets' orbits are nearly circles,", " but comets move on long ellipses."}};
inline constexpr Narrative far_and_slow{
    21, {" Far from the sun a comet moves slowly,", " so its dots crowd together.  The dots", " are two weeks apart."}};
inline constexpr Narrative crossing_mars{
    18, {" When it crosses the orbit of Mars, the", " sun warms it up, and it grows a halo", " and a tail."}};
// Printed without line ends, one after the other: the second piece goes on on the row
// the first one ends on, the third is too long for what is left of it and starts the
// next row.
inline constexpr Narrative passing_sun{21, {" Near the sun the comet speeds up and", " swings around it quickly."}};
inline constexpr std::string_view going_away = "  Going away,";
inline constexpr Narrative tail_fades{23, {" it slows down again, and its tail", " fades away far from the sun."}};

// Every text above, for the check that each fills its rows.
std::span<const Narrative* const> all();

}  // namespace texts

}  // namespace comets
