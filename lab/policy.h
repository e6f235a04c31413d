#pragma once

// What a player does at each decision point, after the roll and after every
// attempt: go on, or revert keeping some stars. A policy sees what the window
// shows of the weapon that grade goals depend on: its luck and its held stars
// by grade class. The Monte Carlo, the exact engine and the optimiser all run
// the same table.

#include <array>
#include <cstdint>
#include <vector>

#include "lab/grade_odds.h"
#include "lab/grades.h"
#include "lab/keep_rule.h"

namespace korvane::lab {

struct Decision {
  bool revert = false;
  GradeMix keep;  // what a revert keeps; empty when going on

  bool operator==(const Decision&) const = default;
};

// Whether `decision` is a revert that keeps every one of the `held` stars:
// it pays the keep price and leaves the weapon as it was.
constexpr bool KeepsEverything(const Decision& decision, const GradeMix& held) {
  return decision.revert && decision.keep == held;
}

class Policy {
 public:
  // Goes on below eight stars and at eight reverts keeping what `rule` keeps.
  static Policy FromKeepRule(KeepRule rule);

  // The decision at `luck` (0 to kLuckLimit - 1) with `held` stars.
  Decision Decide(int luck, const GradeMix& held) const {
    const std::uint8_t code = table_[Slot(luck, MixIndex(held))];
    if (code == kGoOn) return {};
    return {true, MixOfIndex(code - 1)};
  }

  // Sets one decision. Throws std::invalid_argument, changing nothing, for a
  // keep outside the held stars or of more than four, and for going on at
  // eight stars.
  void Set(int luck, const GradeMix& held, const Decision& decision);

  // The fewest held stars at which some decision reverts: below it the
  // policy always goes on. kMaxStars when it reverts only at eight stars (or
  // nowhere yet).
  int FewestStarsToRevert() const;

  // How many decisions, over every luck and held mix, differ from `other`'s.
  std::int64_t DecisionsDifferingFrom(const Policy& other) const;

  bool operator==(const Policy&) const = default;

 private:
  static constexpr std::uint8_t kGoOn = 0;  // else 1 + the kept mix's number
  static std::size_t Slot(int luck, int mix) {
    return static_cast<std::size_t>(luck) * kMixCount + static_cast<std::size_t>(mix);
  }

  std::vector<std::uint8_t> table_ =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kLuckLimit) * kMixCount, kGoOn);
  // How many decisions revert, by held star count: equal tables, equal counts.
  std::array<std::int32_t, kMaxStars + 1> revertsByStars_{};
};

}  // namespace korvane::lab
