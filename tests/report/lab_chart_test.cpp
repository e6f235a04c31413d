#include "report/plot/lab_chart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lab/monte_carlo.h"

namespace korvane::report {
namespace {

constexpr lab::Goal kGold2{lab::Goal::Kind::GoldStars, 2};
constexpr double kTick = 100;  // 两 a tick of TenTicks
constexpr int kTicks = 10;

// A distribution of ten ticks of 100 两 with `shares` of the chance at its
// first ticks; what they leave is complete at the last tick, or unresolved.
lab::PaidDistribution TenTicks(std::vector<double> shares, bool complete) {
  double sum = 0;
  for (const double s : shares) sum += s;
  shares.resize(kTicks, 0.0);
  if (complete) shares.back() += 1 - sum;
  return lab::PaidDistribution(kTick, shares, kTicks, complete ? 0.0 : 1 - sum);
}

// Weapons that reached the goal paying `money` 两 each, and one that ran out
// of budget (no bar).
std::vector<lab::TrialRecord> Records(const std::vector<std::int64_t>& money) {
  std::vector<lab::TrialRecord> records;
  for (const std::int64_t m : money)
    records.emplace_back(lab::TrialResult{lab::TrialResult::End::Reached, m, 1, 0});
  records.emplace_back(lab::TrialResult{lab::TrialResult::End::OverBudget, 99'999, 1, 0});
  return records;
}

struct CurveEndCase {
  const char* name;
  std::vector<double> shares;
  bool complete;
  double least;
  double right;
};

class ExactCurveRightTest : public ::testing::TestWithParam<CurveEndCase> {};

TEST_P(ExactCurveRightTest, GoesOnAsFarAsIsWorthDrawing) {
  const CurveEndCase& c = GetParam();
  EXPECT_DOUBLE_EQ(ExactCurveRight(c.least, TenTicks(c.shares, c.complete)), c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactCurveRightTest,
    ::testing::Values(
        // Known everywhere: on to the 99th percentile, at tick 3.
        CurveEndCase{"CompleteToItsP99", {0.5, 0.3, 0.15, 0.045}, true, 0, 300},
        CurveEndCase{"CompletePastTheBudget", {0.5, 0.3, 0.15, 0.045}, true, 750, 750},
        // Worked out to 99.5 %: to the last tick known, 900 两, not cut at p99
        // (which read as "worked out to 99.00 %"), so the legend tells the
        // share the text does.
        CurveEndCase{"CutShortToWhereItWasWorkedOut", {0.5, 0.3, 0.15, 0.045}, false, 0, 900},
        CurveEndCase{"CutShortBeforeP99", {0.5, 0.3}, false, 0, 900},
        CurveEndCase{"CutShortBeforeTheBudget", {0.5, 0.3}, false, 5000, 5000}),
    [](const auto& p) { return std::string(p.param.name); });

struct NeedsCase {
  const char* name;
  std::vector<std::int64_t> money;  // of the weapons that reached the goal
  std::optional<std::int64_t> budget;
  lab::Needed figures;
  lab::Needed needed;
};

class LabChartNeedsTest : public ::testing::TestWithParam<NeedsCase> {};

// The carry goes to p99 and past the widest of the bars and the budget, or
// further when the report's own figures ask for more.
TEST_P(LabChartNeedsTest, CarriesPastTheBarsAndTheBudgetToP99) {
  const NeedsCase& c = GetParam();
  const lab::Needed needed = LabChart(Records(c.money), c.budget).Needs(c.figures);
  EXPECT_DOUBLE_EQ(needed.chance, c.needed.chance);
  EXPECT_DOUBLE_EQ(needed.amount, c.needed.amount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabChartNeedsTest,
    ::testing::Values(NeedsCase{"NothingSimulated", {}, std::nullopt, {0.5, 0}, {0.99, 0}},
                      NeedsCase{"PastTheBars", {1000, 4000}, std::nullopt, {0.5, 0}, {0.99, 4000}},
                      NeedsCase{"PastTheBudget", {1000, 4000}, 6000, {0.5, 0}, {0.99, 6000}},
                      NeedsCase{"BarsPastTheBudget", {1000, 4000}, 2000, {0.5, 0}, {0.99, 4000}},
                      NeedsCase{
                          "FiguresFurther", {1000, 4000}, 2000, {0.999, 9000}, {0.999, 9000}}),
    [](const auto& p) { return std::string(p.param.name); });

struct DataCase {
  const char* name;
  std::vector<std::int64_t> money;
  std::optional<std::int64_t> budget;
  std::vector<double> shares;
  bool complete;
  double curveEnd;     // the exact curve's last amount
  bool exactComplete;  // its legend says it is whole
};

class LabChartDataTest : public ::testing::TestWithParam<DataCase> {};

// The exact curve ends at ExactCurveRight of the bars and the budget; it is
// whole when the distribution is, or when it was carried past the chart's
// edge and p99.
TEST_P(LabChartDataTest, DrawsTheExactCurveToItsRightEdge) {
  const DataCase& c = GetParam();
  const auto records = Records(c.money);
  const lab::ExactDistributions exact{TenTicks(c.shares, c.complete),
                                      TenTicks(c.shares, c.complete)};
  const CostChartData data =
      LabChart(records, c.budget).Data(lab::SummarizeTrials(records), &exact);
  EXPECT_EQ(data.weapons, static_cast<std::int64_t>(records.size()));
  EXPECT_EQ(data.budget, c.budget);
  ASSERT_FALSE(data.exact.empty());
  EXPECT_DOUBLE_EQ(data.exact.back().money, c.curveEnd);
  EXPECT_EQ(data.exactComplete, c.exactComplete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabChartDataTest,
    ::testing::Values(
        DataCase{"Complete", {100, 200}, std::nullopt, {0.5, 0.3, 0.15, 0.045}, true, 300, true},
        DataCase{"CompleteToTheBudget", {100, 200}, 600, {0.5, 0.3, 0.15, 0.045}, true, 600, true},
        DataCase{
            "CarriedPastP99", {100, 200}, std::nullopt, {0.5, 0.3, 0.15, 0.045}, false, 900, true},
        DataCase{"CutShortBeforeP99", {100, 200}, std::nullopt, {0.5, 0.3}, false, 900, false},
        // The bars reach past what was worked out: the curve ends where it
        // was known.
        DataCase{"CutShortBeforeTheBars",
                 {100, 2000},
                 std::nullopt,
                 {0.5, 0.3, 0.15, 0.045},
                 false,
                 900,
                 false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LabChartDataTest, NoExactCurveWithoutTheDistributions) {
  const auto records = Records({100, 200});
  const CostChartData data = LabChart(records, 500).Data(lab::SummarizeTrials(records), nullptr);
  EXPECT_EQ(data.histogram.counts.size(), 60u);
  EXPECT_TRUE(data.exact.empty());
  EXPECT_FALSE(data.exactComplete);
}

struct TextCase {
  const char* name;
  std::vector<lab::TrialRecord> records;
  double right;  // where the axis ends, in 两
  std::string title;
  std::string xTitle;
  double xScale;
};

class LabChartTextTest : public ::testing::TestWithParam<TextCase> {};

// The money axis counts 万两 up to 10亿两 and 亿两 from there, so that its
// labels stay short (in 万两, 1000亿 would read 1e+07).
TEST_P(LabChartTextTest, TitlesTheGoalTheStrategyAndTheWeapons) {
  const TextCase& c = GetParam();
  const std::string strategy = "gold";
  const lab::LabSummary summary = lab::SummarizeTrials(c.records);
  const ChartText text = LabChartText({kGold2, strategy, summary, nullptr}, c.right);
  EXPECT_EQ(text.title, c.title);
  EXPECT_EQ(text.xTitle, c.xTitle);
  EXPECT_DOUBLE_EQ(text.xScale, c.xScale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabChartTextTest,
    ::testing::Values(TextCase{"Simulated", Records({100, 200}), 300,
                               "Money to reach gold:2 (keep gold): 2 of 3 weapons reached it",
                               "money spent (万两)", 1e4},
                      TextCase{"ExactAlone",
                               {},
                               300,
                               "Money to reach gold:2 (keep gold): exact, no weapon simulated",
                               "money spent (万两)", 1e4},
                      TextCase{"JustShortOfTenYi", Records({100}), 999'999'999,
                               "Money to reach gold:2 (keep gold): 1 of 2 weapons reached it",
                               "money spent (万两)", 1e4},
                      TextCase{"TenYiAndMore", Records({100}), 1e9,
                               "Money to reach gold:2 (keep gold): 1 of 2 weapons reached it",
                               "money spent (亿两)", 1e8}),
    [](const auto& p) { return std::string(p.param.name); });

// Nothing is drawn when no weapon reached the goal and there is no exact
// curve; either of them alone makes a chart.
TEST(LabChartRenderTest, DrawsOnlyWhenThereIsABarOrACurve) {
  const std::string strategy = "gold";
  const std::vector<lab::TrialRecord> none = Records({});
  const lab::LabSummary noneReached = lab::SummarizeTrials(none);
  const lab::ExactDistributions exact{TenTicks({0.5, 0.5}, true), TenTicks({0.5, 0.5}, true)};
  const LabChart empty(none, std::nullopt);
  EXPECT_FALSE(
      empty.Render({kGold2, strategy, noneReached, nullptr}, ChartFormat::Svg).has_value());
  const auto curve = empty.Render({kGold2, strategy, noneReached, &exact}, ChartFormat::Svg);
  ASSERT_TRUE(curve.has_value());
  EXPECT_NE(curve->find("Money to reach gold:2"), std::string::npos);
  const auto reached = Records({100, 200});
  const auto bars =
      LabChart(reached, std::nullopt)
          .Render({kGold2, strategy, lab::SummarizeTrials(reached), nullptr}, ChartFormat::Svg);
  ASSERT_TRUE(bars.has_value());
  EXPECT_NE(bars->find("2 of 3 weapons reached it"), std::string::npos);
}

TEST(LabChartRenderTest, NothingToPlotNamesTheFileLeftAsItWas) {
  EXPECT_EQ(NothingToPlotText("x.svg"),
            "no weapon reached the goal and there is no exact curve: nothing to plot; 'x.svg' left "
            "as it was");
}

}  // namespace
}  // namespace korvane::report
