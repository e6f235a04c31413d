#pragma once

// Best play's advice for one weapon, as `advise` reports it.

#include "lab/optimal.h"
#include "report/json.h"

namespace korvane::report {

// One JSON object: goal, action (enhance, revert or done), keep (the slots a
// revert keeps, as `revert SLOT` numbers them), expected {money, attempts}
// under best play from here, alternatives (going on and the best revert,
// each with its action, keep and expected; only those that differ from each
// other).
Json AdviceJson(const lab::Goal& goal, const WeaponState& weapon, const lab::Advice& advice);

}  // namespace korvane::report
