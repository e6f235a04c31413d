#include "lab/optimal.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "model/tables.h"

namespace korvane::lab {

namespace {

constexpr std::size_t kMoney = 0, kReverts = 2;
// Relative gap below which two choices count as equally good: just above the
// solver's rounding. A coarser one leaves real savings on the table where
// values run to 10^16 两 (gold:8), where one attempt is 10^-12 of the whole.
constexpr double kTie = 1e-14;
constexpr int kMostRounds = 100;

bool Better(double candidate, double current) {
  return candidate < current - kTie * std::abs(current);
}

// A proper start: go on while every held star is Silver or Gold; drop the
// others at once; at eight stars keep the best four.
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

}  // namespace

OptimalPlan::OptimalPlan(const Goal& goal, Policy policy, const FreshValues& fresh)
    : goal_(goal), policy_(std::move(policy)), fresh_(fresh),
      goOn_(static_cast<std::size_t>(kLuckLimit) * kMixCount),
      value_(static_cast<std::size_t>(kLuckLimit) * kMixCount) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  // Mixes with more stars come first: going on leads one star up, reverting
  // to the fresh points the chain has solved.
  for (int mix = kMixCount - 1; mix >= 0; --mix) {
    const GradeMix& held = MixOfIndex(mix);
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      CostVector& on = goOn_[Slot(luck, mix)];
      if (held.Stars() == kMaxStars) {
        on = {kNone, kNone, kNone};
      } else {
        on = mix < kKeptMixCount ? fresh_.At(luck, mix) : GoOnFromValues(luck, held);
      }
      const Decision d = policy_.Decide(luck, held);
      value_[Slot(luck, mix)] = GradeGoalReached(goal_, held) ? CostVector{}
                                : d.revert                    ? RevertCost(luck, MixIndex(d.keep))
                                                              : on;
    }
  }
}

// One attempt, then the policy's values one star up.
CostVector OptimalPlan::GoOnFromValues(int luck, const GradeMix& held) const {
  const GradeOdds& odds = GradeOddsAt(luck, held.gold);
  CostVector on{static_cast<double>(EnhanceCost[held.Stars()]), 1, 0};
  const auto add = [&](double p, int luckAfter, const GradeMix& to) {
    if (p == 0) return;
    const CostVector& v = value_[Slot(luckAfter, MixIndex(to))];
    for (std::size_t q = 0; q < on.size(); ++q) on[q] += p * v[q];
  };
  add(odds.Probability(StarGrade::Gold), odds.luckAfter[GradeIndex(StarGrade::Gold)],
      {held.gold + 1, held.silver, held.other});
  add(odds.Probability(StarGrade::Silver), odds.luckAfter[GradeIndex(StarGrade::Silver)],
      {held.gold, held.silver + 1, held.other});
  add(odds.Probability(StarGrade::Copper) + odds.Probability(StarGrade::Iron),
      odds.luckAfter[GradeIndex(StarGrade::Iron)], {held.gold, held.silver, held.other + 1});
  return on;
}

CostVector OptimalPlan::RevertCost(int luck, int keptMix) const {
  CostVector c = fresh_.At(luck, keptMix);
  c[kMoney] += KeepPriceOf(keptMix);
  c[kReverts] += 1;
  return c;
}

// The cheapest revert; among near-equal ones the lower price, then the mix
// with more Gold (the lower number).
std::pair<Decision, CostVector> OptimalPlan::BestRevert(int luck, const GradeMix& held) const {
  int best = 0;
  CostVector bestCost = RevertCost(luck, 0);
  for (int k = 1; k < kKeptMixCount; ++k) {
    if (!MixOfIndex(k).Within(held)) continue;
    const CostVector c = RevertCost(luck, k);
    const bool tie = !Better(bestCost[kMoney], c[kMoney]);
    if (Better(c[kMoney], bestCost[kMoney]) ||
        (tie && KeepPriceOf(k) < KeepPriceOf(best))) {
      best = k;
      bestCost = c;
    }
  }
  return {{true, MixOfIndex(best)}, bestCost};
}

Decision OptimalPlan::Improve(int luck, const GradeMix& held, const Decision* current) const {
  const auto [revert, revertCost] = BestRevert(luck, held);
  if (held.Stars() == kMaxStars) return revert;
  const double on = goOn_[Slot(luck, MixIndex(held))][kMoney];
  const double best = std::min(on, revertCost[kMoney]);
  if (current) {
    const double now = current->revert ? RevertCost(luck, MixIndex(current->keep))[kMoney] : on;
    if (!Better(best, now)) return *current;
  }
  return Better(revertCost[kMoney], on) ? revert : Decision{};
}

Policy OptimalPlan::ImprovedPolicy(bool canonical) const {
  Policy next = policy_;
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    if (GradeGoalReached(goal_, held)) continue;  // nothing left to decide
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      const Decision now = policy_.Decide(luck, held);
      next.Set(luck, held, Improve(luck, held, canonical ? nullptr : &now));
    }
  }
  return next;
}

CostVector OptimalPlan::FromRoll() const { return value_[Slot(0, MixIndex({}))]; }

Advice OptimalPlan::Advise(int luck, const GradeMix& held) const {
  if (luck < 0 || luck >= kLuckLimit) throw std::out_of_range("luck beyond what a weapon can hold");
  Advice a;
  a.done = GradeGoalReached(goal_, held);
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
    OptimalPlan plan(goal, policy, EvaluatePolicy(goal, policy, ChainScope::EveryKeep, share));
    if (settled) return plan;
    Policy next = plan.ImprovedPolicy(false);
    if (next == policy) {
      next = plan.ImprovedPolicy(true);
      if (next == policy) return plan;
      settled = true;
    }
    policy = std::move(next);
  }
  throw std::runtime_error("policy iteration did not settle");
}

}  // namespace korvane::lab
