/*
 * Turns a choice of play into a strategy ready to run, and lists, names and parses those choices.
 * An empty rule stands for best play throughout, so naming and planning branch on it alone. Only
 * best play calls the plan source; a keep rule uses neither it nor the effort.
 */
#include "lab/strategies.h"

#include <stdexcept>

namespace korvane::lab {

std::vector<StrategyChoice> StrategyChoices() {
  std::vector<StrategyChoice> choices;
  for (KeepRule k : {KeepRule::None, KeepRule::Gold, KeepRule::SilverPlus, KeepRule::Best}) choices.push_back({k});
  choices.push_back(kBestPlay);
  return choices;
}

std::string StrategyChoiceName(const StrategyChoice& choice) {
  return choice.rule ? KeepRuleName(*choice.rule) : kOptimalName;
}

std::optional<StrategyChoice> ParseStrategyChoice(std::string_view name) {
  if (name == kOptimalName) return kBestPlay;
  // An empty parse result must not be wrapped, since a choice with no rule means best play.
  if (const auto rule = ParseKeepRule(name)) return StrategyChoice{rule};
  return std::nullopt;
}

std::vector<std::string> StrategyNames() {
  std::vector<std::string> names;
  for (const StrategyChoice& choice : StrategyChoices()) names.push_back(StrategyChoiceName(choice));
  return names;
}

std::optional<PlannedStrategy> PlanStrategy(const Goal& goal, const StrategyChoice& choice, bool exact,
                                            const PlanSource& plans, const Effort& effort) {
  PlannedStrategy planned;
  planned.strategy.goal = goal;
  if (!choice.rule) {
    // Checked before the plan source is called, so a goal that weighs bonuses throws without
    // starting a solve.
    if (!DependsOnGradesOnly(goal)) throw std::invalid_argument("best play is worked out for grade goals only");
    const std::optional<OptimalPlan> plan = plans(goal, effort);
    if (!plan) return std::nullopt;
    planned.strategy.policy = std::make_shared<const Policy>(plan->BestPolicy());
    planned.strategy.policyName = kOptimalName;
    if (exact) planned.exact = plan->FromRoll();
    return planned;
  }
  planned.strategy.keep = *choice.rule;
  if (exact) planned.exact = SolveExact(goal, *choice.rule);
  return planned;
}

}  // namespace korvane::lab
