#pragma once

// The ways to play the lab compares: the fixed keep rules, which go on to
// eight stars and revert there, and best play, which the optimiser works out.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lab/exact.h"
#include "lab/monte_carlo.h"
#include "lab/optimal.h"

namespace korvane::lab {

inline constexpr const char* kOptimalName = "optimal";

// "none", "gold", "silver+", "best-four" and "optimal", in the order reports list them.
std::vector<std::string> StrategyNames();

struct PlannedStrategy {
  Strategy strategy;
  std::optional<Cost> exact;      // when asked for; grade goals only
};

// Where best play's plan comes from: solved, or read where it was kept,
// telling the progress how a solve goes. Throws as Optimise does.
using PlanSource = std::function<OptimalPlan(const Goal& goal, const OptimiseProgress& progress)>;

// The strategy named `name` (one of StrategyNames) toward `goal`, with its
// exact expectations when `exact`. "optimal" takes its plan from `plans`,
// telling `progress` how a solve goes. Throws std::invalid_argument for an
// unknown name, and for "optimal" or `exact` with a goal that weighs bonuses.
PlannedStrategy PlanStrategy(const Goal& goal, const std::string& name, bool exact, const PlanSource& plans,
                             const OptimiseProgress& progress = {});

}  // namespace korvane::lab
