/*
 * Plays single weapons from seeded generators and spreads many of them over threads. RunTrials
 * collects results through RunTrialsTo, which settles one policy, derives a seed for each trial
 * index and hands it to RunTrial. A trial's seed depends only on the run seed and the index, so
 * the split among threads cannot change its draws. TrialOfSeed walks TrialSeed's steps backwards,
 * so the two must change together.
 */
#include "lab/monte_carlo.h"

#include <algorithm>
#include <stdexcept>

#include "lab/parallel.h"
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
  // Spending the budget exactly is allowed: with 900 spent of 1000, a price of 100 passes and 101
  // does not.
  return !strategy.budget || state.moneySpent + price <= *strategy.budget;
}

TrialResult Finish(TrialResult::End end, const WeaponState& state, std::int64_t reverts) {
  return {end, state.moneySpent, state.attempts, reverts};
}

// The trial seed is a 32-bit mix of the trial index (Chris Wellons'
// "lowbias32"), between an XOR and an addition keyed by the run seed. Every
// step can be undone, so distinct trials never share a generator seed.
constexpr std::uint32_t kMixFirst = 0x7feb352du;
constexpr std::uint32_t kMixSecond = 0x846ca68bu;

// The inverse of multiplying by `odd` modulo 2^32, by Newton's iteration:
// each step doubles the number of correct low bits (3, 6, 12, 24, 48).
constexpr std::uint32_t InverseOf(std::uint32_t odd) {
  // The square of an odd number is 1 modulo 8, so `odd` is its own inverse in the lowest three
  // bits, which is where the doubling starts.
  std::uint32_t inverse = odd;
  for (int step = 0; step < 4; ++step) inverse *= 2u - odd * inverse;
  return inverse;
}
static_assert(kMixFirst * InverseOf(kMixFirst) == 1u && kMixSecond * InverseOf(kMixSecond) == 1u);

struct MixKey {
  std::uint32_t before;
  std::uint32_t after;
};

MixKey KeyOf(std::uint64_t seed) {
  const std::uint64_t key = SplitMix64(seed);
  return {static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32)};
}

void CheckTrialCount(std::int64_t trials) {
  // Exactly 2^32 trials still pass: their indices end at 2^32 - 1, the last that fits the 32 bits
  // TrialSeed keeps.
  if (trials > kMaxTrials) {
    throw std::invalid_argument("at most 2^32 trials: the generator has no more seeds");
  }
}

}  // namespace

std::uint32_t TrialSeed(std::uint64_t seed, std::uint64_t trial) {
  const MixKey key = KeyOf(seed);
  std::uint32_t x = static_cast<std::uint32_t>(trial) ^ key.before;
  x = (x ^ (x >> 16)) * kMixFirst;
  x = (x ^ (x >> 15)) * kMixSecond;
  x ^= x >> 16;
  return x + key.after;
}

std::uint32_t TrialOfSeed(std::uint64_t seed, std::uint32_t generatorSeed) {
  const MixKey key = KeyOf(seed);
  std::uint32_t x = generatorSeed - key.after;
  x ^= x >> 16;
  x *= InverseOf(kMixSecond);
  // Undoes x ^= x >> 15. One shift back leaves a stray x >> 30 term, which the second shift
  // cancels; the next would be x >> 45, beyond 32 bits. For the shifts by 16 that stray term is
  // already x >> 32, so they undo themselves.
  x ^= (x >> 15) ^ (x >> 30);
  x *= InverseOf(kMixFirst);
  x ^= x >> 16;
  return x ^ key.before;
}

std::string StrategyName(const Strategy& strategy) {
  return strategy.policy ? strategy.policyName : KeepRuleName(strategy.keep);
}

std::shared_ptr<const Policy> PolicyOf(const Strategy& strategy) {
  if (strategy.policy) return strategy.policy;
  return std::make_shared<const Policy>(Policy::FromKeepRule(strategy.keep));
}

