#pragma once

// The exact distributions of what a policy pays to reach a grade goal: of the
// attempts, and of the money. Probability mass is carried forward over luck
// and held stars on a clock that every attempt and revert advances by its
// cost, so each figure's chance is summed exactly in the order it is paid.
// The clock, the carry's limits and the answer's shapes are in lab/paid.h.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "lab/effort.h"
#include "lab/goal.h"
#include "lab/paid.h"
#include "lab/paid_distribution.h"
#include "lab/percentiles.h"
#include "lab/policy.h"
#include "model/tables.h"

namespace korvane::lab {

// Both distributions of one policy, as the lab reports them.
struct ExactDistributions {
  PaidDistribution attempts;
  PaidDistribution money;
};

// The distributions under `policy` for a grade goal, carried as `until` says
// and as far as `effort` lets them (see CarryMass). Throws
// std::invalid_argument for a bonus goal.
PaidDistribution AttemptsDistribution(const Goal& goal, const Policy& policy, CarryUntil until,
                                      const Effort& effort = {});
PaidDistribution MoneyDistribution(const Goal& goal, const Policy& policy, CarryUntil until,
                                   const Effort& effort = {});

// Both, the attempts' carry told to `effort` as the first tenth of the work.
ExactDistributions DistributionsOf(const Goal& goal, const Policy& policy, const CarryUntil& until,
                                   const Effort& effort = {});

// Both for what is still to pay from a weapon at a decision point (after the
// roll or an attempt), holding `held` stars at `luck`: the policy decides
// there first (a revert's price counts), then goes on as from anywhere. All
// of the chance is at nought when the goal already holds. Throws
// std::out_of_range for a luck no weapon holds (outside 0 to kLuckLimit - 1),
// std::invalid_argument for a bonus goal.
ExactDistributions DistributionsFrom(const Goal& goal, const Policy& policy, const CarryUntil& until,
                                     int luck, const GradeMix& held, const Effort& effort = {});
// The money of DistributionsFrom alone, as the advisor reads it, the same
// way and with the same errors.
PaidDistribution MoneyDistributionFrom(const Goal& goal, const Policy& policy,
                                       const CarryUntil& until, int luck, const GradeMix& held,
                                       const Effort& effort = {});

// The cumulative chance of reaching the goal within each amount of money, as
// `points` + 1 evenly spaced (amount, chance) points for a chart from nought
// to `upTo`; where the distribution stops being known before `upTo`, they end
// with a point at KnownUpTo().
std::vector<std::pair<double, double>> CumulativeMoney(const PaidDistribution& money, double upTo,
                                                       int points);

}  // namespace korvane::lab
