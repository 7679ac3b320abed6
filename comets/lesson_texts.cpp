/*
 * Joins the rows of a narrative into one string for printing, and lists the narratives for
 * checking.
 */
#include "comets/lesson_texts.h"

namespace comets {

int Narrative::row_count() const {
  int count = 0;
  for (const std::string_view row : rows) {
    if (!row.empty()) ++count;
  }
  return count;
}

// Rows must be filled from the front: an empty one in between would lower the count and drop the
// last row.
std::string text_item(const Narrative& text) {
  std::string item;
  const int count = text.row_count();
  for (int i = 0; i < count; ++i) {
    const std::string_view row = text.rows[static_cast<std::size_t>(i)];
    item += row;
    // A row of 34 characters gets 6 blanks; the size test also keeps the unsigned subtraction from
    // wrapping round.
    if (i + 1 < count && row.size() < screen_columns) item.append(screen_columns - row.size(), ' ');
  }
  return item;
}

namespace texts {

// The array is static, so the span outlives the call; a new Narrative must be added by hand.
std::span<const Narrative* const> all() {
  static constexpr const Narrative* every[] = {
      &slow_movement, &small_tail,   &tail_pushed,  &tail_grows,    &elements,       &halo,
      &big_ball,      &ice_lost,     &rocks_left,   &meteor_swarm,  &meteor_showers, &melting_away,
      &new_comets,    &orbit_shapes, &far_and_slow, &crossing_mars, &passing_sun,    &tail_fades,
  };
  return every;
}

}  // namespace texts

}  // namespace comets