TrialResult RunTrial(const Strategy& strategy, const Policy& policy, std::uint32_t generatorSeed,
                     const Effort& effort) {
  Lcg rng(generatorSeed);
  WeaponState state;
  RollNewWeapon(state, rng);
  GradeMix held;  // HeldGrades(state), step by step
  const int fewestToRevert = policy.FewestStarsToRevert();
  std::int64_t reverts = 0;
  bool fresh = true;  // just rolled or reverted: go on
  while (!GoalReached(state, held, strategy.goal)) {
    // The goal is tested before the cap, so a weapon that gets there on its last permitted attempt
    // still counts as Reached.
    if (state.attempts >= strategy.maxAttempts) {
      return Finish(TrialResult::End::AttemptCap, state, reverts);
    }
    // A revert must be followed by an attempt. Otherwise a policy that reverts again from the mix
    // just kept would loop without raising `attempts`, and the cap would never end it.
    const bool asks = !fresh && state.starLevel >= fewestToRevert;
    const Decision d = asks ? policy.Decide(state.luck, held) : Decision{};
    if (d.revert) {
      // Stops are looked for only here, so a weapon that never reverts runs on to its goal, budget
      // or cap.
      if (effort.StopAsked()) {
        return Finish(TrialResult::End::Stopped, state, reverts);
      }
      const KeptSet kept = SlotsForMix(state, d.keep);
      if (!Affordable(strategy, state, RevertPrice(state, kept))) break;
      RevertStars(state, kept);
      held = d.keep;
      ++reverts;
      fresh = true;
      continue;
    }
    if (!Affordable(strategy, state, EnhanceCost[state.starLevel])) break;
    held = WithStar(held, EnhanceWeapon(state, rng));
    fresh = false;
  }
  // A met goal and both budget breaks arrive here, so the goal is asked again to tell them apart.
  const bool reached = GoalReached(state, held, strategy.goal);
  return Finish(reached ? TrialResult::End::Reached : TrialResult::End::OverBudget, state, reverts);
}

EffortEnd RunTrialsTo(const Strategy& strategy, std::uint64_t seed, std::int64_t trials, int threads,
                      const TrialSink& sink, const Effort& effort) {
  CheckTrialCount(trials);
  const std::shared_ptr<const Policy> policy = PolicyOf(strategy);
  std::atomic<std::int64_t> handedOn{0};
  ForEachChunk(trials, threads, effort, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end && !effort.StopAsked(); ++i) {
      const TrialResult r =
          RunTrial(strategy, *policy, TrialSeed(seed, static_cast<std::uint64_t>(i)), effort);
      // A trial cut short is neither handed on nor counted, which leaves the total short and makes
      // the run Stopped.
      if (r.end == TrialResult::End::Stopped) continue;
      sink(i, r);
      handedOn.fetch_add(1, std::memory_order_relaxed);
    }
  });
  // The count decides, not the effort: a stop asked after the last trial was handed on still gives
  // Complete. A negative `trials` counts as zero.
  return handedOn.load() == std::max<std::int64_t>(trials, 0) ? EffortEnd::Complete : EffortEnd::Stopped;
}

std::vector<TrialResult> RunTrials(const Strategy& strategy, std::uint64_t seed,
                                   std::int64_t trials, int threads,
                                   std::atomic<std::int64_t>* done) {
  // Checked before the vector is sized, so an excessive count throws without first allocating its
  // results.
  CheckTrialCount(trials);
  std::vector<TrialResult> results(static_cast<std::size_t>(std::max<std::int64_t>(trials, 0)));
  RunTrialsTo(strategy, seed, trials, threads, [&](std::int64_t i, const TrialResult& r) {
    // Each trial writes its own element of a vector that is never resized, so the workers need no
    // lock.
    results[static_cast<std::size_t>(i)] = r;
    if (done) done->fetch_add(1, std::memory_order_relaxed);
  });
  return results;
}

}  // namespace korvane::lab
