// Which attribute a gain goes to, for every pattern of open attributes a
// weapon can have and every pick: the v-th open attribute, or on a choice of
// 90 or more the v-th closed one, counted from attribute 0 upward.

#include <gtest/gtest.h>

#include <vector>

#include "model/enhancement.h"

namespace korvane {
namespace {

WeaponState WithOpenMask(unsigned mask) {
  WeaponState s;
  for (int a = 0; a < kAttributeCount; ++a) {
    s.open[a] = static_cast<std::uint8_t>((mask >> a) & 1u);
    s.rolledOpen[a] = s.open[a];
    s.openCount += s.open[a];
  }
  return s;
}

// The v-th (1-based) attribute whose open flag is `open`, by a plain walk.
int NthAttribute(const WeaponState& s, int v, bool open) {
  for (int a = 0; a < kAttributeCount; ++a) {
    if ((s.open[a] != 0) == open && --v == 0) return a;
  }
  return -1;
}

// A Copper star of two points with one bonus point: its one gain of one
// point goes where `choice` and the pick draw `v - 1` send it.
int GainAttribute(WeaponState& s, int choice, int v) {
  ScriptedDraws draws({0, 5, 0, choice, 0, v - 1, 0, 0});
  GenerateStar(s, 0, StarGrade::Copper, draws);
  return s.stars[0].gains[0].attribute;
}

class GainAttributeTest : public ::testing::TestWithParam<bool> {};

TEST_P(GainAttributeTest, PicksTheVthAttributeForEveryOpenPattern) {
  const bool opening = GetParam();
  for (unsigned mask = 0; mask < (1u << kAttributeCount); ++mask) {
    const WeaponState before = WithOpenMask(mask);
    if (before.openCount < 2 || before.openCount > kMaxOpenAttributes) continue;
    // With eleven open, a choice of 90 or more adds to an open one.
    const bool opens = opening && before.openCount < kMaxOpenAttributes;
    const int candidates = opens ? kAttributeCount - before.openCount : before.openCount;
    for (int v = 1; v <= candidates; ++v) {
      WeaponState s = before;
      const int got = GainAttribute(s, opening ? 95 : 10, v);
      ASSERT_EQ(got, NthAttribute(before, v, !opens)) << "mask " << mask << ", v " << v;
      ASSERT_EQ(s.openCount, before.openCount + (opens ? 1 : 0));
      ASSERT_EQ(s.open[got], 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, GainAttributeTest, ::testing::Values(false, true),
                         [](const auto& p) {
                           return p.param ? "OpensAClosedOne" : "AddsToAnOpenOne";
                         });

}  // namespace
}  // namespace korvane
