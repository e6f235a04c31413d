#include "lab/keep_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lab/strategies.h"
#include "tests/support/held_weapon.h"

namespace korvane::lab {
namespace {

using G = StarGrade;

struct PickCase {
  std::string name;
  KeepRule rule;
  std::vector<G> grades;
  std::vector<int> bonuses;
  std::string kept;  // KeptSet bits, slot 7 first
};

class PickKeptStarsTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickKeptStarsTest, KeepsWhatTheRuleNames) {
  const PickCase& c = GetParam();
  EXPECT_EQ(PickKeptStars(fixtures::Holding(0, c.grades, c.bonuses), c.rule), KeptSet(c.kept));
}

const std::vector<G> kMixed{G::Iron,   G::Gold, G::Silver, G::Copper,
                            G::Silver, G::Gold, G::Iron,   G::Silver};
const std::vector<int> kMixedBonus{7, 12, 20, 9, 25, 30, 6, 11};

INSTANTIATE_TEST_SUITE_P(
    Rules, PickKeptStarsTest,
    ::testing::Values(
        PickCase{"none", KeepRule::None, kMixed, kMixedBonus, "00000000"},
        PickCase{"gold", KeepRule::Gold, kMixed, kMixedBonus, "00100010"},
        // Both Golds, then the two Silvers with the larger bonuses (slots 4, 2).
        PickCase{"silverPlus", KeepRule::SilverPlus, kMixed, kMixedBonus, "00110110"},
        PickCase{"best", KeepRule::Best, kMixed, kMixedBonus, "00110110"},
        // Five Golds: the four with the largest bonuses, slot order on ties.
        PickCase{"goldCapped",
                 KeepRule::Gold,
                 {G::Gold, G::Gold, G::Iron, G::Gold, G::Gold, G::Gold, G::Iron, G::Iron},
                 {10, 20, 39, 10, 30, 25, 5, 5},
                 "00110011"},
        // Nothing Silver or better: best still keeps the four best ordinary stars.
        PickCase{"bestOrdinary",
                 KeepRule::Best,
                 {G::Iron, G::Copper, G::Iron, G::Copper, G::Iron, G::Iron, G::Iron, G::Copper},
                 {7, 8, 6, 21, 5, 4, 7, 9},
                 "10001011"},
        PickCase{"silverPlusNone",
                 KeepRule::SilverPlus,
                 {G::Iron, G::Copper, G::Iron, G::Copper, G::Iron, G::Iron, G::Iron, G::Copper},
                 {7, 8, 6, 21, 5, 4, 7, 9},
                 "00000000"}),
    [](const auto& test) { return test.param.name; });

TEST(PickKeptStarsTest, LooksOnlyAtHeldSlots) {
  WeaponState s = fixtures::Holding(0, {G::Iron, G::Copper}, {5, 6});
  s.stars[5].grade = G::Gold;  // stale slot above the star level
  EXPECT_EQ(PickKeptStars(s, KeepRule::Gold), KeptSet());
}

TEST(RevertPriceOfKeptSlotsTest, ChargesTheModelsRevertUnits) {
  const WeaponState s = fixtures::Holding(0, kMixed, kMixedBonus);
  // Two Gold stars: 0 + 1 + 4 units.
  EXPECT_EQ(RevertPrice(s, KeptSet("00100010")), 5 * kPriceUnit);
  // Two Gold and two Silver: 5 + 9 + 4 units.
  EXPECT_EQ(RevertPrice(s, KeptSet("00110110")), 18 * kPriceUnit);
  EXPECT_EQ(RevertPrice(s, KeptSet()), 0);
}

TEST(KeepRuleTest, NamesRoundTrip) {
  for (KeepRule r : {KeepRule::None, KeepRule::Gold, KeepRule::SilverPlus, KeepRule::Best}) {
    EXPECT_EQ(ParseKeepRule(KeepRuleName(r)), r);
  }
  EXPECT_FALSE(ParseKeepRule("silver"));
  EXPECT_FALSE(ParseKeepRule(""));
}

}  // namespace
}  // namespace korvane::lab

namespace korvane::lab {
namespace {

// Every choice reads back from its name; the old name "best" reads as
// best-four, a fixed rule, and an unknown name as nothing.
TEST(StrategyChoiceTest, EveryNameReadsBackItsChoice) {
  for (const StrategyChoice& choice : StrategyChoices()) {
    EXPECT_EQ(ParseStrategyChoice(StrategyChoiceName(choice)), choice) << StrategyChoiceName(choice);
  }
  EXPECT_EQ(ParseStrategyChoice(kBestFourAlias), StrategyChoice{KeepRule::Best});
  EXPECT_EQ(ParseStrategyChoice(kOptimalName), kBestPlay);
  EXPECT_EQ(ParseStrategyChoice("greedy"), std::nullopt);
  EXPECT_EQ(StrategyNames().back(), kOptimalName);
}

}  // namespace
}  // namespace korvane::lab
