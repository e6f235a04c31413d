#pragma once

// The ways to play the lab compares: the fixed keep rules, which go on to
// eight stars and revert there, and best play, which the optimiser works out.

#include <optional>
#include <string>
#include <vector>

#include "lab/exact.h"
#include "lab/monte_carlo.h"
#include "lab/plan_cache.h"

namespace korvane::lab {

inline constexpr const char* kOptimalName = "optimal";

// "none", "gold", "silver+", "best-four" and "optimal", in the order reports list them.
std::vector<std::string> StrategyNames();

struct PlannedStrategy {
  Strategy strategy;
  std::optional<Cost> exact;      // when asked for; grade goals only
};

// The strategy named `name` (one of StrategyNames) toward `goal`, with its
// exact expectations when `exact`. "optimal" solves the goal, or reads its
// plan kept as `cache` says, telling `progress` how the solve goes. Throws
// std::invalid_argument for an unknown name, and for "optimal" or `exact`
// with a goal that weighs bonuses.
PlannedStrategy PlanStrategy(const Goal& goal, const std::string& name, bool exact,
                             const PlanCacheOptions& cache, const OptimiseProgress& progress = {});

}  // namespace korvane::lab
