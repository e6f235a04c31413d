#include "lab/optimal.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "model/tables.h"

namespace korvane::lab {

namespace {

// Relative gap below which two choices count as equally good: just above the
// solver's rounding. A coarser one leaves real savings on the table where
// values run to 10^16 两 (gold:8), where one attempt is 10^-12 of the whole.
constexpr double kTie = 1e-14;
constexpr int kMostRounds = 100;

bool Better(double candidate, double current) {
  return candidate < current - kTie * std::abs(current);
}

}  // namespace

Policy StartingPolicy() {
  Policy policy;
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    if (held.other == 0 && held.Stars() < kMaxStars) continue;
    const Decision d{true, KeptMix(KeepRule::SilverPlus, held)};
    for (int luck = 0; luck < kLuckLimit; ++luck) policy.Set(luck, held, d);
  }
  return policy;
}

OptimalPlan::OptimalPlan(const Goal& goal, Policy policy, const FreshValues& fresh,
                         const std::function<bool()>& goOn)
    : process_(goal), policy_(std::move(policy)), fresh_(fresh),
      goOn_(static_cast<std::size_t>(kLuckLimit) * kMixCount),
      value_(static_cast<std::size_t>(kLuckLimit) * kMixCount) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  // Mixes with more stars come first: going on leads one star up, reverting
  // to the fresh points the chain has solved.
  for (int mix = kMixCount - 1; mix >= 0; --mix) {
    if (goOn && !goOn()) throw ChainCancelled();
    const GradeMix& held = MixOfIndex(mix);
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      Cost& on = goOn_[Slot(luck, mix)];
      if (held.Stars() == kMaxStars) {
        on = {kNone, kNone, kNone};
      } else {
        on = mix < kKeptMixCount ? fresh_.At(luck, mix) : GoOnFromValues({luck, mix});
      }
      const Decision d = policy_.Decide(luck, held);
      value_[Slot(luck, mix)] = process_.Reached(mix) ? Cost{}
                                : d.revert            ? RevertCost(luck, KeepOf(MixIndex(d.keep)))
                                                      : on;
    }
  }
}

// One attempt, then the policy's values one star up.
Cost OptimalPlan::GoOnFromValues(Point at) const {
  const Attempt attempt = AttemptFrom(at);
  Cost on = attempt.cost;
  for (const Outcome& o : attempt.outcomes) {
    if (o.chance != 0) on += o.chance * value_[Slot(o.next.luck, o.next.mix)];
  }
  return on;
}

Cost OptimalPlan::RevertCost(int luck, const Keep& keep) const {
  Cost c = fresh_.At(luck, keep.mix);
  c += keep.price;
  return c;
}

// The cheapest revert; among near-equal ones the lower price, then the mix
// with more Gold (the lower number).
std::pair<Decision, Cost> OptimalPlan::BestRevert(int luck, const GradeMix& held) const {
  const std::span<const Keep> keeps = KeepsWithin(MixIndex(held));
  const Keep* best = &keeps.front();  // keeping nothing
  Cost bestCost = RevertCost(luck, *best);
  for (const Keep& keep : keeps.subspan(1)) {
    const Cost c = RevertCost(luck, keep);
    const bool tie = !Better(bestCost.money, c.money);
    if (Better(c.money, bestCost.money) || (tie && keep.price.money < best->price.money)) {
      best = &keep;
      bestCost = c;
    }
  }
  return {{true, MixOfIndex(best->mix)}, bestCost};
}

Decision OptimalPlan::Improve(int luck, const GradeMix& held, const Decision* current) const {
  const auto [revert, revertCost] = BestRevert(luck, held);
  if (held.Stars() == kMaxStars) return revert;
  const double on = goOn_[Slot(luck, MixIndex(held))].money;
  const double best = std::min(on, revertCost.money);
  if (current) {
    const double now = current->revert ? RevertCost(luck, KeepOf(MixIndex(current->keep))).money : on;
    if (!Better(best, now)) return *current;
  }
  return Better(revertCost.money, on) ? revert : Decision{};
}

Policy OptimalPlan::ImprovedPolicy(bool canonical, const std::function<bool()>& goOn) const {
  Policy next = policy_;
  for (int mix = 0; mix < kMixCount; ++mix) {
    if (goOn && !goOn()) throw ChainCancelled();
    const GradeMix& held = MixOfIndex(mix);
    if (process_.Reached(mix)) continue;  // nothing left to decide
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      const Decision now = policy_.Decide(luck, held);
      next.Set(luck, held, Improve(luck, held, canonical ? nullptr : &now));
    }
  }
  return next;
}

Cost OptimalPlan::FromRoll() const { return value_[Slot(0, MixIndex({}))]; }

Advice OptimalPlan::Advise(int luck, const GradeMix& held) const {
  if (luck < 0 || luck >= kLuckLimit) throw std::out_of_range("luck beyond what a weapon can hold");
  Advice a;
  a.done = process_.Reached(MixIndex(held));
  if (a.done) return a;
  a.best = policy_.Decide(luck, held);
  a.expected = value_[Slot(luck, MixIndex(held))];
  if (held.Stars() < kMaxStars) a.goOn = goOn_[Slot(luck, MixIndex(held))];
  std::tie(a.bestRevert, a.revert) = BestRevert(luck, held);
  return a;
}

Advice OptimalPlan::Advise(const WeaponState& weapon) const {
  return Advise(weapon.luck, HeldGrades(weapon));
}

OptimalPlan Optimise(const Goal& goal, const OptimiseProgress& progress) {
  Policy policy = StartingPolicy();
  bool settled = false;  // no decision improves; ties now go the canonical way
  for (int round = 1; round <= kMostRounds; ++round) {
    const ChainProgress share = [&](double s) { return !progress || progress(round, s); };
    const std::function<bool()> improving = [&] { return !progress || progress(round, 1.0); };
    OptimalPlan plan(goal, policy, EvaluatePolicy(goal, policy, ChainScope::EveryKeep, share),
                     improving);
    if (settled) return plan;
    Policy next = plan.ImprovedPolicy(false, improving);
    if (next == policy) {
      next = plan.ImprovedPolicy(true, improving);
      if (next == policy) return plan;
      settled = true;
    }
    policy = std::move(next);
  }
  throw std::runtime_error("policy iteration did not settle");
}

}  // namespace korvane::lab
