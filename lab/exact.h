#pragma once

// Exact expected cost to a grade goal under one of the fixed keep rules: the
// exact chain of the rule's policy (go on to eight stars, then revert keeping
// what the rule keeps), evaluated from the roll.

#include <stdexcept>

#include "lab/cost.h"
#include "lab/goal.h"
#include "lab/keep_rule.h"

namespace korvane::lab {

// Grade-only goals (gold:K, silver:N), with any keep rule.
bool ExactApplies(const Goal& goal, KeepRule keep);

// Expected money, attempts and reverts from the roll to the goal. Throws
// std::invalid_argument when ExactApplies is false.
Cost SolveExact(const Goal& goal, KeepRule keep);

}  // namespace korvane::lab
