/*
 * Checks the figures the lab draws from samples and simulated weapons: percentiles, means,
 * confidence intervals, histograms and the packed record that holds one trial. Small samples are
 * compared with results worked out by hand, larger random ones with a slower reference that sorts.
 * Trial results are summarised both directly and as packed records. The last test plays weapons by
 * a policy taken from SolvedPlan, whose cache is shared across the test program, and packs what
 * comes out. The tests do not depend on the order they run in.
 */
#include "lab/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/tables.h"
#include "tests/lab/solved_goals.h"

namespace korvane::lab {
namespace {

TEST(SummarizeTest, PercentilesByNearestRank) {
  std::vector<std::int64_t> values;
  for (int v = 100; v >= 1; --v) values.push_back(v);  // order must not matter
  const auto s = Summarize(values);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->count, 100);
  EXPECT_DOUBLE_EQ(s->mean, 50.5);
  // With 100 values the nearest rank of p percent is p itself, and rank p of the values 1 to 100
  // holds p.
  EXPECT_EQ(s->Percentile(50), 50);
  EXPECT_EQ(s->Percentile(75), 75);
  EXPECT_EQ(s->Percentile(90), 90);
  EXPECT_EQ(s->Percentile(95), 95);
  EXPECT_EQ(s->Percentile(99), 99);
  EXPECT_EQ(s->max, 100);
}

// The percentiles are found digit by digit without sorting; they must equal
// the nearest ranks of a sorted copy for any spread of values.
struct PercentileCase {
  std::string name;
  // Both ends can be drawn. The sample holds count drawn values and then low once more.
  std::int64_t low;
  std::int64_t high;
  int count;
};

// GoogleTest prints a parameter through this overload, so a failing case shows its name instead of
// its bytes.
void PrintTo(const PercentileCase& c, std::ostream* os) { *os << c.name; }

class PercentileTest : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(PercentileTest, EqualNearestRanksOfTheSortedValues) {
  const PercentileCase& c = GetParam();
  // The fixed seed makes a failure repeatable. Another standard library may draw other values,
  // which does no harm because the expected ranks come from the same sample.
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> pick(c.low, c.high);
  std::vector<std::int64_t> values;
  for (int i = 0; i < c.count; ++i) values.push_back(pick(random));
  // Makes sure the lower bound itself is in the sample, which for WholeRange is the smallest
  // 64-bit value. It also makes the size count + 1.
  values.push_back(c.low);
  auto sorted = values;
  std::sort(sorted.begin(), sorted.end());
  // Rounds percent * n / 100 up in whole numbers, then steps back to a zero-based index. For 1001
  // values the 50th percentile is (50050 + 99) / 100 = 501, so index 500.
  const auto rank = [&](std::int64_t percent) {
    const auto n = static_cast<std::int64_t>(sorted.size());
    return sorted[static_cast<std::size_t>((percent * n + 99) / 100 - 1)];
  };
  const auto s = Summarize(values);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Percentile(50), rank(50));
  EXPECT_EQ(s->Percentile(75), rank(75));
  EXPECT_EQ(s->Percentile(90), rank(90));
  EXPECT_EQ(s->Percentile(95), rank(95));
  EXPECT_EQ(s->Percentile(99), rank(99));
  EXPECT_EQ(s->max, sorted.back());
}

// Repeated forces long runs of ties, with five distinct values in 1001 places. BelowZero mixes
// signs, where bit patterns read as unsigned would put negative values last. In WholeRange the
// distance from low to high does not fit a signed 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Spreads, PercentileTest,
    ::testing::Values(PercentileCase{"Repeated", 5, 9, 1000},
                      PercentileCase{"OneDigit", 0, 60'000, 3001},
                      PercentileCase{"ThreeDigits", 5491, 8'263'630'844'606, 2000},
                      PercentileCase{"BelowZero", -1'000'000'000'000, 1'000'000'000'000, 999},
                      PercentileCase{"WholeRange", std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), 500}),
    [](const auto& p) { return p.param.name; });

