#include "lab/monte_carlo.h"

#include <algorithm>
#include <thread>

#include "model/enhancement.h"

namespace korvane::lab {

namespace {

std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

bool Affordable(const Strategy& strategy, const WeaponState& state, std::int64_t price) {
  return !strategy.budget || state.moneySpent + price <= *strategy.budget;
}

TrialResult Finish(TrialResult::End end, const WeaponState& state, std::int64_t reverts) {
  return {end, state.moneySpent, state.attempts, reverts};
}

constexpr std::int64_t kChunk = 256;  // trials a thread takes at a time

}  // namespace

std::uint32_t TrialSeed(std::uint64_t seed, std::uint64_t trial) {
  return static_cast<std::uint32_t>(SplitMix64(SplitMix64(seed) ^ trial) >> 32);
}

std::string StrategyName(const Strategy& strategy) {
  return strategy.policy ? strategy.policyName : KeepRuleName(strategy.keep);
}

std::shared_ptr<const Policy> PolicyOf(const Strategy& strategy) {
  if (strategy.policy) return strategy.policy;
  return std::make_shared<const Policy>(Policy::FromKeepRule(strategy.keep));
}

TrialResult RunTrial(const Strategy& strategy, const Policy& policy, std::uint32_t generatorSeed,
                     const std::atomic<bool>* stop) {
  Lcg rng(generatorSeed);
  WeaponState state;
  RollNewWeapon(state, rng);
  std::int64_t reverts = 0;
  bool fresh = true;  // just rolled or reverted: go on
  while (!GoalReached(state, strategy.goal)) {
    if (state.attempts >= strategy.maxAttempts) {
      return Finish(TrialResult::End::AttemptCap, state, reverts);
    }
    const Decision d = fresh ? Decision{} : policy.Decide(state.luck, HeldGrades(state));
    if (d.revert) {
      if (stop && stop->load(std::memory_order_relaxed)) {
        return Finish(TrialResult::End::Stopped, state, reverts);
      }
      const KeptSet kept = SlotsForMix(state, d.keep);
      if (!Affordable(strategy, state, RevertPrice(state, kept))) break;
      RevertStars(state, kept);
      ++reverts;
      fresh = true;
      continue;
    }
    if (!Affordable(strategy, state, EnhanceCost[state.starLevel])) break;
    EnhanceWeapon(state, rng);
    fresh = false;
  }
  const bool reached = GoalReached(state, strategy.goal);
  return Finish(reached ? TrialResult::End::Reached : TrialResult::End::OverBudget, state, reverts);
}

void RunTrialsTo(const Strategy& strategy, std::uint64_t seed, std::int64_t trials, int threads,
                 const TrialSink& sink, const std::atomic<bool>* stop) {
  std::atomic<std::int64_t> next{0};
  const std::shared_ptr<const Policy> policy = PolicyOf(strategy);
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  auto work = [&] {
    while (!stopped()) {
      const std::int64_t begin = next.fetch_add(kChunk);
      if (begin >= trials) return;
      const std::int64_t end = std::min(trials, begin + kChunk);
      for (std::int64_t i = begin; i < end && !stopped(); ++i) {
        const TrialResult r =
            RunTrial(strategy, *policy, TrialSeed(seed, static_cast<std::uint64_t>(i)), stop);
        if (r.end != TrialResult::End::Stopped) sink(i, r);
      }
    }
  };
  std::vector<std::jthread> pool;
  for (int t = 1; t < std::max(threads, 1); ++t) pool.emplace_back(work);
  work();
}

std::vector<TrialResult> RunTrials(const Strategy& strategy, std::uint64_t seed,
                                   std::int64_t trials, int threads,
                                   std::atomic<std::int64_t>* done) {
  std::vector<TrialResult> results(static_cast<std::size_t>(std::max<std::int64_t>(trials, 0)));
  RunTrialsTo(strategy, seed, trials, threads, [&](std::int64_t i, const TrialResult& r) {
    results[static_cast<std::size_t>(i)] = r;
    if (done) done->fetch_add(1, std::memory_order_relaxed);
  });
  return results;
}

}  // namespace korvane::lab
