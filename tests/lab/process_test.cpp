#include "lab/process.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/enhancement.h"
#include "model/revert.h"
#include "tests/support/held_weapon.h"

namespace korvane::lab {
namespace {

constexpr std::array<StarGrade, kOutcomeCount> kOutcomeGrades{StarGrade::Gold, StarGrade::Silver,
                                                              StarGrade::Iron};
// Draws a star's own rules take after its grade: more than any star uses.
constexpr int kFillerDraws = 48;

// The chance step at every luck and every held mix below eight stars: each
// chance in [0, 1], together exactly 1, the next luck within the tables and
// the next mix one star of that grade more; the attempt costs the star
// level's price.
TEST(ProcessTest, ChanceStepHoldsAtEveryPoint) {
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    if (held.Stars() == kMaxStars) continue;
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      const Attempt a = AttemptFrom({luck, mix});
      ASSERT_EQ(a.cost, (Cost{static_cast<double>(EnhanceCost[held.Stars()]), 1, 0}));
      std::int64_t pairs = 0;
      double chance = 0;
      for (std::size_t i = 0; i < a.outcomes.size(); ++i) {
        const Outcome& o = a.outcomes[i];
        ASSERT_GE(o.chance, 0.0) << mix << ' ' << luck;
        ASSERT_LE(o.chance, 1.0) << mix << ' ' << luck;
        pairs += o.pairs;
        chance += o.chance;
        ASSERT_EQ(o.next.mix, MixIndex(WithStar(held, kOutcomeGrades[i])));
        if (o.chance == 0) continue;
        ASSERT_GE(o.next.luck, 0) << mix << ' ' << luck;
        ASSERT_LT(o.next.luck, kLuckLimit) << mix << ' ' << luck;
      }
      ASSERT_EQ(pairs, kDrawPairs) << mix << ' ' << luck;
      ASSERT_EQ(chance, 1.0) << mix << ' ' << luck;
    }
  }
}

// A weapon of the model holding `held` (Gold, then Silver, then Iron stars)
// at `luck`.
WeaponState Holding(int luck, const GradeMix& held) {
  constexpr int kBonus = 4;
  WeaponState rolled;
  Lcg rng(7);
  RollNewWeapon(rolled, rng);
  std::vector<StarGrade> grades(static_cast<std::size_t>(held.gold), StarGrade::Gold);
  grades.resize(static_cast<std::size_t>(held.SilverOrBetter()), StarGrade::Silver);
  grades.resize(static_cast<std::size_t>(held.Stars()), StarGrade::Iron);
  return fixtures::Holding(luck, grades, std::vector<int>(grades.size(), kBonus), rolled);
}

// The model's own attempt, EnhanceWeapon, on every pair of residues of the
// grade roll's two draws, each weighted by how many draw values leave it:
// which outcome each lands in, with the luck and held mix it leaves and the
// price it charges, counted in draw pairs.
std::array<std::int64_t, kOutcomeCount> TallyModel(Point at) {
  const Attempt attempt = AttemptFrom(at);
  std::array<std::int64_t, 100> residues{};
  for (int d = 0; d < kDrawValues; ++d) ++residues[d % 100];
  std::vector<int> draws(2 + kFillerDraws);
  Lcg filler(11);
  for (int& d : draws) d = filler.Draw();
  std::array<std::int64_t, kOutcomeCount> tally{};
  const WeaponState before = Holding(at.luck, MixOfIndex(at.mix));
  for (int first = 0; first < 100; ++first) {
    for (int second = 0; second < 100; ++second) {
      draws[0] = first;
      draws[1] = second;
      WeaponState s = before;
      ScriptedDraws source(draws);
      EnhanceWeapon(s, source);
      EXPECT_EQ(s.moneySpent - before.moneySpent, attempt.cost.money);
      const Point next{s.luck, MixIndex(HeldGrades(s))};
      std::size_t i = 0;
      while (i < attempt.outcomes.size() && attempt.outcomes[i].next != next) ++i;
      if (i == attempt.outcomes.size()) {
        ADD_FAILURE() << "draws " << first << ' ' << second << " lead nowhere the process knows";
        continue;
      }
      tally[i] += residues[first] * residues[second];
    }
  }
  return tally;
}

struct PointCase {
  std::string name;
  int luck;
  GradeMix held;
};

class ProcessAgainstModelTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(ProcessAgainstModelTest, OutcomesCountTheModelsDrawPairs) {
  const PointCase& c = GetParam();
  const Point at{c.luck, MixIndex(c.held)};
  const Attempt attempt = AttemptFrom(at);
  const std::array<std::int64_t, kOutcomeCount> tally = TallyModel(at);
  for (std::size_t i = 0; i < tally.size(); ++i) {
    EXPECT_EQ(tally[i], attempt.outcomes[i].pairs) << i;
    EXPECT_EQ(attempt.outcomes[i].chance,
              static_cast<double>(tally[i]) / static_cast<double>(kDrawPairs));
  }
}

// The grade roll's bounds step at these lucks; Gold counts change the
// ordinary luck gain.
INSTANTIATE_TEST_SUITE_P(
    Points, ProcessAgainstModelTest,
    ::testing::Values(PointCase{"fresh", 0, {}}, PointCase{"silverStep", 70, {0, 1, 0}},
                      PointCase{"secondGoldStep", 250, {1, 0, 2}},
                      PointCase{"gateStep", 500, {2, 2, 0}},
                      PointCase{"belowSilverJump", 649, {0, 0, 7}},
                      PointCase{"silverJump", 650, {3, 0, 1}},
                      PointCase{"thirdGate", 1000, {0, 4, 3}},
                      PointCase{"sevenGold", 1300, {7, 0, 0}},
                      PointCase{"lastOrdinary", 1949, {1, 1, 1}},
                      PointCase{"noOrdinary", 1950, {5, 1, 0}},
                      PointCase{"lastLuck", kLuckLimit - 1, {0, 3, 3}}),
    [](const auto& test) { return test.param.name; });

// Every held mix below eight stars, at one luck.
TEST(ProcessAgainstModelTest, EveryHeldMix) {
  for (int mix = 0; mix < kMixCount; ++mix) {
    if (MixOfIndex(mix).Stars() == kMaxStars) continue;
    const Attempt attempt = AttemptFrom({650, mix});
    const auto tally = TallyModel({650, mix});
    for (std::size_t i = 0; i < tally.size(); ++i) ASSERT_EQ(tally[i], attempt.outcomes[i].pairs) << mix;
  }
}

// Every keep within the held stars, once, at the price the model's revert
// charges a weapon holding them, keeping nothing first.
TEST(ProcessTest, KeepsAreEveryMixWithinTheHeldStarsAtTheModelsPrice) {
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    const std::span<const Keep> keeps = KeepsWithin(mix);
    ASSERT_FALSE(keeps.empty());
    EXPECT_EQ(keeps.front().mix, MixIndex({}));
    int count = 0;
    for (int k = 0; k < kKeptMixCount; ++k) count += MixOfIndex(k).Within(held);
    EXPECT_EQ(static_cast<int>(keeps.size()), count) << mix;
    for (std::size_t i = 0; i < keeps.size(); ++i) {
      const GradeMix& kept = MixOfIndex(keeps[i].mix);
      ASSERT_TRUE(kept.Within(held));
      if (i > 0) {
        EXPECT_LT(keeps[i - 1].mix, keeps[i].mix);
      }
      const WeaponState s = Holding(0, held);
      const Cost want{static_cast<double>(RevertPrice(s, SlotsForMix(s, kept))), 0, 1};
      EXPECT_EQ(keeps[i].price, want) << mix << ' ' << keeps[i].mix;
      EXPECT_EQ(KeepOf(keeps[i].mix).price, want);
    }
  }
}

struct ReachedCase {
  std::string goal;
  GradeMix held;
  bool reached;
};

class ProcessReachedTest : public ::testing::TestWithParam<ReachedCase> {};

TEST_P(ProcessReachedTest, AsTheGoalSays) {
  const ReachedCase& c = GetParam();
  EXPECT_EQ(DecisionProcess(*ParseGoal(c.goal)).Reached(MixIndex(c.held)), c.reached);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, ProcessReachedTest,
    ::testing::Values(ReachedCase{"gold:2", {2, 0, 0}, true}, ReachedCase{"gold:2", {1, 5, 0}, false},
                      ReachedCase{"silver:3", {1, 2, 0}, true},
                      ReachedCase{"silver:3", {0, 2, 6}, false},
                      ReachedCase{"silver8", {4, 4, 0}, true}),
    [](const auto& test) {
      std::string name = test.param.goal + "_" + std::to_string(test.param.held.gold) +
                         std::to_string(test.param.held.silver) + std::to_string(test.param.held.other);
      std::erase(name, ':');
      return name;
    });

TEST(ProcessTest, RefusesABonusGoal) {
  EXPECT_THROW(DecisionProcess(*ParseGoal("bonus:100")), std::invalid_argument);
}

}  // namespace
}  // namespace korvane::lab
