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
#include <functional>
#include <limits>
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
// Unresolved mass below this is done with: far under any percentile's
// resolution. A carry stops there, and a distribution counts as complete.
inline constexpr double kResolvedEnough = 1e-12;
// All the mass a carry may let go (see CarryUntil::letGo): a tenth of what
// counts as resolved, so a distribution is complete all the same.
inline constexpr double kLetGoAtMost = kResolvedEnough / 10;
// The most work (see CarryUntil::mostWork) for an answer the player waits on
// while deciding, as the advisor's: about five to fifteen seconds. Past it
// the answer says how far it was worked out.
inline constexpr double kWhileDecidingWork = 1.5e9;

// Past the ticks worked out one by one, the chance at each tick is `ratio`
// times the chance `period` ticks before: the mass still to pay has settled
// into a shape that each loop of the clock only shrinks.
struct RepeatingTail {
  std::int64_t period = 0;
  double ratio = 0;  // below 1
};

// A chance known to lie between two values, equal where it is known exactly.
struct ChanceRange {
  double low = 0;
  double high = 0;
};

// What an answer reads off a distribution: every percentile up to `chance`,
// and the chance of reaching the goal within `amount` (in the distribution's
// unit: 两 for money).
struct Needed {
  double chance = 0;
  double amount = 0;
};

class PaidDistribution {
 public:
  // `byTick` holds the chance of reaching the goal at each tick, known in
  // full for the first `known` ticks (later ones may still be short of mass
  // that was not carried); past its end the `tail` goes on, or else
  // `unresolved` mass had not reached the goal. Throws std::invalid_argument
  // for a tail longer than `byTick` or whose ratio is not below 1.
  PaidDistribution(double unit, std::vector<double> byTick, std::int64_t known, double unresolved,
                   std::optional<RepeatingTail> tail = std::nullopt);

  // Chance of reaching the goal having paid at most `amount`. Every chance
  // a distribution gives is a share of all the mass it accounts for (carried
  // to the goal, in the tail, or unresolved): a running sum of non-negative
  // terms over their whole sum, so it lies in [0, 1] by construction, while
  // rounding over a long carry moves that whole sum off 1 by some 10^-10.
  double Within(double amount) const;
  // Within(amount) where the mass was carried that far (or all of it
  // resolved); nothing beyond.
  std::optional<double> KnownWithin(double amount) const;
  // The chance of reaching the goal within `amount` as far as it is known:
  // KnownWithin(amount) exactly where there is one; beyond, at least the
  // chance that had reached the goal by then, and at most that and all of
  // the mass still unresolved.
  ChanceRange WithinRange(double amount) const;
  // The smallest amount v with a chance of at least q of reaching the goal
  // within v; nothing when the carried mass does not reach q.
  std::optional<double> Percentile(double q) const;
  // The amount up to which every chance is known: KnownWithin answers there
  // and below; infinite once Complete().
  double KnownUpTo() const;
  // Chance that was neither carried to the goal nor follows in the tail.
  double Unresolved() const { return unresolved_; }
  // Whether every chance is known, at any amount.
  bool Complete() const;
  double Unit() const { return unit_; }
  // The mass reaching the goal at each tick worked out one by one, as carried
  // (At() gives it as a share; the tail follows them).
  const std::vector<double>& ByTick() const { return byTick_; }
  // The chance at any tick, the tail's included.
  double At(std::int64_t tick) const;
  // The mean amount paid by the mass that reached the goal.
  double Mean() const;
  // Whether every percentile up to `needed.chance` and the chance within
  // `needed.amount` are known.
  bool Answers(const Needed& needed) const;

 private:
  // The mass that reached the goal at tick `tick` or before, not yet a share.
  double ThroughTick(std::int64_t tick) const;
  // The mass that reached the goal having paid at most `amount`.
  double MassWithin(double amount) const;
  // `mass` as a share of all the mass accounted for.
  double Share(double mass) const;
  // The mass the tail holds past the ticks carried; 0 without a tail.
  double TailMass() const;
  std::int64_t Ticks() const { return static_cast<std::int64_t>(byTick_.size()); }

  double unit_;                  // amount per tick
  std::vector<double> byTick_;   // chance of reaching the goal at each tick
  std::vector<double> through_;  // running sums of byTick_
  std::int64_t known_;
  double unresolved_;
  std::optional<RepeatingTail> tail_;
  double whole_ = 0;  // all the mass accounted for: carried, tail and unresolved
};

// Both distributions of one policy, as the lab reports them.
struct ExactDistributions {
  PaidDistribution attempts;
  PaidDistribution money;
};

// How far to carry the mass: until all of it is resolved (all but 10^-12 of
// it, or the rest follows a repeating tail), unless one of these ends it
// first. What was not worked out stays unresolved.
struct CarryUntil {
  std::int64_t mostTicks = std::int64_t{1} << 40;
  // Work at most: each state holding mass at a tick counts one, and looking
  // over a tick's states a sixteenth of each. A policy whose mass settles
  // late stays unresolved past it. None by default: the answer is whole,
  // however long it takes (a minute or more for the farthest goals).
  double mostWork = std::numeric_limits<double>::infinity();
  // Once the mass still carried repeats, shrunk, after a loop of the clock to
  // within this chance (the share by which it strays, times the mass), the
  // rest follows as a repeating tail; none when 0.
  double tailStray = 1e-9;
  // A state holding less mass than this at a tick is let go instead of
  // carried on, as long as all that is let go stays within kLetGoAtMost: the
  // far-fetched states a policy can reach hold mass a hundred orders below
  // anything that counts, yet cost as much to carry. What is let go stays
  // unresolved; none when 0.
  double letGo = 1e-20;
  // When given, the carry ends as soon as what is needed is known, exactly:
  // an answer that reads a few figures need not wait for the far tail.
  // DistributionsOf and DistributionsFrom read its chance for both
  // distributions and its amount, in 两, for the money.
  std::optional<Needed> needed;
  // When given, the carry ends at the next tick once it reads true (Ctrl-C).
  const std::atomic<bool>* stop = nullptr;
  // When given, called now and then with the share of the work done so far
  // (rising, 0 to 1), on the carrying thread.
  std::function<void(double)> progress;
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
// The money of DistributionsFrom alone, as the advisor reads it, the same
// way and with the same errors.
PaidDistribution MoneyDistributionFrom(const Goal& goal, const Policy& policy,
                                       const CarryUntil& until, int luck, const GradeMix& held);

// The cumulative chance of reaching the goal within each amount of money, as
// `points` + 1 evenly spaced (amount, chance) points for a chart from nought
// to `upTo`; where the distribution stops being known before `upTo`, they end
// with a point at KnownUpTo().
std::vector<std::pair<double, double>> CumulativeMoney(const PaidDistribution& money, double upTo,
                                                       int points);

}  // namespace korvane::lab
