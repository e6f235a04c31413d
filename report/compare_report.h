#pragma once

// Every keep rule and best play side by side, as `lab --compare` reports them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/exact.h"
#include "lab/goal.h"
#include "lab/statistics.h"
#include "report/json.h"

namespace korvane::report {

struct ComparedStrategy {
  std::string name;  // "none" … "optimal"
  lab::Cost exact;
  // The simulated weapons' figures, when they were simulated.
  std::optional<lab::LabSummary> simulated;
  bool tooLong = false;  // simulating it was skipped as too long
};

struct Comparison {
  lab::Goal goal;
  std::int64_t trials = 0;  // simulated weapons per strategy; 0: exact figures only
  std::uint64_t seed = 1;
  bool partial = false;     // stopped by Ctrl-C: strategies not reached are left out
  std::vector<ComparedStrategy> strategies;
};

// One JSON object: goal, trials, seed, partial, strategies (each keep, exact
// {money, attempts, reverts}, vsOptimal, simulated {successRate, money
// {mean, ci95}, attempts {mean, ci95}} or null).
Json CompareJson(const Comparison& comparison);

// The table, a line per strategy, with each one's money against best play's
// (the strategy named "optimal"; none when it is missing); for a Gold goal, a
// note on the strategies that need the same attempts, and why.
std::string CompareText(const Comparison& comparison);

}  // namespace korvane::report
