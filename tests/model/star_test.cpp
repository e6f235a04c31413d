#include <gtest/gtest.h>

#include "model/enhancement.h"
#include "tests/model/test_support.h"

namespace korvane {
namespace {

using testing::WeaponWithOpen;

struct StarCase {
  const char* name;
  StarGrade grade;
  std::vector<int> draws;
  int bonus;
  std::vector<AttributeGain> gains;
  int openCountAfter;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

// Attributes 0, 1, 4 and 9 open, as a roll of two picks, 4 and 9, leaves them;
// the first closed ones are 2, 3, 5 and 6.
WeaponState FourOpen() { return WeaponWithOpen({0, 1, 4, 9}); }

class GenerateStarTest : public ::testing::TestWithParam<StarCase> {};

TEST_P(GenerateStarTest, FillsTheSlotDrawForDraw) {
  const StarCase& c = GetParam();
  WeaponState s = FourOpen();
  ScriptedDraws draws(c.draws);
  GenerateStar(s, 0, c.grade, draws);
  EXPECT_EQ(draws.Remaining(), 0u) << "draws left over: the rule drew less than expected";
  EXPECT_EQ(s.stars[0].grade, c.grade);
  EXPECT_EQ(s.stars[0].bonus, c.bonus);
  EXPECT_EQ(std::vector<AttributeGain>(s.stars[0].gains.begin(), s.stars[0].gains.end()), c.gains);
  EXPECT_EQ(s.openCount, c.openCountAfter);
  EXPECT_EQ(s.openCount, CountOpen(s));
  EXPECT_EQ(s.starLevel, 0) << "the caller advances starLevel";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateStarTest,
    ::testing::Values(
        // n = 3 (draw 1; 1000 is no fall-back); k = 1, none from the 20 % roll
        // (draw 5), 1 more from the 25 % roll (draw 10); bonus 4 + 3 and 4 + 2;
        // choice 95 opens the 4th closed attribute (draw 3 % 8 + 1), 6, with
        // one point (draw 0): 4 + 2.
        StarCase{"CopperOpensAClosedAttribute",
                 StarGrade::Copper,
                 {1, 1000, 5, 10, 3, 6, 95, 0, 3, 2},
                 13,
                 {{6, 6}},
                 5},
        StarCase{"IronDrawsPointsAndOneBonus", StarGrade::Iron, {12345, 3}, 7, {}, 4},
        StarCase{"CopperTwoPointsGivesOneGainOfOnePoint",
                 StarGrade::Copper,
                 {0, 5, 1, 10, 0, 2, 3},
                 5,
                 {{4, 7}},
                 4},
        StarCase{"CopperExtraBonusPointLeavesNoGain", StarGrade::Copper, {0, 1, 1, 1}, 10, {}, 4},
        // The whole draw 49 (not draw % 100) turns three points into two.
        StarCase{"CopperThreeFallsBackToTwo", StarGrade::Copper, {1, 49, 1, 0, 0}, 8, {}, 4},
        StarCase{"BonusOf30LeavesNoGainDespitePoints",
                 StarGrade::Gold,
                 {2, 4, 9, 3, 3, 3, 3, 2},
                 34,
                 {},
                 4},
        StarCase{"BonusAbove39IsCut", StarGrade::Gold, {2, 4, 0, 3, 3, 3, 3, 3, 3}, 39, {}, 4},
        StarCase{"BothGainsMayNameOneAttribute",
                 StarGrade::Silver,
                 {2, 0, 9, 0, 10, 1, 0, 0, 0, 10, 0, 3, 3},
                 4,
                 {{0, 8}, {0, 14}},
                 4},
        // Attribute 9 in a second gain of three points: sum 3, halved to 2.
        StarCase{"SecondGainHalvesPercentWithoutDraw",
                 StarGrade::Gold,
                 {2, 0, 9, 0, 10, 3, 0, 0, 0, 0, 0, 10, 3, 0, 0, 0},
                 4,
                 {{0, 16}, {9, 2}},
                 4}),
    [](const auto& p) { return std::string(p.param.name); });

// Gold with both gains, on attributes 0, 1, 4, 6 and 9 open: n = 6 + 2 = 8
// points; k = 2 (draw 1), plus 1 from the 30 % roll (draw 50); bonus
// 4 + 4 + 5 = 13. First gain: choice 40 picks an open attribute, the 5th
// (draw 4), 9, with 3 % 5 + 1 = 4 points of 1, a percentage halved rounding up
// with no extra half (draw 7): (4 + 1) / 2 = 2. Second gain: choice 91 opens
// the first closed attribute, 2, with the last point: 4 + 1.
TEST(GenerateStarTest, GoldSplitsItsPointsOverAnOpenAndANewAttribute) {
  WeaponState s = WeaponWithOpen({0, 1, 4, 6, 9});
  ScriptedDraws draws{2, 1, 50, 0, 0, 1, 40, 3, 4, 0, 0, 0, 0, 7, 91, 0, 1};
  GenerateStar(s, 3, StarGrade::Gold, draws);
  EXPECT_EQ(draws.Remaining(), 0u);
  EXPECT_EQ(s.stars[3].bonus, 13);
  EXPECT_EQ(std::vector<AttributeGain>(s.stars[3].gains.begin(), s.stars[3].gains.end()),
            (std::vector<AttributeGain>{{9, 2}, {2, 5}}));
  EXPECT_EQ(s.openCount, 6);
  EXPECT_EQ(s.open[2], 1);
  EXPECT_EQ(s.rolledOpen[2], 0) << "a star's gain opens, it does not roll open";
  EXPECT_EQ(s.baseValue[2], 0);
}

TEST(GenerateStarTest, FirstGainOfPercentGetsTheExtraHalfOnALowDraw) {
  // Gold with four points of 1 on attribute 9 in its first gain, as in the test
  // above, but the extra-half draw 3 is below 4: (4 + 1 + 1) / 2 = 3.
  WeaponState s = WeaponWithOpen({0, 1, 4, 6, 9});
  ScriptedDraws draws{2, 1, 50, 0, 0, 1, 40, 3, 4, 0, 0, 0, 0, 3, 91, 0, 1};
  GenerateStar(s, 0, StarGrade::Gold, draws);
  EXPECT_EQ(s.stars[0].gains[0], (AttributeGain{9, 3}));
}

TEST(GenerateStarTest, NeverOpensTheTwelfthAttribute) {
  WeaponState s = WeaponWithOpen({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // Copper, two points, gain with choice 99: v = 10 % 11 + 1 picks attribute 10.
  ScriptedDraws draws{0, 5, 0, 99, 0, 10, 0, 0};
  GenerateStar(s, 0, StarGrade::Copper, draws);
  EXPECT_EQ(draws.Remaining(), 0u);
  EXPECT_EQ(s.openCount, 11);
  EXPECT_EQ(s.open[11], 0);
  EXPECT_EQ(s.stars[0].gains[0], (AttributeGain{10, 1}));
}

TEST(GenerateStarTest, ReplacesWhateverTheTargetSlotHeld) {
  WeaponState s = FourOpen();
  s.stars[0] = fixtures::Star(StarGrade::Gold, 30, {{0, 5}, {1, 5}});
  ScriptedDraws draws{12345, 3};
  GenerateStar(s, 0, StarGrade::Iron, draws);
  EXPECT_EQ(s.stars[0], fixtures::Star(StarGrade::Iron, 7));
}

}  // namespace
}  // namespace korvane
