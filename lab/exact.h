#pragma once

// Exact expected cost to a grade goal under one of the fixed keep rules: the
// exact chain of the rule's policy (go on to eight stars, then revert keeping
// what the rule keeps), evaluated from the roll.

#include <stdexcept>

#include "lab/goal.h"
#include "lab/keep_rule.h"

namespace korvane::lab {

struct ExactResult {
  double money = 0;     // expected 两 from the roll to the goal
  double attempts = 0;  // expected enhancement attempts
  double reverts = 0;   // expected reverts
};

// Grade-only goals (gold:K, silver:N), with any keep rule.
bool ExactApplies(const Goal& goal, KeepRule keep);

// Throws std::invalid_argument when ExactApplies is false.
ExactResult SolveExact(const Goal& goal, KeepRule keep);

}  // namespace korvane::lab
