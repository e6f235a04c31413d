#include "lab/exact.h"

#include "lab/chain.h"

namespace korvane::lab {

bool ExactApplies(const Goal& goal, KeepRule) {
  // Every rule keeps by grade first; within a grade which star stays cannot
  // matter to a grade goal.
  return DependsOnGradesOnly(goal);
}

ExactResult SolveExact(const Goal& goal, KeepRule keep) {
  if (!ExactApplies(goal, keep)) {
    throw std::invalid_argument("the exact engine covers grade-only goals and keep rules");
  }
  const FreshValues values =
      EvaluatePolicy(goal, Policy::FromKeepRule(keep), ChainScope::FromRoll);
  const CostVector& v = values.At(0, MixIndex({}));
  return {v[0], v[1], v[2]};
}

}  // namespace korvane::lab
