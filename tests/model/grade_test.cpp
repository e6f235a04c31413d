#include <gtest/gtest.h>

#include "model/enhancement.h"

namespace korvane {
namespace {

struct GradeCase {
  const char* name;
  int luck;
  int goldStars;
  std::vector<int> draws;
  StarGrade grade;
  int luckAfter;
  std::size_t drawsUsed;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GradeCase& c, std::ostream* os) { *os << c.name; }

class RollStarGradeTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(RollStarGradeTest, GivesTheGradeAndLeavesTheLuck) {
  const GradeCase& c = GetParam();
  WeaponState s;
  s.luck = c.luck;
  s.goldStars = c.goldStars;
  ScriptedDraws draws(c.draws);
  EXPECT_EQ(RollStarGrade(s, draws), c.grade);
  EXPECT_EQ(s.luck, c.luckAfter);
  EXPECT_EQ(s.goldStars, c.goldStars + (c.grade == StarGrade::Gold ? 1 : 0));
  EXPECT_EQ(draws.Used(), c.drawsUsed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RollStarGradeTest,
    ::testing::Values(
        GradeCase{"GoldAtLuckZero", 0, 0, {0, 19}, StarGrade::Gold, 0, 2},
        GradeCase{"GoldGateButSecondTestFailsIsSilver", 0, 0, {0, 20}, StarGrade::Silver, 0, 2},
        GradeCase{"WholeDrawIsReducedModulo100", 0, 0, {32700, 32719}, StarGrade::Gold, 0, 2},
        GradeCase{"SilverAtLuckZero", 0, 0, {1}, StarGrade::Silver, 0, 1},
        GradeCase{"CopperBelow60", 0, 0, {2, 59}, StarGrade::Copper, 10, 2},
        GradeCase{"IronFrom60", 0, 0, {2, 60}, StarGrade::Iron, 10, 2},
        GradeCase{"SilverAt100LeavesZero", 100, 0, {1}, StarGrade::Silver, 0, 1},
        GradeCase{"SilverAt101LeavesOne", 101, 0, {1}, StarGrade::Silver, 1, 1},
        GradeCase{"SilverAt60LeavesZero", 60, 0, {1}, StarGrade::Silver, 0, 1},
        GradeCase{"GoldSpendsAllTheLuck", 1000, 3, {2, 99}, StarGrade::Gold, 0, 2},
        GradeCase{"OneGoldHalvesTheIncrement", 40, 1, {50, 10}, StarGrade::Copper, 45, 2},
        GradeCase{"TwoGoldsAddThree", 40, 2, {50, 10}, StarGrade::Copper, 43, 2},
        GradeCase{"SevenGoldsAddOne", 40, 7, {50, 99}, StarGrade::Iron, 41, 2}),
    [](const auto& p) { return std::string(p.param.name); });

// The three bounds, the Gold gate on the first draw, the second Gold test and
// the Silver test, on both sides of the luck values where one steps up: 70
// (Silver, every 70), 250 (second test, every 250), 500 (gate, every 500),
// 650 (Silver's extra 30, every 650), and at 1950, from where a Silver bound
// of 119 leaves no ordinary star. For example luck 1000 gives a gate of
// 1000 / 500 + 1 = 3, a second bound of 20 * 4 + 20 = 100 and a Silver bound
// of 14 + 30 + 2 = 46.
struct BoundsRow {
  int luck;
  int goldGate;
  int secondGold;
  int silver;
};

void PrintTo(const BoundsRow& c, std::ostream* os) { *os << "luck " << c.luck; }

// Smallest first draw % 100 for which `passes` fails, probing 0..99.
template <typename Pred>
int FirstFailing(Pred passes) {
  for (int v = 0; v < 100; ++v) {
    if (!passes(v)) return v;
  }
  return 100;
}

StarGrade GradeAt(int luck, std::initializer_list<int> draws) {
  WeaponState s;
  s.luck = luck;
  ScriptedDraws scripted(draws);
  return RollStarGrade(s, scripted);
}

class GradeBoundsTest : public ::testing::TestWithParam<BoundsRow> {};

TEST_P(GradeBoundsTest, StepAtTheirLuckThresholds) {
  const BoundsRow& row = GetParam();
  const int L = row.luck;
  EXPECT_EQ(FirstFailing([L](int a) {
              return GradeAt(L, {a, 0, 0}) == StarGrade::Gold;
            }),
            row.goldGate);
  EXPECT_EQ(FirstFailing([L](int b) {
              return GradeAt(L, {0, b, 0}) == StarGrade::Gold;
            }),
            std::min(row.secondGold, 100));
  EXPECT_EQ(FirstFailing([L](int a) {
              return GradeAt(L, {a, 99, 99}) >= StarGrade::Silver;
            }),
            std::min(row.silver, 100));
}

INSTANTIATE_TEST_SUITE_P(Thresholds, GradeBoundsTest,
                         ::testing::Values(BoundsRow{0, 1, 20, 2}, BoundsRow{69, 1, 20, 2},
                                           BoundsRow{70, 1, 20, 3}, BoundsRow{250, 1, 40, 5},
                                           BoundsRow{500, 2, 60, 9}, BoundsRow{649, 2, 60, 11},
                                           BoundsRow{650, 2, 60, 41}, BoundsRow{1000, 3, 100, 46},
                                           BoundsRow{1300, 3, 120, 80},
                                           BoundsRow{1950, 4, 160, 119}),
                         [](const auto& p) { return "Luck" + std::to_string(p.param.luck); });

}  // namespace
}  // namespace korvane
