/*
 * Checks goals from text to verdict. A table of texts goes through ParseGoal, and each accepted
 * one is named and parsed again. The remaining tests build weapons with Holding and ask
 * GoalReached on both sides of the threshold, so a count that is one too high or too low fails.
 * Some write into slots above the star level to show that those are ignored.
 */
#include "lab/goal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/held_weapon.h"

namespace korvane::lab {
namespace {

using fixtures::Holding;

struct ParseCase {
  std::string text;
  bool valid;
  // Left empty for invalid texts, where it is not compared.
  Goal goal;
};

class ParseGoalTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseGoalTest, ReadsOnlyWellFormedGoals) {
  const ParseCase& c = GetParam();
  const auto goal = ParseGoal(c.text);
  // Must be fatal, since an accepted-when-invalid or refused-when-valid text would leave nothing
  // sound to compare below.
  ASSERT_EQ(goal.has_value(), c.valid) << c.text;
  if (!c.valid) return;
  EXPECT_EQ(*goal, c.goal);
  // Compares goals, not spellings, so silver8 may come back under another name for the same goal.
  EXPECT_EQ(ParseGoal(GoalName(*goal)), goal) << "round trip of " << c.text;
}

using K = Goal::Kind;
// The counts sit on both sides of each limit: gold:8 reads and gold:9 does not, likewise bonus:312
// and bonus:313.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseGoalTest,
    ::testing::Values(ParseCase{"gold:1", true, {K::GoldStars, 1}},
                      ParseCase{"gold:8", true, {K::GoldStars, 8}},
                      ParseCase{"silver8", true, {K::SilverStars, 8}},
                      ParseCase{"silver:3", true, {K::SilverStars, 3}},
                      ParseCase{"bonus:150", true, {K::BonusSum, 150}},
                      ParseCase{"bonus:312", true, {K::BonusSum, 312}},
                      ParseCase{"gold:0", false, {}}, ParseCase{"gold:9", false, {}},
                      ParseCase{"gold:", false, {}}, ParseCase{"gold:1x", false, {}},
                      ParseCase{"gold:-1", false, {}}, ParseCase{"gold: 2", false, {}},
                      ParseCase{"silver:9", false, {}}, ParseCase{"silver7", false, {}},
                      ParseCase{"bonus:0", false, {}}, ParseCase{"bonus:313", false, {}},
                      ParseCase{"Gold:1", false, {}}, ParseCase{"", false, {}}));

TEST(GoalReachedTest, GoldCountsHeldGoldStars) {
  const WeaponState s = Holding(0, {StarGrade::Gold, StarGrade::Iron, StarGrade::Gold}, {10, 5, 8});
  EXPECT_TRUE(GoalReached(s, {K::GoldStars, 2}));
  EXPECT_FALSE(GoalReached(s, {K::GoldStars, 3}));
}

TEST(GoalReachedTest, SilverCountsSilverAndGoldButNotSlotsBeyondTheStarLevel) {
  WeaponState s = Holding(0, {StarGrade::Silver, StarGrade::Copper, StarGrade::Gold}, {10, 5, 8});
  s.stars[3].grade = StarGrade::Gold;  // a leftover slot, not a held star
  EXPECT_TRUE(GoalReached(s, {K::SilverStars, 2}));
  // Silver and Gold make two; counting the leftover Gold in slot 3 would make three.
  EXPECT_FALSE(GoalReached(s, {K::SilverStars, 3}));
}

TEST(GoalReachedTest, SilverEightNeedsEightGoodStars) {
  std::vector<StarGrade> grades(8, StarGrade::Silver);
  EXPECT_TRUE(GoalReached(Holding(0, grades), *ParseGoal("silver8")));
  grades[7] = StarGrade::Copper;
  EXPECT_FALSE(GoalReached(Holding(0, grades), *ParseGoal("silver8")));
  // Seven Silver stars remain, all good but one too few.
  grades.pop_back();
  EXPECT_FALSE(GoalReached(Holding(0, grades), *ParseGoal("silver8")));
}

TEST(GoalReachedTest, BonusSumsHeldStarsOnly) {
  WeaponState s = Holding(0, {StarGrade::Iron, StarGrade::Gold}, {30, 39});
  s.stars[2].bonus = 39;  // not held
  EXPECT_TRUE(GoalReached(s, {K::BonusSum, 69}));
  // 30 + 39 = 69; the unheld 39 would lift the sum to 108.
  EXPECT_FALSE(GoalReached(s, {K::BonusSum, 70}));
}

TEST(GoalTest, OnlyBonusGoalsLookBeyondGrades) {
  EXPECT_TRUE(DependsOnGradesOnly(*ParseGoal("gold:3")));
  EXPECT_TRUE(DependsOnGradesOnly(*ParseGoal("silver8")));
  EXPECT_FALSE(DependsOnGradesOnly(*ParseGoal("bonus:100")));
}

}  // namespace
}  // namespace korvane::lab
