#pragma once

// The states a weapon can be in just before an attempt under one policy, as
// the exact distributions carry them: reached from one entry state, with the
// states that nothing later can tell apart merged into one, and every move
// timed on one clock (attempts, or ticks of money).

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "lab/goal.h"
#include "lab/grades.h"
#include "lab/policy.h"
#include "lab/process.h"

namespace korvane::lab {

// How far one attempt at each star level and one revert to each kept mix
// move a clock.
struct Clock {
  std::array<int, kMaxStars> attempt{};
  std::array<int, kKeptMixCount> revert{};
};

// One attempt per tick; reverts take no time.
Clock AttemptClock();
// Ticks of kMoneyTick 两 (see distribution.h).
Clock MoneyClock();

// Where an outcome of an attempt takes the mass: a state about to make its
// next attempt, or the goal; how far the clock moves (the attempt and any
// revert after it); and the chance.
struct Move {
  static constexpr int kGoal = -1;
  int to = kGoal;
  int ticks = 0;
  double p = 0;
};

class StateGraph {
 public:
  // The states reachable from `first`, where the weapon makes its next
  // attempt, under `policy`. States whose moves lead,
  // tick for tick and chance for chance, to states merged alike are merged.
  // Throws std::invalid_argument for a bonus goal.
  StateGraph(const Goal& goal, const Policy& policy, const Clock& clock, Point first);

  int Size() const { return static_cast<int>(offsets_.size()) - 1; }
  // The number of the state `first`.
  int First() const { return first_; }
  // Each state's moves, at most one per destination and tick count.
  std::span<const Move> Moves(int state) const {
    const auto s = static_cast<std::size_t>(state);
    return {moves_.data() + offsets_[s], offsets_[s + 1] - offsets_[s]};
  }
  // The most ticks one move takes.
  int Widest() const { return widest_; }
  // The states before merging.
  int Unmerged() const { return unmerged_; }

  // The periods of the clock along which mass can circle back to a state:
  // for each set of states that reach one another round a loop, the greatest
  // common divisor of the ticks of its loops. Distinct and rising.
  std::vector<int> LoopPeriods() const;

 private:
  std::vector<std::size_t> offsets_;
  std::vector<Move> moves_;
  int widest_ = 0;
  int first_ = 0;
  int unmerged_ = 0;
};

}  // namespace korvane::lab