TEST(SummarizeTest, ConfidenceIntervalIsTwoStandardErrorsWide) {
  // The sum is 40, so the mean is 5, and the squared distances 9, 1, 1, 1, 0, 0, 4 and 16 add up
  // to 32. The half width comes to about 1.48.
  const auto s = Summarize({2, 4, 4, 4, 5, 5, 7, 9});
  ASSERT_TRUE(s);
  // Sample standard deviation sqrt(32 / 7); standard error that over sqrt(8).
  const double half = 1.96 * std::sqrt(32.0 / 7.0) / std::sqrt(8.0);
  EXPECT_DOUBLE_EQ(s->mean, 5.0);
  EXPECT_NEAR(s->ci95.low, 5.0 - half, 1e-12);
  EXPECT_NEAR(s->ci95.high, 5.0 + half, 1e-12);
}

// A single value has no sample deviation, since n - 1 is zero; its interval must shrink to the
// value instead of becoming NaN. An empty sample gives no summary at all.
TEST(SummarizeTest, OneValueAndNoValue) {
  const auto one = Summarize({7});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->Percentile(50), 7);
  EXPECT_EQ(one->Percentile(99), 7);
  EXPECT_DOUBLE_EQ(one->ci95.low, 7.0);
  EXPECT_DOUBLE_EQ(one->ci95.high, 7.0);
  EXPECT_FALSE(Summarize({}));
}

struct WilsonCase {
  std::string name;
  std::int64_t successes;
  std::int64_t trials;
  double low;  // from the closed form, to 4 decimals
  double high;
};

void PrintTo(const WilsonCase& c, std::ostream* os) { *os << c.name; }

class WilsonTest : public ::testing::TestWithParam<WilsonCase> {};

TEST_P(WilsonTest, MatchesTheScoreInterval) {
  const WilsonCase& c = GetParam();
  const Interval i = WilsonInterval(c.successes, c.trials);
  EXPECT_NEAR(i.low, c.low, 1e-4);
  EXPECT_NEAR(i.high, c.high, 1e-4);
  // These two comparisons allow no tolerance. For 0 of 10 the low end must not round to even
  // slightly above 0, nor for 10 of 10 the high end to just below 1.
  const double rate = static_cast<double>(c.successes) / static_cast<double>(c.trials);
  EXPECT_LE(i.low, rate);
  EXPECT_GE(i.high, rate);
}

// At the extremes the form is short enough to check by hand with z = 1.96: 1 of 1 gives a low end
// of 1 / (1 + 3.8416) = 0.2065, and 0 of 10 a high end of 3.8416 / 13.8416 = 0.2775.
INSTANTIATE_TEST_SUITE_P(Rates, WilsonTest,
                         ::testing::Values(WilsonCase{"Half", 50, 100, 0.4038, 0.5962},
                                           WilsonCase{"NoneOfTen", 0, 10, 0.0, 0.2775},
                                           WilsonCase{"AllOfTen", 10, 10, 0.7225, 1.0},
                                           WilsonCase{"OneOfOne", 1, 1, 0.2065, 1.0},
                                           WilsonCase{"FewOfMany", 3868, 100000, 0.0375, 0.0399}),
                         [](const auto& p) { return p.param.name; });

// Without trials the rate would be 0 / 0; the other two counts cannot come from any run of trials.
TEST(WilsonTest, RefusesImpossibleCounts) {
  EXPECT_THROW(WilsonInterval(0, 0), std::invalid_argument);
  EXPECT_THROW(WilsonInterval(3, 2), std::invalid_argument);
  EXPECT_THROW(WilsonInterval(-1, 2), std::invalid_argument);
}

