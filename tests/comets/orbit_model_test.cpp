// The orbit table and its tails, without a back-end.
#include "comets/orbit_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace comets {
namespace {

TEST(OrbitModel, StartsAtTheAphelionAndClimbsOnePixelAStep) {
  const OrbitTable table = compute_orbit();
  EXPECT_EQ(table[0], (OrbitPoint{269, 69}));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(table[static_cast<std::size_t>(i)], (OrbitPoint{269, 69 - i})) << i;
  // The last point comes back next to the first, three pixels short of a whole turn.
  EXPECT_EQ(table[160], (OrbitPoint{269, 72}));
  EXPECT_EQ(table[84], (OrbitPoint{47, 71}));
}

TEST(OrbitModel, PassesCloseToTheSunAtPerihelionAndNeverOnColumn70) {
  const OrbitTable table = compute_orbit();
  for (int i = 83; i <= 85; ++i) {
    const OrbitPoint p = table[static_cast<std::size_t>(i)];
    EXPECT_LT(std::hypot(p.x - sun_x, p.y - sun_y), 24) << i;
    EXPECT_LT(p.x, sun_x) << "the perihelion is left of the sun";
  }
  for (const OrbitPoint& p : table) EXPECT_NE(p.x, 70);
  EXPECT_EQ(table[79].x, 69);
  EXPECT_EQ(table[88].x, 74);
}

TEST(OrbitModel, TailsOnlyNearTheSunLongestAtPerihelion) {
  const OrbitTable table = compute_orbit();
  int longest = 0;
  for (int i = 0; i < orbit_point_count; ++i) {
    const auto tail = tail_of(table[static_cast<std::size_t>(i)]);
    EXPECT_EQ(tail.has_value(), i >= 72 && i <= 93) << i;
    if (tail) longest = std::max(longest, tail->length);
  }
  EXPECT_EQ(longest, 12);
  EXPECT_EQ(tail_of(table[93])->length, 0);
  EXPECT_EQ(tail_of(table[72])->length, -1);
  // A tail points away from the sun: at the perihelion, to the left.
  const auto perihelion = tail_of(table[84]);
  EXPECT_LT(perihelion->end_x, static_cast<float>(table[84].x));
}

TEST(OrbitModel, TheTailDirectionIsDefinedEverywhere) {
  // Straight above and below x = 70, and on the sun's own row there.
  EXPECT_FLOAT_EQ(tail_direction({70, 50}), 1.5707964f);
  EXPECT_FLOAT_EQ(tail_direction({70, 90}), -1.5707964f);
  EXPECT_EQ(tail_direction({70, 69}), 0.0f);
  for (int x = 0; x < 120; ++x) {
    for (int y = 0; y < 140; y += 7) {
      const auto tail = tail_of({x, y});
      if (tail) {
        EXPECT_TRUE(std::isfinite(tail->end_x) && std::isfinite(tail->end_y)) << x << "," << y;
      }
    }
  }
  // Left of the sun the direction turns round: a point left of it points further left.
  EXPECT_NEAR(tail_direction({50, 69}), 3.14f, 1e-6);
}

TEST(OrbitModel, NotesRiseToEightyTwoAtPointEighty) {
  EXPECT_EQ(orbit_note(1), 3);
  EXPECT_EQ(orbit_note(80), 82);
  EXPECT_EQ(orbit_note(160), 2);
}

}  // namespace
}  // namespace comets
