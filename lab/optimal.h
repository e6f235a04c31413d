#pragma once

// The cheapest way to a grade goal: the policy with the least expected money
// over every policy a player can follow in the window (go on, or revert after
// any attempt keeping any four or fewer of the held stars), found by policy
// iteration on the exact chain, with advice for any weapon.

#include <optional>
#include <vector>

#include "lab/chain.h"

namespace korvane::lab {

// Expected money, attempts and reverts from a decision point under best play.
struct Advice {
  bool done = false;     // the goal already holds
  Decision best;         // what best play does now
  Cost expected;         // remaining cost under best play
  // Going on (none at eight stars) and the best revert, each followed by
  // best play; either may equal `best`.
  std::optional<Cost> goOn;
  Decision bestRevert;
  Cost revert;
};

class OptimalPlan {
 public:
  // The values of `policy`, whose fresh points `fresh` holds. Cheap: the
  // values elsewhere are worked out from these when asked for, at most four
  // stars up (below five stars going on is a fresh point).
  OptimalPlan(const Goal& goal, Policy policy, FreshValues fresh);

  const Goal& GoalSolved() const { return process_.GoalOf(); }
  const Policy& BestPolicy() const { return policy_; }
  // The fresh points' values the plan is worked out from.
  const FreshValues& Fresh() const { return fresh_; }
  // The expected cost from the roll: the least over all policies.
  Cost FromRoll() const;
  // Advice at `luck` (0 to kLuckLimit - 1; throws std::out_of_range
  // otherwise) with `held` stars.
  Advice Advise(int luck, const GradeMix& held) const;
  // Advice for a weapon as the model holds it.
  Advice Advise(const WeaponState& weapon) const;
  // Reverting at `luck` keeping `kept` (at most four stars; throws
  // std::out_of_range otherwise), then best play: what any keep, not only
  // the best one, costs from there.
  Cost RevertThen(int luck, const GradeMix& kept) const;

  // The policy that picks, everywhere, the best decision given this plan's
  // values. Unless `canonical`, a decision stays unless another is better
  // by more than rounding; among near-equal choices going on comes first,
  // then the cheaper keep. Twice per held mix, first while gathering the
  // values, then while deciding, tells `effort` the share of mixes gone over
  // and looks whether it should stop: nothing when it stopped.
  std::optional<Policy> ImprovedPolicy(bool canonical, const Effort& effort) const;
  // The same, run to its end.
  Policy ImprovedPolicy(bool canonical) const;

  // Going on from every fresh point worked out anew from the others: one
  // attempt, then this plan's policy and values (0 where the kept mix holds
  // the goal). Equal to Fresh() up to rounding exactly when the values are
  // the policy's own; the check a kept plan passes before it is trusted.
  FreshValues OneStepFresh() const;
  // Whether the policy reaches the goal with some chance from every fresh
  // point, following its own decisions; a policy that does not never ends
  // its runs. Linear in the number of points.
  bool ReachesGoalFromEveryFreshPoint() const;

 private:
  std::size_t Slot(int luck, int mix) const {
    return static_cast<std::size_t>(luck) * kMixCount + static_cast<std::size_t>(mix);
  }
  // Going on from `at` (fewer than eight stars), then the policy: the fresh
  // value where `at` is a fresh point, else one attempt and `valueOf` at
  // each point one star up.
  template <typename ValueOf>
  Cost GoOnWith(Point at, const ValueOf& valueOf) const;
  // One attempt from `at` (fewer than eight stars), then `valueOf` at each
  // point it leads to.
  template <typename ValueOf>
  Cost OneAttempt(Point at, const ValueOf& valueOf) const;
  // The steps the policy can take from `node` (a decision point or a fresh
  // point going on; see the numbering in optimal.cpp), each passed to `visit`.
  template <typename Visit>
  void ForEachStep(int node, const Visit& visit) const;
  // Whether `node` holds the goal.
  bool GoalNode(int node) const;
  // The policy's decision at `at`, given the value of going on there.
  Cost DecisionValue(Point at, const Cost& goOn) const;
  // Both on demand; going on is not-a-number at eight stars.
  Cost GoOnAt(Point at) const;
  Cost ValueAt(Point at) const;
  // GoOnAt at every point, by luck and mix, worked out once; once per mix
  // tells `effort` the share done and looks whether to stop (nothing then).
  std::optional<std::vector<Cost>> GoOnTable(const Effort& effort) const;
  Cost RevertCost(int luck, const Keep& keep) const;
  Decision Improve(int luck, const GradeMix& held, double on, const Decision* current) const;
  std::pair<Decision, Cost> BestRevert(int luck, const GradeMix& held) const;

  DecisionProcess process_;
  Policy policy_;
  FreshValues fresh_;
};

// Where the policy iteration starts, a proper policy for every grade goal:
// go on while every held star is Silver or Gold; drop the others at once; at
// eight stars keep the best four.
Policy StartingPolicy();

// Solves a grade goal (gold:K or silver:N), telling `effort` the share of
// the whole solve done (rising, 1 once done; see SolveGauge) as step the
// policy iteration's round (from 1): nothing when the effort stopped it.
// Throws std::invalid_argument for a bonus goal.
std::optional<OptimalPlan> Optimise(const Goal& goal, const Effort& effort);
// The same, run to its end.
OptimalPlan Optimise(const Goal& goal);

// Expected money (两) beyond which a goal is practically out of any player's
// reach: from a fresh weapon under best play, gold:7 and gold:8.
inline constexpr double kOutOfReachMoney = 1e12;

// Whether `expected` (money, attempts, reverts) is practically out of reach.
inline bool OutOfReach(const Cost& expected) { return expected.money > kOutOfReachMoney; }

}  // namespace korvane::lab
