#include "lab/grade_odds.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/enhancement.h"

namespace korvane::lab {
namespace {

struct BoundsRow {
  int luck;
  int gate;
  int second;
  int silver;
};

class GradeBoundsTest : public ::testing::TestWithParam<BoundsRow> {};

// The grade roll's bounds on both sides of each luck step: the gate grows
// every 500 luck, the second Gold test every 250, the Silver bound every 70
// and by 30 more every 650; from 1950 on no star is ordinary.
TEST_P(GradeBoundsTest, StepAtTheirLuckThresholds) {
  const BoundsRow row = GetParam();
  EXPECT_EQ(GoldGateBound(row.luck), row.gate);
  EXPECT_EQ(GoldSecondBound(row.luck), row.second);
  EXPECT_EQ(SilverBound(row.luck), row.silver);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, GradeBoundsTest,
                         ::testing::Values(BoundsRow{0, 1, 20, 2}, BoundsRow{35, 1, 20, 2},
                                           BoundsRow{69, 1, 20, 2}, BoundsRow{70, 1, 20, 3},
                                           BoundsRow{250, 1, 40, 5}, BoundsRow{500, 2, 60, 9},
                                           BoundsRow{649, 2, 60, 11}, BoundsRow{650, 2, 60, 41},
                                           BoundsRow{1000, 3, 100, 46}, BoundsRow{1300, 3, 120, 80},
                                           BoundsRow{1950, 4, 160, 119}));

// How many of the 32768 draw values leave each residue mod 100, counted.
std::array<std::int64_t, 100> ResidueCounts() {
  std::array<std::int64_t, 100> counts{};
  for (int d = 0; d < kDrawValues; ++d) ++counts[d % 100];
  return counts;
}

// Runs the model's grade roll on every (first draw, second draw) of the given
// lists, weighting each by its count, and tallies the grades; also checks
// that the luck left matches the odds.
std::array<std::int64_t, 4> TallyModel(int luck, int gold, const std::vector<int>& firstDraws,
                                       const std::vector<std::int64_t>& firstWeights) {
  const auto residues = ResidueCounts();
  const GradeOdds odds = ComputeGradeOdds(luck, gold);
  std::array<std::int64_t, 4> tally{};
  for (std::size_t i = 0; i < firstDraws.size(); ++i) {
    for (int second = 0; second < 100; ++second) {
      WeaponState s;
      s.luck = luck;
      s.goldStars = gold;
      ScriptedDraws draws{firstDraws[i], second};
      const StarGrade g = RollStarGrade(s, draws);
      // A result the first draw decided repeats over all second draws, whose
      // weights sum to kDrawValues.
      tally[GradeIndex(g)] += firstWeights[i] * residues[second];
      EXPECT_EQ(s.luck, odds.luckAfter[GradeIndex(g)]) << "luck " << luck << " gold " << gold;
      EXPECT_EQ(s.goldStars, gold + (g == StarGrade::Gold ? 1 : 0));
    }
  }
  return tally;
}

struct OddsState {
  int luck;
  int gold;
};

class OddsAgainstModelTest : public ::testing::TestWithParam<OddsState> {};

// Every residue of both draws through the model's own grade roll.
TEST_P(OddsAgainstModelTest, ResiduePairsGiveTheSameCounts) {
  const auto [luck, gold] = GetParam();
  std::vector<int> first(100);
  std::vector<std::int64_t> weights(100);
  const auto residues = ResidueCounts();
  for (int r = 0; r < 100; ++r) first[r] = r, weights[r] = residues[r];
  EXPECT_EQ(TallyModel(luck, gold, first, weights), ComputeGradeOdds(luck, gold).pairs);
}

INSTANTIATE_TEST_SUITE_P(BoundsRows, OddsAgainstModelTest,
                         ::testing::Values(OddsState{0, 0}, OddsState{69, 0}, OddsState{70, 1},
                                           OddsState{250, 0}, OddsState{500, 2}, OddsState{649, 0},
                                           OddsState{650, 3}, OddsState{1000, 0},
                                           OddsState{1300, 5}, OddsState{1949, 7},
                                           OddsState{1950, 0}, OddsState{1959, 4}));

// Every one of the 32768 first draws, not just residues.
TEST(OddsAgainstModelTest, EveryFirstDrawValue) {
  std::vector<int> first(kDrawValues);
  for (int d = 0; d < kDrawValues; ++d) first[d] = d;
  const std::vector<std::int64_t> ones(kDrawValues, 1);
  EXPECT_EQ(TallyModel(1300, 2, first, ones), ComputeGradeOdds(1300, 2).pairs);
}

TEST(GradeOddsTest, PairsSumToAllDrawPairsAtEveryLuck) {
  for (int gold = 0; gold < kMaxStars; ++gold) {
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      const auto p = ComputeGradeOdds(luck, gold).pairs;
      ASSERT_EQ(p[0] + p[1] + p[2] + p[3], kDrawPairs) << luck;
    }
  }
}

TEST(GradeOddsTest, LuckStaysBelowTheLimit) {
  for (int gold = 0; gold < kMaxStars; ++gold) {
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      const GradeOdds odds = ComputeGradeOdds(luck, gold);
      if (odds.pairs[0] + odds.pairs[1] > 0) {
        ASSERT_LT(odds.luckAfter[0], kLuckLimit) << luck;
      }
    }
  }
  EXPECT_EQ(ComputeGradeOdds(1950, 0).pairs[GradeIndex(StarGrade::Iron)], 0);
  EXPECT_GT(ComputeGradeOdds(1949, 0).pairs[GradeIndex(StarGrade::Iron)], 0);
}

TEST(GradeOddsTest, SpansCoverEveryLuckAndSplitAtTheBounds) {
  const auto spans = OddsByLuck(0);
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().firstLuck, 0);
  EXPECT_EQ(spans.front().lastLuck, 69);
  EXPECT_EQ(spans.back().lastLuck, kLuckLimit - 1);
  for (std::size_t i = 1; i < spans.size(); ++i) {
    EXPECT_EQ(spans[i].firstLuck, spans[i - 1].lastLuck + 1);
    EXPECT_NE(spans[i].odds.pairs, spans[i - 1].odds.pairs);
  }
}

}  // namespace
}  // namespace korvane::lab
