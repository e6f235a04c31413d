#pragma once

// The lab's chart of what reaching a goal cost: the simulated weapons' bars,
// the budget and the exact curve, with its words, how far it reaches and how
// far the exact distributions must be carried to draw it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/distribution.h"
#include "lab/goal.h"
#include "lab/percentiles.h"
#include "lab/statistics.h"
#include "report/plot/cost_chart.h"

namespace korvane::report {

// How far an exact curve goes at least: past all but the unluckiest weapon in
// a hundred, the highest percentile the reports give.
inline constexpr double kExactCurveEnd = lab::kReportedPercentiles.back();

// How far a chart's exact curve goes: at least to `least` (past the weapons'
// bars and the budget); for a distribution known at every amount, on until
// all but one weapon in a hundred have reached the goal; otherwise as far as
// it was worked out, so that its legend tells how far that is.
double ExactCurveRight(double least, const lab::PaidDistribution& money);

// What a finished run tells its chart.
struct LabChartRun {
  const lab::Goal& goal;
  const std::string& strategy;                     // the strategy's name, as the title gives it
  const lab::LabSummary& summary;                  // its weapons, counted
  const lab::ExactDistributions* exact = nullptr;  // the exact curve's, when worked out
};

class LabChart {
 public:
  // The bars of the weapons in `records` that reached the goal (none when
  // nothing was simulated) and the `budget` line. The records may go once
  // it is made.
  LabChart(const std::vector<lab::TrialRecord>& records, std::optional<std::int64_t> budget);

  // `figures`, carried on as far as the exact curve needs: past the bars and
  // the budget, and to kExactCurveEnd.
  lab::Needed Needs(lab::Needed figures) const;

  // What is drawn: the bars counted against every weapon of the run, and the
  // exact curve when worked out, to ExactCurveRight.
  CostChartData Data(const lab::LabSummary& summary, const lab::ExactDistributions* exact) const;

  // The bytes of the chart as a `format` file; nothing when there is nothing
  // to draw (no weapon reached the goal and there is no exact curve).
  std::optional<std::string> Render(const LabChartRun& run, ChartFormat format) const;

 private:
  // Where the chart reaches before its exact curve: past the bars and the
  // budget.
  double Right() const;

  lab::Histogram bars_;
  std::optional<std::int64_t> budget_;
};

// The chart's title and money axis for `run`, the axis reaching `right` 两
// (see RightEdge): in 万两, or in 亿两 from 10亿两 on.
ChartText LabChartText(const LabChartRun& run, double right);

// Why nothing was drawn to `path`: LabChart::Render had nothing to draw.
std::string NothingToPlotText(const std::string& path);

}  // namespace korvane::report
