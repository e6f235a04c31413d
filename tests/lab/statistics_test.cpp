#include "lab/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvane::lab {
namespace {

TEST(SummarizeTest, PercentilesByNearestRank) {
  std::vector<std::int64_t> values;
  for (int v = 100; v >= 1; --v) values.push_back(v);  // order must not matter
  const Summary s = Summarize(values);
  EXPECT_EQ(s.count, 100);
  EXPECT_DOUBLE_EQ(s.mean, 50.5);
  EXPECT_EQ(s.p50, 50);
  EXPECT_EQ(s.p90, 90);
  EXPECT_EQ(s.p99, 99);
  EXPECT_EQ(s.max, 100);
}

TEST(SummarizeTest, ConfidenceIntervalIsTwoStandardErrorsWide) {
  const Summary s = Summarize({2, 4, 4, 4, 5, 5, 7, 9});
  // Sample standard deviation sqrt(32 / 7); standard error that over sqrt(8).
  const double half = 1.96 * std::sqrt(32.0 / 7.0) / std::sqrt(8.0);
  EXPECT_DOUBLE_EQ(s.mean, 5.0);
  EXPECT_NEAR(s.ciLow, 5.0 - half, 1e-12);
  EXPECT_NEAR(s.ciHigh, 5.0 + half, 1e-12);
}

TEST(SummarizeTest, OneValueAndNoValue) {
  const Summary one = Summarize({7});
  EXPECT_EQ(one.p50, 7);
  EXPECT_EQ(one.p99, 7);
  EXPECT_DOUBLE_EQ(one.ciLow, 7.0);
  EXPECT_DOUBLE_EQ(one.ciHigh, 7.0);
  EXPECT_EQ(Summarize({}).count, 0);
}

TEST(HistogramTest, EveryValueLandsInOneBinAndTheMaximumInTheLast) {
  const Histogram h = MakeHistogram({0, 1, 5, 9, 10, 10}, 5);
  ASSERT_EQ(h.edges.size(), 6u);
  EXPECT_DOUBLE_EQ(h.edges.front(), 0.0);
  EXPECT_DOUBLE_EQ(h.edges.back(), 10.0);
  EXPECT_EQ(h.counts, (std::vector<std::int64_t>{2, 0, 1, 0, 3}));
  EXPECT_TRUE(MakeHistogram({}, 5).counts.empty());
  EXPECT_EQ(MakeHistogram({4, 4, 4}, 3).counts, (std::vector<std::int64_t>{3, 0, 0}));
}

TEST(SummarizeTrialsTest, CostsCountOnlyWeaponsThatReachedTheGoal) {
  using E = TrialResult::End;
  const std::vector<TrialResult> results{{E::Reached, 100, 10, 1},
                                         {E::OverBudget, 900, 90, 9},
                                         {E::Reached, 300, 30, 3},
                                         {E::AttemptCap, 5, 5, 0}};
  const LabSummary s = SummarizeTrials(results);
  EXPECT_EQ(s.trials, 4);
  EXPECT_EQ(s.reached, 2);
  EXPECT_EQ(s.overBudget, 1);
  EXPECT_EQ(s.attemptCap, 1);
  EXPECT_DOUBLE_EQ(s.successRate, 0.5);
  EXPECT_DOUBLE_EQ(s.money.mean, 200.0);
  EXPECT_EQ(s.attempts.max, 30);
  EXPECT_EQ(s.reverts.p50, 1);
  EXPECT_EQ(MoneyOfReached(results), (std::vector<std::int64_t>{100, 300}));
}

}  // namespace
}  // namespace korvane::lab