TEST(HistogramTest, EveryValueLandsInOneBinAndTheMaximumInTheLast) {
  // Five bins over 0 to 10 are 2 wide: 0 and 1 fall in the first, 5 in the third, 9 in the last.
  // Dividing 10 by the width gives index 5, one past the end, so the maximum has to be pulled back
  // into the last bin.
  const Histogram h = MakeHistogram({0, 1, 5, 9, 10, 10}, 5);
  ASSERT_EQ(h.edges.size(), 6u);
  EXPECT_DOUBLE_EQ(h.edges.front(), 0.0);
  EXPECT_DOUBLE_EQ(h.edges.back(), 10.0);
  EXPECT_EQ(h.counts, (std::vector<std::int64_t>{2, 0, 1, 0, 3}));
  EXPECT_TRUE(MakeHistogram({}, 5).counts.empty());
  // Equal values leave a bin width of zero. They must all be counted in the first bin, with the
  // requested number of bins kept.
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
  EXPECT_EQ(s.successRate, 0.5);
  ASSERT_TRUE(s.money && s.attempts && s.reverts);
  EXPECT_DOUBLE_EQ(s.money->mean, 200.0);
  EXPECT_EQ(s.attempts->max, 30);
  // The nearest rank of the median of 1 and 3 is the first value, not their average.
  EXPECT_EQ(s.reverts->Percentile(50), 1);
  std::vector<TrialRecord> records(results.begin(), results.end());
  // Only the costs 100 and 300 may be binned. Had the other two weapons counted, the bins would
  // add up to 4.
  EXPECT_EQ(MoneyHistogram(records, 2).counts, (std::vector<std::int64_t>{1, 1}));
}

// A weapon that never reached the goal has no cost figures: nothing, not
// zeros. A run stopped before any weapon finished has no success rate either.
TEST(SummarizeTrialsTest, NoFiguresWithoutAWeaponThatReachedTheGoal) {
  using E = TrialResult::End;
  const LabSummary none = SummarizeTrials(std::vector<TrialResult>{{E::OverBudget, 900, 90, 9}});
  EXPECT_EQ(none.trials, 1);
  EXPECT_EQ(none.successRate, 0.0);
  ASSERT_TRUE(none.successRate95);
  // The observed rate is exactly zero, but a single failure does not rule out success, so the
  // upper end stays above it.
  EXPECT_GT(none.successRate95->high, 0.0);
  EXPECT_FALSE(none.money || none.attempts || none.reverts);
  const LabSummary unfinished = SummarizeTrials(std::vector<TrialRecord>(3));
  EXPECT_EQ(unfinished.trials, 0);
  EXPECT_FALSE(unfinished.successRate || unfinished.successRate95 || unfinished.money);
}

// Unfinished records (a stopped run) count for nothing.
TEST(SummarizeTrialsTest, LeavesOutUnfinishedRecords) {
  // Records 0 and 2 stay unfinished, so a summary that stopped at the first unfinished record
  // would find nothing, and one that divided by all four would give a rate of 0.5.
  std::vector<TrialRecord> records(4);
  records[1] = TrialRecord({TrialResult::End::Reached, 100, 10, 1});
  records[3] = TrialRecord({TrialResult::End::Reached, 300, 30, 3});
  const LabSummary s = SummarizeTrials(records);
  EXPECT_EQ(s.trials, 2);
  EXPECT_EQ(s.successRate, 1.0);
  ASSERT_TRUE(s.money);
  EXPECT_EQ(s.money->count, 2);
  EXPECT_DOUBLE_EQ(s.money->mean, 200.0);
}

