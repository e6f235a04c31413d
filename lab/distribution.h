#pragma once

// The exact distributions of what a policy pays to reach a grade goal: of the
// attempts, and of the money. Probability mass is carried forward over luck
// and held stars on a clock that every attempt and revert advances by its
// cost, so each figure's chance is summed exactly in the order it is paid.
//
// Money is counted in ticks of a tenth of the first attempt's cost (549.1 两):
// every revert price is a whole number of ticks, and every attempt's cost lies
// within kMoneyTickError of a whole number (8236 两 is 14.999 ticks), so a
// money figure read off this clock is within that share of the true one.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "lab/goal.h"
#include "lab/percentiles.h"
#include "lab/policy.h"
#include "model/tables.h"

namespace korvane::lab {

inline constexpr double kMoneyTick = kPriceUnit / 10.0;
// Largest share by which a money figure on the tick clock can be off.
inline constexpr double kMoneyTickError = 6.1e-5;

class PaidDistribution {
 public:
  PaidDistribution(double unit, std::vector<double> byTick, double unresolved, double horizon)
      : unit_(unit), byTick_(std::move(byTick)), unresolved_(unresolved), horizon_(horizon) {}

  // Chance of reaching the goal having paid at most `amount`.
  double Within(double amount) const;
  // Within(amount) where the mass was carried that far (or all of it
  // resolved); nothing beyond.
  std::optional<double> KnownWithin(double amount) const;
  // The smallest amount v with a chance of at least q of reaching the goal
  // within v; nothing when the carried mass does not reach q.
  std::optional<double> Percentile(double q) const;
  // Mass carried to the end that had not reached the goal.
  double Unresolved() const { return unresolved_; }
  double Unit() const { return unit_; }
  const std::vector<double>& ByTick() const { return byTick_; }

 private:
  double unit_;                 // amount per tick
  std::vector<double> byTick_;  // chance of reaching the goal at each tick
  double unresolved_;
  double horizon_;  // amount the clock was carried to
};

// Both distributions of one policy, as the lab reports them.
struct ExactDistributions {
  PaidDistribution attempts;
  PaidDistribution money;
};

// Until when to carry the mass: at least until `chance` of it has reached the
// goal and the clock has passed `amount`, and never beyond `mostTicks` ticks.
struct CarryUntil {
  double chance = 0.99;
  double amount = 0;
  std::int64_t mostTicks = 4'000'000;
  // Ticks times states carried at most: about ten seconds of work.
  double mostWork = 1.5e9;
  // When given, the carry ends at the next tick once it reads true (Ctrl-C):
  // what was not worked out stays unresolved.
  const std::atomic<bool>* stop = nullptr;
};

// The distributions under `policy` for a grade goal. Throws
// std::invalid_argument for a bonus goal.
PaidDistribution AttemptsDistribution(const Goal& goal, const Policy& policy, CarryUntil until);
PaidDistribution MoneyDistribution(const Goal& goal, const Policy& policy, CarryUntil until);

// Both, carried as `until` says.
ExactDistributions DistributionsOf(const Goal& goal, const Policy& policy, const CarryUntil& until);

// Both for what is still to pay from a weapon at a decision point (after the
// roll or an attempt), holding `held` stars at `luck`: the policy decides
// there first (a revert's price counts), then goes on as from anywhere. All
// of the chance is at nought when the goal already holds. Throws
// std::out_of_range for a luck no weapon holds (outside 0 to kLuckLimit - 1),
// std::invalid_argument for a bonus goal.
ExactDistributions DistributionsFrom(const Goal& goal, const Policy& policy, const CarryUntil& until,
                                     int luck, const GradeMix& held);

// The cumulative chance of reaching the goal within each amount of money, as
// (amount, chance) points for a chart, every `step` ticks.
std::vector<std::pair<double, double>> CumulativeMoney(const PaidDistribution& money, int step);


}  // namespace korvane::lab
