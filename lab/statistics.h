#pragma once

// Summaries of what the simulated weapons paid: mean with its 95 % confidence
// interval, percentiles by nearest rank, and a histogram.

#include <cstdint>
#include <vector>

#include "lab/monte_carlo.h"

namespace korvane::lab {

struct Summary {
  std::int64_t count = 0;
  double mean = 0;
  double ciLow = 0;  // mean -/+ 1.96 standard errors; equal to the mean for one value
  double ciHigh = 0;
  std::int64_t p50 = 0;
  std::int64_t p90 = 0;
  std::int64_t p99 = 0;
  std::int64_t max = 0;
};

// All zero for no values.
Summary Summarize(std::vector<std::int64_t> values);

struct Histogram {
  std::vector<double> edges;         // bins + 1 ascending bin edges
  std::vector<std::int64_t> counts;  // values in [edges[i], edges[i+1]), the last bin closed
};

// `bins` equal bins from the least to the greatest value; empty for no values.
Histogram MakeHistogram(const std::vector<std::int64_t>& values, int bins);

struct LabSummary {
  std::int64_t trials = 0;
  std::int64_t reached = 0;
  std::int64_t overBudget = 0;
  std::int64_t attemptCap = 0;
  double successRate = 0;
  // Over the weapons that reached the goal: what reaching it cost.
  Summary money;
  Summary attempts;
  Summary reverts;
};

LabSummary SummarizeTrials(const std::vector<TrialResult>& results);

// The money each weapon that reached the goal spent, in trial order.
std::vector<std::int64_t> MoneyOfReached(const std::vector<TrialResult>& results);

}  // namespace korvane::lab
