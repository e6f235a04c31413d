#pragma once

// Goals solved once per test program. The optimiser and the exact chain are
// deterministic, so every test that asks about the same goal can share one
// answer instead of solving it again. Not for tests that cancel or watch a
// solve. GoogleTest runs the tests of a program one at a time; the caches are
// not meant for threads.

#include <map>
#include <string>
#include <utility>

#include "lab/exact.h"
#include "lab/optimal.h"

namespace korvane::lab::test_support {

// Optimise(goal) for a goal named as ParseGoal reads it, solved on first use.
inline const OptimalPlan& SolvedPlan(const std::string& goal) {
  static std::map<std::string, OptimalPlan> plans;
  auto at = plans.find(goal);
  if (at == plans.end()) at = plans.emplace(goal, Optimise(ParseGoal(goal).value())).first;
  return at->second;
}

// SolveExact(goal, keep), worked out on first use.
inline const Cost& SolvedExact(const Goal& goal, KeepRule keep) {
  static std::map<std::pair<std::string, KeepRule>, Cost> costs;
  const std::pair key(GoalName(goal), keep);
  auto at = costs.find(key);
  if (at == costs.end()) at = costs.emplace(key, SolveExact(goal, keep)).first;
  return at->second;
}

}  // namespace korvane::lab::test_support
