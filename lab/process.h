#pragma once

// The decision process of a grade goal, stated once. A weapon stands at a
// point: its luck and the stars it holds by grade class. From there an
// attempt charges its price and ends in Gold, Silver or another grade, each
// with its exact chance and next point; a revert may keep any four or fewer
// of the held stars for the model's price. The exact chain, the optimiser and
// the distributions all walk this process, and after each outcome take the
// one step AfterOutcome states; none works out a step itself.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "lab/cost.h"
#include "lab/goal.h"
#include "lab/grade_odds.h"
#include "lab/grades.h"
#include "lab/policy.h"

namespace korvane::lab {

// Where a weapon stands at a decision.
struct Point {
  int luck = 0;  // 0 to kLuckLimit - 1
  int mix = 0;   // the held mix's number (MixIndex)

  bool operator==(const Point&) const = default;
};

// The results an attempt can have, as grade goals tell them apart.
inline constexpr int kOutcomeCount = 3;  // Gold, Silver, other (Iron or Copper)

struct Outcome {
  std::int64_t pairs = 0;  // of the kDrawPairs draw pairs, those that give it
  double chance = 0;       // pairs / kDrawPairs, exact: kDrawPairs is a power of two
  // Where the weapon stands after it. Where the chance is 0 its luck may lie
  // beyond kLuckLimit: look nothing up there.
  Point next;
};

// One attempt from a point: its price and its outcomes, Gold, Silver, other.
struct Attempt {
  Cost cost;
  std::array<Outcome, kOutcomeCount> outcomes;
};

// A revert that keeps the kept mix numbered `mix`, and what it charges.
struct Keep {
  int mix = 0;  // below kKeptMixCount
  Cost price;   // the model's revert price and one revert
};

// The attempt from `at`, whose held mix must hold fewer than eight stars.
Attempt AttemptFrom(Point at);

// Every revert the held mix numbered `mix` allows, by rising kept mix number:
// keeping nothing first.
std::span<const Keep> KeepsWithin(int mix);

// The revert keeping the kept mix numbered `keptMix` (below kKeptMixCount).
const Keep& KeepOf(int keptMix);

class DecisionProcess {
 public:
  // Throws std::invalid_argument for a goal that weighs bonuses.
  explicit DecisionProcess(const Goal& goal);

  const Goal& GoalOf() const { return goal_; }
  // Whether the goal holds with the held mix numbered `mix`.
  bool Reached(int mix) const { return reached_[static_cast<std::size_t>(mix)]; }

 private:
  Goal goal_;
  std::array<bool, kMixCount> reached_{};
};

// Where a weapon stands once the policy has decided at a point.
struct Standing {
  bool reached = false;        // the goal holds: it stops, paying nothing more
  Point next;                  // else where it makes its next attempt
  std::optional<Keep> revert;  // the revert it paid on the way there; none when it goes on
};

// The step after an attempt's outcome (or the roll) leaves a weapon at `at`:
// the goal if it holds there, else the policy's decision, a revert at its
// price or going on.
inline Standing AfterOutcome(const DecisionProcess& process, const Policy& policy, Point at) {
  if (process.Reached(at.mix)) return {true, at, std::nullopt};
  const Decision d = policy.Decide(at.luck, MixOfIndex(at.mix));
  if (!d.revert) return {false, at, std::nullopt};
  const Keep& keep = KeepOf(MixIndex(d.keep));
  return {false, {at.luck, keep.mix}, keep};
}

}  // namespace korvane::lab
