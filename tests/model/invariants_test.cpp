// Random command sequences from many seeds: after every roll, enhancement and
// revert the weapon must keep its invariants, and its ledger must equal the
// sum of what each command charged.

#include <gtest/gtest.h>

#include <random>

#include "model/enhancement.h"
#include "model/ledger.h"
#include "model/revert.h"

namespace korvane {
namespace {

// Picks up to four held slots at random.
KeptSet RandomKeptSet(const WeaponState& s, std::mt19937& pick) {
  KeptSet kept;
  // Capping at the star level lets the loop below end. On a weapon without stars it is never
  // entered, so the invalid range 0 to -1 is never built.
  const int wanted = std::uniform_int_distribution<int>(0, std::min(4, s.starLevel))(pick);
  while (static_cast<int>(kept.count()) < wanted) {
    // A slot drawn twice leaves the count as it was, and the loop draws again.
    kept.set(std::uniform_int_distribution<int>(0, s.starLevel - 1)(pick));
  }
  return kept;
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void ExpectRolledWeaponInRange(const WeaponState& s) {
  ASSERT_GE(s.openCount, 2);
  ASSERT_LE(s.openCount, 5);
  ASSERT_EQ(s.open, s.rolledOpen);
  for (int i = 0; i < kAttributeCount; ++i) {
    // The base value of a closed attribute is left unchecked.
    if (!s.rolledOpen[i]) continue;
    const AttributeInfo& info = AttributeTable[i];
    ASSERT_GE(s.baseValue[i], info.baseMin) << "attribute " << i;
    ASSERT_LE(s.baseValue[i], info.baseMax) << "attribute " << i;
  }
}

void ExpectStarInRange(const StarSlot& star) {
  ASSERT_GE(star.bonus, 4);
  ASSERT_LE(star.bonus, 39);
  if (star.bonus >= 30 || star.grade == StarGrade::Iron) {
    ASSERT_TRUE(star.gains.empty());
  }
  if (star.grade == StarGrade::Copper) {
    ASSERT_LE(star.gains.size(), 1);
  }
  for (const AttributeGain& g : star.gains) ASSERT_GE(g.amount, 1);
}

class InvariantSuite : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(InvariantSuite, HoldAfterEveryCommand) {
  Lcg rng(GetParam());
  // Commands are picked by a separate generator, so the choices do not use up the model's own
  // draws.
  std::mt19937 pick(GetParam());
  WeaponState s;
  ResetWeaponState(s);
  RollNewWeapon(s, rng);
  ExpectRolledWeaponInRange(s);
  // Starting from zero also checks that the roll itself costs nothing.
  std::int64_t charged = 0;
  for (int step = 0; step < 400; ++step) {
    // A full weapon must revert. Otherwise about one step in five does, even with no stars.
    const bool enhance = s.starLevel < kMaxStars && pick() % 5 != 0;
    if (enhance) {
      // The price belongs to the level before the attempt, so it is read before EnhanceWeapon
      // raises it.
      charged += EnhanceCost[s.starLevel];
      EnhanceWeapon(s, rng);
      ExpectStarInRange(s.stars[s.starLevel - 1]);
    } else {
      const KeptSet kept = RandomKeptSet(s, pick);
      // The kept stars are copied and priced while the weapon still holds them.
      std::vector<StarSlot> keptStars;
      for (int i = 0; i < s.starLevel; ++i) {
        if (kept.test(i)) keptStars.push_back(s.stars[i]);
      }
      charged += RevertPrice(keptStars);
      RevertStars(s, kept);
    }
    ASSERT_EQ(CheckInvariants(s, true), std::nullopt) << "seed " << GetParam() << " step " << step;
    ASSERT_EQ(s.moneySpent, charged);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InvariantSuite, ::testing::Range(0u, 200u));

// Each run builds its own generator and weapon, so equal results can come only from the seed.
TEST(InvariantSuite, SameSeedSameStarsDrawForDraw) {
  auto run = [](std::uint32_t seed) {
    Lcg rng(seed);
    WeaponState s;
    RollNewWeapon(s, rng);
    for (int i = 0; i < kMaxStars; ++i) EnhanceWeapon(s, rng);
    return s;
  };
  EXPECT_EQ(run(1765843200u), run(1765843200u));
  EXPECT_NE(run(1765843200u), run(1765843201u));
}

}  // namespace
}  // namespace korvane
