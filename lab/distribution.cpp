#include "lab/distribution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "lab/carry.h"
#include "lab/process.h"
#include "lab/state_graph.h"

namespace korvane::lab {

namespace {

// Of the work of both distributions, the attempts' share: their clock has a
// tick per attempt, the money's ten or more.
constexpr double kAttemptsShare = 0.1;

// Where the mass starts: a state about to make an attempt, after a revert to
// `keptMix` when one comes first (-1: none).
struct Entry {
  Point point;
  int keptMix = -1;
};

// The roll: a fresh weapon goes on.
constexpr Entry kRoll{{0, MixIndex({})}, -1};

PaidDistribution Carry(const Goal& goal, const Policy& policy, const Clock& clock, double unit,
                       const CarryUntil& until, const Entry& entry, const Effort& effort) {
  const StateGraph graph(goal, policy, clock, entry.point);
  const int startTicks = entry.keptMix >= 0 ? clock.revert[static_cast<std::size_t>(entry.keptMix)] : 0;
  Carried c = CarryMass(graph, startTicks, until, unit, {}, effort);
  return PaidDistribution(unit, std::move(c.byTick), c.known, c.unresolved, c.tail, c.bound, c.end);
}

ExactDistributions CarryBoth(const Goal& goal, const Policy& policy, const CarryUntil& until,
                             const Entry& entry, const Effort& effort) {
  CarryUntil attemptsUntil = until;
  if (attemptsUntil.needed) attemptsUntil.needed->amount = 0;  // an amount of money
  PaidDistribution attempts =
      Carry(goal, policy, AttemptClock(), 1.0, attemptsUntil, entry, effort.Slice(0, kAttemptsShare));
  PaidDistribution money =
      Carry(goal, policy, MoneyClock(), kMoneyTick, until, entry, effort.Slice(kAttemptsShare, 1));
  return {std::move(attempts), std::move(money)};
}

}  // namespace

PaidDistribution AttemptsDistribution(const Goal& goal, const Policy& policy, CarryUntil until,
                                      const Effort& effort) {
  return Carry(goal, policy, AttemptClock(), 1.0, until, kRoll, effort);
}

PaidDistribution MoneyDistribution(const Goal& goal, const Policy& policy, CarryUntil until,
                                   const Effort& effort) {
  return Carry(goal, policy, MoneyClock(), kMoneyTick, until, kRoll, effort);
}

ExactDistributions DistributionsOf(const Goal& goal, const Policy& policy, const CarryUntil& until,
                                   const Effort& effort) {
  return CarryBoth(goal, policy, until, kRoll, effort);
}

namespace {

// Where the mass starts from a weapon at a decision point: the policy
// decides there first. Nothing when the goal already holds.
std::optional<Entry> EntryFrom(const Goal& goal, const Policy& policy, int luck,
                               const GradeMix& held) {
  if (luck < 0 || luck >= kLuckLimit) throw std::out_of_range("no weapon holds this luck");
  const Standing s = AfterOutcome(DecisionProcess(goal), policy, {luck, MixIndex(held)});
  if (s.reached) return std::nullopt;
  return Entry{s.next, s.revert ? s.revert->mix : -1};
}

// Nothing more to pay: all of the chance at nought.
PaidDistribution NothingToPay(double unit) { return PaidDistribution(unit, {1.0}, 1, 0); }

}  // namespace

ExactDistributions DistributionsFrom(const Goal& goal, const Policy& policy,
                                     const CarryUntil& until, int luck, const GradeMix& held,
                                     const Effort& effort) {
  const std::optional<Entry> entry = EntryFrom(goal, policy, luck, held);
  if (!entry) return {NothingToPay(1.0), NothingToPay(kMoneyTick)};
  return CarryBoth(goal, policy, until, *entry, effort);
}

PaidDistribution MoneyDistributionFrom(const Goal& goal, const Policy& policy,
                                       const CarryUntil& until, int luck, const GradeMix& held,
                                       const Effort& effort) {
  const std::optional<Entry> entry = EntryFrom(goal, policy, luck, held);
  if (!entry) return NothingToPay(kMoneyTick);
  return Carry(goal, policy, MoneyClock(), kMoneyTick, until, *entry, effort);
}

std::vector<std::pair<double, double>> CumulativeMoney(const PaidDistribution& money, double upTo,
                                                       int points) {
  std::vector<std::pair<double, double>> curve;
  for (int i = 0; i <= points; ++i) {
    const double amount = upTo * i / points;
    const auto within = money.KnownWithin(amount);
    if (!within) {
      // The last amount known closes the curve, so it ends where it was worked out.
      const double end = money.KnownUpTo();
      if (end >= 0 && (curve.empty() || end > curve.back().first)) curve.emplace_back(end, money.Within(end));
      break;
    }
    curve.emplace_back(amount, *within);
  }
  return curve;
}

}  // namespace korvane::lab
