#include "report/plot/lab_chart.h"

#include <algorithm>
#include <utility>

#include "report/money_text.h"

namespace korvane::report {

namespace {

constexpr int kHistogramBins = 60;
// Points of an exact cumulative curve on the chart: smooth at any size.
constexpr int kExactCurvePoints = 1500;
// The chart's money axis counts 万两, or 亿两 once it reaches 10亿两: in 万两
// its labels would run to six digits and more (1e+07 past seven).
constexpr double kWanScale = 10'000.0;
constexpr double kYiScale = 100'000'000.0;
constexpr double kYiAxisFrom = 1e9;

}  // namespace

double ExactCurveRight(double least, const lab::PaidDistribution& money) {
  if (money.Complete()) {
    if (const auto nearlyAll = money.Percentile(kExactCurveEnd)) return std::max(least, *nearlyAll);
  }
  return std::max(least, money.KnownUpTo());
}

LabChart::LabChart(const std::vector<lab::TrialRecord>& records, std::optional<std::int64_t> budget)
    : bars_(lab::MoneyHistogram(records, kHistogramBins)), budget_(budget) {}

double LabChart::Right() const {
  double right = budget_ ? static_cast<double>(*budget_) : 0.0;
  if (!bars_.counts.empty()) right = std::max(right, bars_.edges.back());
  return right;
}

lab::Needed LabChart::Needs(lab::Needed figures) const {
  figures.chance = std::max(figures.chance, kExactCurveEnd);
  figures.amount = std::max(figures.amount, Right());
  return figures;
}

CostChartData LabChart::Data(const lab::LabSummary& summary,
                             const lab::ExactDistributions* exact) const {
  CostChartData chart{bars_, summary.trials, budget_, {}};
  if (!exact) return chart;
  const lab::PaidDistribution& money = exact->money;
  const double right = ExactCurveRight(Right(), money);
  for (const auto& [amount, chance] : lab::CumulativeMoney(money, right, kExactCurvePoints))
    chart.exact.push_back({amount, chance});
  // Carried as far as the chart draws, past kExactCurveEnd (Needs asks for
  // that much), unless Ctrl-C cut it short.
  chart.exactComplete = money.Complete() || (money.KnownUpTo() >= right &&
                                             money.Percentile(kExactCurveEnd).has_value());
  return chart;
}

std::optional<std::string> LabChart::Render(const LabChartRun& run, ChartFormat format) const {
  const CostChartData data = Data(run.summary, run.exact);
  if (data.histogram.counts.empty() && data.exact.empty()) return std::nullopt;
  return RenderCostChart(data, LabChartText(run, RightEdge(data)), format);
}

ChartText LabChartText(const LabChartRun& run, double right) {
  const lab::LabSummary& s = run.summary;
  std::string reached = "exact, no weapon simulated";
  if (s.trials > 0) {
    reached = GroupedNumber(s.reached) + " of " + GroupedNumber(s.trials) + " weapons reached it";
  }
  return {"Money to reach " + lab::GoalName(run.goal) + " (keep " + run.strategy + "): " + reached,
          right >= kYiAxisFrom ? "money spent (亿两)" : "money spent (万两)",
          right >= kYiAxisFrom ? kYiScale : kWanScale};
}

std::string NothingToPlotText(const std::string& path) {
  return "no weapon reached the goal and there is no exact curve: nothing to plot; '" + path +
         "' left as it was";
}

}  // namespace korvane::report
