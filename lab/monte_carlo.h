#pragma once

// Many simulated weapons, each rolled fresh and enhanced until its goal holds.
// Every weapon draws from its own generator seeded from (seed, trial index), and
// results land in trial order, so a seed gives the same answer on any number of
// threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lab/effort.h"
#include "lab/goal.h"
#include "lab/keep_rule.h"
#include "lab/policy.h"

namespace korvane::lab {

struct Strategy {
  Goal goal;
  KeepRule keep = KeepRule::None;
  // When given, the weapon follows this policy after every attempt instead of
  // reverting at eight stars by `keep`, and reports call it `policyName`.
  std::shared_ptr<const Policy> policy;
  std::string policyName;
  // Stop a weapon whose next attempt or revert would take its spend above this.
  std::optional<std::int64_t> budget;
  // Stop a weapon after this many attempts, so that near-impossible goals end.
  std::int64_t maxAttempts = 100'000'000;
};

struct TrialResult {
  // Stopped: the run was stopped while the weapon was under way.
  enum class End : std::uint8_t { Reached, OverBudget, AttemptCap, Stopped };
  End end = End::Reached;
  std::int64_t money = 0;
  std::int64_t attempts = 0;
  std::int64_t reverts = 0;

  bool operator==(const TrialResult&) const = default;
};

// A run has at most this many trials: each draws from its own generator seed,
// and the generator has 2^32 of them.
inline constexpr std::int64_t kMaxTrials = std::int64_t{1} << 32;

// The generator seed of trial `trial` under run seed `seed`: a mix of the
// trial index keyed by the run seed that never gives two trials below
// kMaxTrials the same seed. Only the low 32 bits of `trial` count.
std::uint32_t TrialSeed(std::uint64_t seed, std::uint64_t trial);

// The trial whose generator seed under run seed `seed` is `generatorSeed`:
// undoes TrialSeed, so a seed from a CSV row leads back to its trial.
std::uint32_t TrialOfSeed(std::uint64_t seed, std::uint32_t generatorSeed);

// What reports call the strategy: its policy's name, else its keep rule's.
std::string StrategyName(const Strategy& strategy);

// The policy a strategy's weapons follow: its own, or going on to eight
// stars and reverting there by its keep rule.
std::shared_ptr<const Policy> PolicyOf(const Strategy& strategy);

// One weapon from its roll: after the roll and every attempt, stop at the
// goal, else do what `policy` decides (straight after a revert it always goes
// on). A revert keeps, in each grade class, the stars with the largest
// bonuses. Prices and draws are the model's own. Once `effort` stops, the
// weapon ends Stopped at its next revert.
TrialResult RunTrial(const Strategy& strategy, const Policy& policy, std::uint32_t generatorSeed,
                     const Effort& effort = {});

// Receives each finished trial with its index: called on the worker threads,
// once per trial, in no set order, and for different trials at once.
using TrialSink = std::function<void(std::int64_t trial, const TrialResult& result)>;

// Trials 0 .. trials-1 on `threads` threads (at least 1), each handed to
// `sink` as it finishes. Once `effort` stops no further trial starts, the
// trials under way end at their next revert without being handed on, and the
// call returns Stopped unless every trial was handed on (Complete). The
// effort's share is not told: the caller counts what `sink` receives. An
// exception from a trial or from `sink`, on any thread, stops the run too: no
// thread takes further trials, and once all have stopped the exception is
// rethrown here. Throws std::invalid_argument, running nothing, for more than
// kMaxTrials trials.
EffortEnd RunTrialsTo(const Strategy& strategy, std::uint64_t seed, std::int64_t trials, int threads,
                      const TrialSink& sink, const Effort& effort = {});

// Trials 0 .. trials-1 on `threads` threads (at least 1), in trial order; the
// same on any number of threads. `done`, when given, counts finished trials
// while the run goes on. Exceptions and the trial limit as for RunTrialsTo.
std::vector<TrialResult> RunTrials(const Strategy& strategy, std::uint64_t seed,
                                   std::int64_t trials, int threads,
                                   std::atomic<std::int64_t>* done = nullptr);

}  // namespace korvane::lab
