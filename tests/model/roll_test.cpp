/*
 * Checks how RollNewWeapon turns a sequence of draws into a weapon's open attributes and base
 * values. The table cases feed it scripted draws, so every choice can be worked out by hand, and
 * the last test uses seeded generators to show that a roll depends on nothing but its draws.
 * Attributes 0 and 1 end up open in each table case, whether picked or not.
 */
#include <gtest/gtest.h>

#include "model/enhancement.h"

namespace korvane {
namespace {

using Flags = std::array<std::uint8_t, kAttributeCount>;
using Values = std::array<std::int32_t, kAttributeCount>;

// The draws stand in the order the roll takes them: the number of picks, the picks, a value for
// each pick, then the values of attributes 0 and 1. The name becomes part of the test's name, so
// it must be unique and free of spaces.
struct RollCase {
  const char* name;
  std::vector<int> draws;
  Flags open;
  Values baseValues;
  int openCount;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class RollNewWeaponTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollNewWeaponTest, OpensTheDrawnAttributesWithTheirBaseValues) {
  const RollCase& c = GetParam();
  ScriptedDraws draws(c.draws);
  WeaponState s;
  RollNewWeapon(s, draws);
  // Three picks take 1 + 3 + 3 + 2 = 9 draws and two picks take 7; a leftover would mean that a
  // step was skipped.
  EXPECT_EQ(draws.Remaining(), 0u) << "a roll makes 2n + 3 draws";
  EXPECT_EQ(s.open, c.open);
  EXPECT_EQ(s.rolledOpen, c.open);
  EXPECT_EQ(s.baseValue, c.baseValues);
  EXPECT_EQ(s.openCount, c.openCount);
  EXPECT_EQ(CheckInvariants(s, true), std::nullopt);
}

// Picking 0 or 1 still uses up a value draw, whose result is then overwritten. In the second case
// draws 5 and 5 would give 35 twice, but 6 and 7 replace them with 30 + 6 % 6 = 30 and 30 + 7 % 6
// = 31, and the open count stays 2.
INSTANTIATE_TEST_SUITE_P(Cases, RollNewWeaponTest,
                         ::testing::Values(
                             // Three picks (draw 1): swaps bring 4, 0 and 9 to the end.
                             // Values 30 + 25 % 21 for 4, 30 + 3 % 6 for 0, then
                             // replaced by the fixed pair's 30 + 100 % 6, and 3 + 7 % 4
                             // for 9; attribute 1 gets 30 + 2 % 6.
                             RollCase{"ThreePicksOneOfThemAttributeZero",
                                      {1, 4, 0, 9, 25, 3, 7, 100, 2},
                                      {1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0},
                                      {34, 32, 0, 0, 34, 0, 0, 0, 0, 6, 0, 0},
                                      4},
                             // Two picks that are exactly attributes 0 and 1.
                             RollCase{"TwoPicksAreTheFixedPair",
                                      {0, 0, 1, 5, 5, 6, 7},
                                      {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                      {30, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                      2},
                             // Three picks 5, 6 and 7 beside the fixed pair.
                             RollCase{"ThreePicksBesideTheFixedPair",
                                      {1, 5, 6, 7, 20, 0, 201, 11, 5},
                                      {1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0},
                                      {35, 35, 0, 0, 0, 50, 30, 100, 0, 0, 0, 0},
                                      5}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RollNewWeaponTest, SameSeedGivesTheSameWeapon) {
  for (std::uint32_t seed : {0u, 1u, 1765800000u, 4294967295u}) {
    Lcg a(seed), b(seed);
    WeaponState first, second;
    RollNewWeapon(first, a);
    RollNewWeapon(second, b);
    EXPECT_EQ(first, second) << "seed " << seed;
    // Equal end states show that both rolls also used up the same number of draws.
    EXPECT_EQ(a.State(), b.State());
  }
}

}  // namespace
}  // namespace korvane
