#pragma once

// The ways to play the lab compares: the fixed keep rules, which go on to
// eight stars and revert there, and best play, which the optimiser works out.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lab/exact.h"
#include "lab/monte_carlo.h"
#include "lab/optimal.h"

namespace korvane::lab {

inline constexpr const char* kOptimalName = "optimal";

// How the lab plays a weapon: a fixed keep rule, or best play.
struct StrategyChoice {
  std::optional<KeepRule> rule;  // nothing: best play
  bool operator==(const StrategyChoice&) const = default;
};
inline constexpr StrategyChoice kBestPlay{};

// Every choice, in the order reports list them: none, gold, silver+,
// best-four, then best play.
std::vector<StrategyChoice> StrategyChoices();

// "none", "gold", "silver+", "best-four" or "optimal".
std::string StrategyChoiceName(const StrategyChoice& choice);

// The choice named so (also "best" for best-four); nothing for any other name.
std::optional<StrategyChoice> ParseStrategyChoice(std::string_view name);

// The names of StrategyChoices, in their order.
std::vector<std::string> StrategyNames();

struct PlannedStrategy {
  Strategy strategy;
  std::optional<Cost> exact;      // when asked for; grade goals only
};

// Where best play's plan comes from: solved, or read where it was kept,
// telling `effort` how a solve goes; nothing when the effort stopped the
// solve. Throws as Optimise does.
using PlanSource = std::function<std::optional<OptimalPlan>(const Goal& goal, const Effort& effort)>;

// The strategy `choice` toward `goal`, with its exact expectations when
// `exact`. Best play takes its plan from `plans`, telling `effort` how a
// solve goes: nothing when the effort stopped it. Throws
// std::invalid_argument for best play or `exact` with a goal that weighs
// bonuses.
std::optional<PlannedStrategy> PlanStrategy(const Goal& goal, const StrategyChoice& choice, bool exact,
                                            const PlanSource& plans, const Effort& effort = {});

}  // namespace korvane::lab
