#include "lab/strategies.h"

#include <stdexcept>

namespace korvane::lab {

std::vector<std::string> StrategyNames() {
  std::vector<std::string> names;
  for (KeepRule k : {KeepRule::None, KeepRule::Gold, KeepRule::SilverPlus, KeepRule::Best})
    names.push_back(KeepRuleName(k));
  names.emplace_back(kOptimalName);
  return names;
}

PlannedStrategy PlanStrategy(const Goal& goal, const std::string& name, bool exact, const PlanSource& plans,
                             const OptimiseProgress& progress) {
  PlannedStrategy planned;
  planned.strategy.goal = goal;
  if (name == kOptimalName) {
    if (!DependsOnGradesOnly(goal)) throw std::invalid_argument("best play is worked out for grade goals only");
    const OptimalPlan plan = plans(goal, progress);
    planned.strategy.policy = std::make_shared<const Policy>(plan.BestPolicy());
    planned.strategy.policyName = name;
    if (exact) planned.exact = plan.FromRoll();
    return planned;
  }
  const auto rule = ParseKeepRule(name);
  if (!rule) throw std::invalid_argument("unknown strategy '" + name + "'");
  planned.strategy.keep = *rule;
  if (exact) planned.exact = SolveExact(goal, *rule);
  return planned;
}

}  // namespace korvane::lab
