#pragma once

// The cheapest way to a grade goal: the policy with the least expected money
// over every policy a player can follow in the window (go on, or revert after
// any attempt keeping any four or fewer of the held stars), found by policy
// iteration on the exact chain, with advice for any weapon.

#include <functional>
#include <optional>
#include <vector>

#include "lab/chain.h"

namespace korvane::lab {

// Expected money, attempts and reverts from a decision point under best play.
struct Advice {
  bool done = false;     // the goal already holds
  Decision best;         // what best play does now
  CostVector expected{};  // remaining cost under best play
  // Going on (none at eight stars) and the best revert, each followed by
  // best play; either may equal `best`.
  std::optional<CostVector> goOn;
  Decision bestRevert;
  CostVector revert{};
};

class OptimalPlan {
 public:
  OptimalPlan(const Goal& goal, Policy policy, const FreshValues& fresh);

  const Goal& GoalSolved() const { return goal_; }
  const Policy& BestPolicy() const { return policy_; }
  // The expected cost from the roll: the least over all policies.
  CostVector FromRoll() const;
  // Advice at `luck` (0 to kLuckLimit - 1; throws std::out_of_range
  // otherwise) with `held` stars.
  Advice Advise(int luck, const GradeMix& held) const;
  // Advice for a weapon as the model holds it.
  Advice Advise(const WeaponState& weapon) const;

  // The policy that picks, everywhere, the best decision given this plan's
  // values. Unless `canonical`, a decision stays unless another is better
  // by more than rounding; among near-equal choices going on comes first,
  // then the cheaper keep.
  Policy ImprovedPolicy(bool canonical) const;

 private:
  std::size_t Slot(int luck, int mix) const {
    return static_cast<std::size_t>(luck) * kMixCount + static_cast<std::size_t>(mix);
  }
  CostVector GoOnFromValues(int luck, const GradeMix& held) const;
  CostVector RevertCost(int luck, int keptMix) const;
  Decision Improve(int luck, const GradeMix& held, const Decision* current) const;
  std::pair<Decision, CostVector> BestRevert(int luck, const GradeMix& held) const;

  Goal goal_;
  Policy policy_;
  FreshValues fresh_;
  std::vector<CostVector> goOn_;  // by luck and mix: going on, then the policy
  std::vector<CostVector> value_;  // by luck and mix: the policy's decision
};

// Called with the policy iteration's round (from 1) and the share of that
// round's evaluation done; returning false cancels (ChainCancelled).
using OptimiseProgress = std::function<bool(int round, double share)>;

// Solves a grade goal (gold:K or silver:N). Throws std::invalid_argument for
// a bonus goal, ChainCancelled when `progress` says stop.
OptimalPlan Optimise(const Goal& goal, const OptimiseProgress& progress = {});

// Expected money (两) beyond which a goal is practically out of any player's
// reach: from a fresh weapon under best play, gold:7 and gold:8.
inline constexpr double kOutOfReachMoney = 1e12;

// Whether `expected` (money, attempts, reverts) is practically out of reach.
inline bool OutOfReach(const CostVector& expected) { return expected[0] > kOutOfReachMoney; }

}  // namespace korvane::lab
