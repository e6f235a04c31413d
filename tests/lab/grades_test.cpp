#include "lab/grades.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lab/goal.h"
#include "lab/policy.h"
#include "model/enhancement.h"

namespace korvane::lab {
namespace {

// Weapons the model itself produced: a roll, then random attempts and
// reverts keeping random held slots.
std::vector<WeaponState> RandomWeapons(int count) {
  std::vector<WeaponState> weapons;
  Lcg choices(99);
  for (int seed = 0; seed < count; ++seed) {
    Lcg rng(static_cast<std::uint32_t>(seed));
    WeaponState s;
    RollNewWeapon(s, rng);
    for (int step = choices.Draw() % 40; step > 0; --step) {
      if (s.starLevel < kMaxStars && choices.Draw() % 5 != 0) {
        EnhanceWeapon(s, rng);
        continue;
      }
      KeptSet kept;
      for (int i = 0; i < s.starLevel && kept.count() < kMaxKeptStars; ++i)
        kept.set(i, choices.Draw() % 2 == 0);
      RevertStars(s, kept);
    }
    weapons.push_back(s);
  }
  return weapons;
}

// The held grades counted straight from the slots.
GradeMix CountDirectly(const WeaponState& s, KeptSet slots) {
  GradeMix m;
  for (int i = 0; i < s.starLevel; ++i) {
    if (!slots.test(i)) continue;
    if (s.stars[i].grade == StarGrade::Gold) ++m.gold;
    else if (s.stars[i].grade == StarGrade::Silver) ++m.silver;
    else ++m.other;
  }
  return m;
}

TEST(GradeViewTest, GoalTestsMatchTheWeaponsOwnCounts) {
  for (const WeaponState& s : RandomWeapons(300)) {
    const GradeMix held = HeldGrades(s);
    ASSERT_EQ(held, CountDirectly(s, KeptSet().set()));
    ASSERT_EQ(held.gold, s.goldStars);
    for (int k = 1; k <= kMaxStars; ++k) {
      EXPECT_EQ(GradeGoalReached({Goal::Kind::GoldStars, k}, held), s.goldStars >= k);
      EXPECT_EQ(GradeGoalReached({Goal::Kind::SilverStars, k}, held),
                held.gold + held.silver >= k);
      EXPECT_EQ(GoalReached(s, {Goal::Kind::SilverStars, k}), held.gold + held.silver >= k);
    }
  }
}

// For every keep choice of every weapon: the price of the kept grades is
// what the model's revert charges, and the slots picked for that mix hold
// exactly those grades.
TEST(GradeViewTest, KeepPriceAndSlotsMatchTheModelForEveryKeepChoice) {
  int choices = 0;
  for (const WeaponState& s : RandomWeapons(120)) {
    for (unsigned bits = 0; bits < (1u << s.starLevel); ++bits) {
      const KeptSet kept(bits);
      if (kept.count() > kMaxKeptStars) continue;
      const GradeMix mix = CountDirectly(s, kept);
      ASSERT_EQ(KeepPrice(mix), RevertPrice(s, kept));
      ASSERT_EQ(KeepPriceOf(MixIndex(mix)), RevertPrice(s, kept));
      ASSERT_EQ(CountDirectly(s, SlotsForMix(s, mix)), mix);
      ++choices;
    }
  }
  EXPECT_GT(choices, 1000);
}

TEST(GradeViewTest, MixNumbersRoundTripWithKeepableMixesFirst) {
  std::set<int> seen;
  for (int i = 0; i < kMixCount; ++i) {
    const GradeMix& m = MixOfIndex(i);
    EXPECT_EQ(MixIndex(m), i);
    EXPECT_EQ(i < kKeptMixCount, m.Stars() <= kMaxKeptStars) << i;
    seen.insert(m.gold * 100 + m.silver * 10 + m.other);
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kMixCount));
}

TEST(GradeViewTest, RefusesImpossibleKeeps) {
  const WeaponState s = RandomWeapons(40).back();
  const GradeMix held = HeldGrades(s);
  EXPECT_THROW(SlotsForMix(s, {held.gold + 1, held.silver, held.other}), std::invalid_argument);
  EXPECT_THROW(KeepPrice({5, 0, 0}), std::invalid_argument);
  EXPECT_THROW(GradeGoalReached({Goal::Kind::BonusSum, 10}, held), std::invalid_argument);
}

TEST(PolicyTest, KeepRulePoliciesRevertOnlyAtEightStars) {
  const Policy p = Policy::FromKeepRule(KeepRule::SilverPlus);
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    for (int luck : {0, 650, kLuckLimit - 1}) {
      const Decision d = p.Decide(luck, held);
      ASSERT_EQ(d.revert, held.Stars() == kMaxStars) << mix;
      if (d.revert) {
        ASSERT_EQ(d.keep, KeptMix(KeepRule::SilverPlus, held));
      }
    }
  }
}

// Below the fewest stars at which any decision reverts, the Monte Carlo asks
// nothing; the figure follows every Set, undoing included.
TEST(PolicyTest, FewestStarsToRevertFollowsTheTable) {
  Policy p = Policy::FromKeepRule(KeepRule::Gold);
  const Policy start = p;
  EXPECT_EQ(p.FewestStarsToRevert(), kMaxStars);
  struct Step {
    int luck;
    GradeMix held;
    Decision decision;
    int fewest;
  };
  const Step steps[] = {
      {7, {1, 0, 2}, {true, {1, 0, 0}}, 3},  // a revert at three stars
      {9, {0, 0, 1}, {true, {}}, 1},         // and one at a single star
      {9, {0, 0, 1}, {true, {0, 0, 1}}, 1},  // a different keep, still a revert
      {9, {0, 0, 1}, {}, 3},                 // the single star goes on again
      {7, {1, 0, 2}, {}, kMaxStars},         // and so does the three
  };
  for (const Step& step : steps) {
    p.Set(step.luck, step.held, step.decision);
    EXPECT_EQ(p.FewestStarsToRevert(), step.fewest) << step.held.Stars();
  }
  EXPECT_EQ(p, start);
}

struct BadDecision {
  std::string name;
  GradeMix held;
  Decision decision;
};

class PolicyRefusesTest : public ::testing::TestWithParam<BadDecision> {};

TEST_P(PolicyRefusesTest, ThrowsAndChangesNothing) {
  Policy p = Policy::FromKeepRule(KeepRule::Gold);
  const Policy before = p;
  EXPECT_THROW(p.Set(100, GetParam().held, GetParam().decision), std::invalid_argument);
  EXPECT_EQ(p, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolicyRefusesTest,
    ::testing::Values(BadDecision{"goOnAtEightStars", {2, 2, 4}, {}},
                      BadDecision{"keepMoreThanHeld", {1, 0, 2}, {true, {2, 0, 0}}},
                      BadDecision{"keepFive", {5, 0, 3}, {true, {5, 0, 0}}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace korvane::lab
