#pragma once

// Best play's advice for one weapon, as `advise` reports it.

#include <cstdint>
#include <optional>

#include "lab/distribution.h"
#include "lab/optimal.h"
#include "model/revert.h"
#include "report/json.h"

#include <string>
#include <vector>

namespace korvane::report {

// The slots of `kept` below `starLevel`, counted from 1 as the window's star
// list counts them: {1, 3}.
std::vector<int> KeptStarNumbers(const KeptSet& kept, int starLevel);

// One way on from here and what it costs, best play following.
struct ListedMove {
  lab::Decision decision;
  lab::Cost cost;
};

// The moves every answer lists for `weapon`: going on (none at eight
// stars), then the best revert unless it keeps every held star, since that
// leaves the weapon as it was (so, without a star, no revert).
std::vector<ListedMove> ListedMoves(const WeaponState& weapon, const lab::Advice& advice);

// The listed move of the other kind than best play's (going on against a
// revert), which what best play saves is measured against; none when only
// best play's kind is listed.
std::optional<ListedMove> OtherMove(const WeaponState& weapon, const lab::Advice& advice);

// Why best play (and every exact figure) refuses `goal`, one that weighs
// bonuses: "bonus:150 weighs bonuses; best play is worked out for gold:K and
// silver:N goals only". A command puts its own name before it.
std::string GradeGoalsOnlyText(const lab::Goal& goal);

// One JSON object: goal, action (enhance, revert or done), keep (the slots a
// revert keeps, as `revert SLOT` numbers them), expected {money, attempts}
// under best play from here, alternatives (going on and the best revert,
// each with its action, keep and expected; only those that differ from each
// other).
Json AdviceJson(const lab::Goal& goal, const WeaponState& weapon, const lab::Advice& advice);

// Adds what is still to pay under best play from here to an advice object:
// percentiles {money {p50 … p99}, attempts {…}} and, with a budget,
// withinBudget: the exact chance of reaching the goal paying at most it
// (null where not worked out that far), and withinBudgetRange {low, high}:
// the ends it lies between.
void AddRisk(Json& advice, const lab::ExactDistributions& still, std::optional<std::int64_t> budget);

// What is still to pay under best play, as AddRisk reads it, for the text
// answer: nothing when it was not worked out.
struct StillToPay {
  const lab::ExactDistributions* distributions = nullptr;
  std::optional<std::int64_t> budget;
  bool partial = false;  // stopped by Ctrl-C before it was worked out
};

// The advice as a player reads it: the weapon asked about, the move (the
// stars a revert keeps counted from 1, as the window's star list counts
// them), the money and attempts still expected under best play, what the
// move saves against the other choice and, with `still`, the percentiles of
// what is still to pay and the chance within the budget. Money in 万/亿.
std::string AdviceText(const lab::Goal& goal, const WeaponState& weapon, const lab::Advice& advice,
                       const StillToPay& still = {});

}  // namespace korvane::report
