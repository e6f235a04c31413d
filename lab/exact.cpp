#include "lab/exact.h"

#include "lab/chain.h"

namespace korvane::lab {

bool ExactApplies(const Goal& goal, KeepRule) {
  // Every rule keeps by grade first; within a grade which star stays cannot
  // matter to a grade goal.
  return DependsOnGradesOnly(goal);
}

Cost SolveExact(const Goal& goal, KeepRule keep) {
  if (!ExactApplies(goal, keep)) {
    throw std::invalid_argument("the exact engine covers grade-only goals and keep rules");
  }
  return EvaluatePolicy(goal, Policy::FromKeepRule(keep), ChainScope::FromRoll).At(0, MixIndex({}));
}

}  // namespace korvane::lab
