#pragma once

// The exact chain of a policy: expected money, attempts and reverts to a
// grade goal from the moment a weapon goes on after its roll or a revert.
//
// A revert never changes luck, and right after one the weapon goes on (a
// second revert straight away never pays: keeping the smaller set at once
// costs no more). So the unknowns are the "fresh" points: luck and a kept mix
// of at most four stars. From each one a cycle is worked forward exactly,
// attempt by attempt, with the model's costs and revert prices, until the
// goal or the policy's next revert. Kept mixes that revert to each other are
// solved together, the others in order, each by GTH elimination over falling
// luck.

#include <optional>
#include <vector>

#include "lab/gth.h"
#include "lab/policy.h"
#include "lab/process.h"

namespace korvane::lab {

enum class ChainScope {
  FromRoll,   // only the fresh points a weapon can reach from its roll
  EveryKeep,  // every luck with every kept mix, as an optimiser needs
};

// Expected costs from each fresh point; not-a-number where not explored.
class FreshValues {
 public:
  FreshValues();
  const Cost& At(int luck, int keptMix) const { return values_[Slot(luck, keptMix)]; }
  Cost& At(int luck, int keptMix) { return values_[Slot(luck, keptMix)]; }
  bool Known(int luck, int keptMix) const;

 private:
  static std::size_t Slot(int luck, int mix) {
    return static_cast<std::size_t>(luck) * kKeptMixCount + static_cast<std::size_t>(mix);
  }
  std::vector<Cost> values_;
};

// Evaluates `policy` for a grade goal, telling `effort` the share done and
// looking whether it should stop at least every kRowsPerProgress rows of the
// exploration and the elimination: nothing when it stopped. Throws
// std::invalid_argument for a bonus goal, std::runtime_error when the policy
// never reaches the goal from some explored point.
std::optional<FreshValues> EvaluatePolicy(const Goal& goal, const Policy& policy, ChainScope scope,
                                          const Effort& effort);
// The same, run to its end.
FreshValues EvaluatePolicy(const Goal& goal, const Policy& policy, ChainScope scope);

}  // namespace korvane::lab
