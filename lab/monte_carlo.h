#pragma once

// Many simulated weapons, each rolled fresh and enhanced until its goal holds.
// Every weapon draws from its own generator seeded from (seed, trial index), and
// results land in trial order, so a seed gives the same answer on any number of
// threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "lab/goal.h"
#include "lab/keep_rule.h"

namespace korvane::lab {

struct Strategy {
  Goal goal;
  KeepRule keep = KeepRule::None;
  // Stop a weapon whose next attempt or revert would take its spend above this.
  std::optional<std::int64_t> budget;
  // Stop a weapon after this many attempts, so that near-impossible goals end.
  std::int64_t maxAttempts = 100'000'000;
};

struct TrialResult {
  enum class End : std::uint8_t { Reached, OverBudget, AttemptCap };
  End end = End::Reached;
  std::int64_t money = 0;
  std::int64_t attempts = 0;
  std::int64_t reverts = 0;

  bool operator==(const TrialResult&) const = default;
};

// The generator seed of trial `trial` under run seed `seed` (splitmix64 of both).
std::uint32_t TrialSeed(std::uint64_t seed, std::uint64_t trial);

// One weapon from its roll: enhance until the goal holds; at eight stars
// revert, keeping what the rule picks. Prices and draws are the model's own.
TrialResult RunTrial(const Strategy& strategy, std::uint32_t generatorSeed);

// Trials 0 .. trials-1 on `threads` threads (at least 1), in trial order.
// `done`, when given, counts finished trials while the run goes on.
std::vector<TrialResult> RunTrials(const Strategy& strategy, std::uint64_t seed,
                                   std::int64_t trials, int threads,
                                   std::atomic<std::int64_t>* done = nullptr);

}  // namespace korvane::lab