struct RecordCase {
  std::string name;
  TrialResult result;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class TrialRecordTest : public ::testing::TestWithParam<RecordCase> {};

// Packs a result and unpacks it again. Cases at the limits would show a figure cut short or
// spilling into its neighbour.
TEST_P(TrialRecordTest, KeepsEveryFigureInSixteenBytes) {
  static_assert(sizeof(TrialRecord) == 16);
  const TrialRecord record(GetParam().result);
  EXPECT_TRUE(record.Finished());
  EXPECT_EQ(record.Result(), GetParam().result);
  EXPECT_EQ(record.Reached(), GetParam().result.end == TrialResult::End::Reached);
}

INSTANTIATE_TEST_SUITE_P(
    Results, TrialRecordTest,
    ::testing::Values(RecordCase{"Reached", {TrialResult::End::Reached, 5491, 1, 0}},
                      RecordCase{"OverBudget", {TrialResult::End::OverBudget, 900, 90, 9}},
                      RecordCase{"AttemptCap",
                                 {TrialResult::End::AttemptCap, 117'922'000'000'000,
                                  TrialRecord::kMaxAttempts, TrialRecord::kMaxAttempts / 4}},
                      // Best play reverts after nearly every attempt.
                      RecordCase{"RevertAfterEveryAttempt",
                                 {TrialResult::End::AttemptCap, TrialRecord::kMaxMoney,
                                  TrialRecord::kMaxAttempts, TrialRecord::kMaxReverts}}),
    [](const auto& p) { return p.param.name; });

// Figures one past their limit must throw rather than be cut to fit. Stopped is refused because it
// is how an empty record reads back, so a stored one could not be told from a weapon that never
// finished.
TEST(TrialRecordTest, RefusesFiguresThatDoNotFit) {
  using E = TrialResult::End;
  EXPECT_THROW(TrialRecord({E::AttemptCap, 1, TrialRecord::kMaxAttempts + 1, 0}),
               std::out_of_range);
  EXPECT_THROW(TrialRecord({E::Reached, -1, 1, 0}), std::out_of_range);
  EXPECT_THROW(TrialRecord({E::Reached, 1, 1, TrialRecord::kMaxReverts + 1}), std::out_of_range);
  EXPECT_THROW(TrialRecord({E::Reached, TrialRecord::kMaxMoney + 1, 1, 0}), std::out_of_range);
  EXPECT_THROW(TrialRecord({E::Stopped, 1, 1, 0}), std::out_of_range);
  EXPECT_FALSE(TrialRecord().Finished());
  EXPECT_FALSE(TrialRecord().Reached());
  EXPECT_EQ(TrialRecord().Result(), (TrialResult{E::Stopped, 0, 0, 0}));
}

// The record's premise under best play: a weapon reverts at most once per
// attempt, so kMaxReverts = kMaxAttempts always holds its reverts, and best
// play reverts far more often than a quarter of its attempts. The most money
// that many attempts and reverts can cost fits too.
TEST(TrialRecordTest, HoldsWhatBestPlayDoes) {
  for (const char* g : {"gold:2", "silver:3"}) {
    Strategy s;
    s.goal = *ParseGoal(g);
    // The reference points into a static std::map, so solving the second goal does not invalidate
    // it.
    const OptimalPlan& plan = test_support::SolvedPlan(g);
    s.policy = std::make_shared<const Policy>(plan.BestPolicy());
    EXPECT_GT(plan.FromRoll().reverts, plan.FromRoll().attempts / 4) << g;
    EXPECT_LE(plan.FromRoll().reverts, plan.FromRoll().attempts) << g;
    for (const TrialResult& r : RunTrials(s, 7, 500, 1)) {
      ASSERT_LE(r.reverts, r.attempts) << g;
      // Packing throws if a figure does not fit, so this checks the limits as well as the round
      // trip.
      ASSERT_EQ(TrialRecord(r).Result(), r);
    }
  }
  const std::int64_t most = *std::max_element(EnhanceCost.begin(), EnhanceCost.end());
  std::int64_t dearestKeep = 0;
  // Looks at every kept mix instead of assuming which one costs most. One enhancement and one
  // revert at their dearest bound what an attempt can cost, as reverts never outnumber attempts.
  for (int k = 0; k < kKeptMixCount; ++k) dearestKeep = std::max<std::int64_t>(dearestKeep, KeepPriceOf(k));
  EXPECT_LT(TrialRecord::kMaxAttempts * (most + dearestKeep), TrialRecord::kMaxMoney);
}

}  // namespace
}  // namespace korvane::lab
