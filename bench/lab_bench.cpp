// How fast the lab simulates stars, next to the floor any simulation that
// draws must stand on: a plain loop of the generator's draws (a star takes
// about eight), and how the Monte Carlo run scales from one thread to two.

#include <benchmark/benchmark.h>

#include "lab/monte_carlo.h"
#include "model/enhancement.h"
#include "model/revert.h"

namespace korvane::lab {
namespace {

constexpr int kDrawsPerStar = 8;
constexpr std::int64_t kTrialsPerRun = 2000;

Strategy GoldOne() {
  Strategy s;
  s.goal = *ParseGoal("gold:1");
  return s;
}

// Whole weapons, one after another, on one core: goal checks, reverts and all.
void BM_LabStarsOneCore(benchmark::State& bench) {
  const Strategy strategy = GoldOne();
  const auto policy = PolicyOf(strategy);
  std::uint64_t trial = 0;
  std::int64_t stars = 0;
  for (auto _ : bench) {
    const TrialResult r = RunTrial(strategy, *policy, TrialSeed(1, trial++));
    stars += r.attempts;
    benchmark::DoNotOptimize(r);
  }
  bench.counters["stars/s"] =
      benchmark::Counter(static_cast<double>(stars), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LabStarsOneCore)->MinTime(1.0);

// The model's enhancement alone, reverting to nothing at eight stars.
void BM_ModelStarsOneCore(benchmark::State& bench) {
  Lcg rng(12345);
  WeaponState s;
  RollNewWeapon(s, rng);
  for (auto _ : bench) {
    if (s.starLevel == kMaxStars) RevertStars(s, KeptSet{});
    benchmark::DoNotOptimize(EnhanceWeapon(s, rng));
  }
  bench.counters["stars/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelStarsOneCore)->MinTime(1.0);

// The floor: eight serial draws of the game's generator per "star".
void BM_LcgDrawsPerStar(benchmark::State& bench) {
  Lcg rng(12345);
  for (auto _ : bench) {
    int sum = 0;
    for (int i = 0; i < kDrawsPerStar; ++i) sum += rng.Draw();
    benchmark::DoNotOptimize(sum);
  }
  const auto stars = static_cast<double>(bench.iterations());
  bench.counters["stars/s"] = benchmark::Counter(stars, benchmark::Counter::kIsRate);
  bench.counters["draws/s"] =
      benchmark::Counter(stars * kDrawsPerStar, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LcgDrawsPerStar)->MinTime(1.0);

// A whole Monte Carlo run on 1 and 2 threads; compare the stars/s figures.
void BM_LabRunThreads(benchmark::State& bench) {
  const Strategy strategy = GoldOne();
  const int threads = static_cast<int>(bench.range(0));
  std::int64_t stars = 0;
  std::uint64_t seed = 0;
  for (auto _ : bench) {
    for (const TrialResult& r : RunTrials(strategy, ++seed, kTrialsPerRun, threads)) {
      stars += r.attempts;
    }
  }
  bench.counters["stars/s"] =
      benchmark::Counter(static_cast<double>(stars), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LabRunThreads)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::lab
