// How fast the lab simulates stars, next to the floor any simulation that
// draws must stand on: a plain loop of the generator's draws (a star takes
// about eight), and how the Monte Carlo run scales from one thread to two.
// After the table it prints both comparisons, from the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lab/monte_carlo.h"
#include "model/enhancement.h"
#include "model/revert.h"

namespace korvane::lab {
namespace {

constexpr int kDrawsPerStar = 8;
constexpr std::int64_t kTrialsPerRun = 20000;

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

// The model's stars on replayed draws, in batches: fresh draws every batch
// (argument 0), or a short cycle of draws repeated (argument: its length),
// whose branches the CPU learns. The instructions are the same, so the gap
// is what guessing the rules' data-dependent branches costs.
constexpr int kStarsPerBatch = 4096;
constexpr int kDrawsPerBatch = kStarsPerBatch * 32;  // a star draws at most about 30

std::vector<int> BatchOfDraws(Lcg& rng, int cycle) {
  std::vector<int> draws(kDrawsPerBatch);
  for (int& d : draws) d = rng.Draw();
  if (cycle > 0) {
    for (std::size_t i = static_cast<std::size_t>(cycle); i < draws.size(); ++i) {
      draws[i] = draws[i % static_cast<std::size_t>(cycle)];
    }
  }
  return draws;
}

void BM_ModelStarsReplayedDraws(benchmark::State& bench) {
  const auto cycle = static_cast<int>(bench.range(0));
  Lcg source(12345);
  WeaponState s;
  {
    ScriptedDraws roll(BatchOfDraws(source, 0));
    RollNewWeapon(s, roll);
  }
  for (auto _ : bench) {
    bench.PauseTiming();
    ScriptedDraws draws(BatchOfDraws(source, cycle));
    bench.ResumeTiming();
    for (int i = 0; i < kStarsPerBatch; ++i) {
      if (s.starLevel == kMaxStars) RevertStars(s, KeptSet{});
      benchmark::DoNotOptimize(EnhanceWeapon(s, draws));
    }
  }
  bench.counters["stars/s"] = benchmark::Counter(
      static_cast<double>(bench.iterations()) * kStarsPerBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelStarsReplayedDraws)->Arg(0)->Arg(64)->Unit(benchmark::kMicrosecond);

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
// Runs of 20,000 weapons, nearer the lab's default of 100,000 than a short
// run whose thread start-up and last chunk weigh more.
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
BENCHMARK(BM_LabRunThreads)
    ->Arg(1)
    ->Arg(2)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What the lab aims for: a third of the floor per core,
// and 1.8 times the speed on two threads.
constexpr double kTargetShareOfFloor = 1.0 / 3.0;
constexpr double kTargetTwoThreadScaling = 1.8;

// The console table as usual, keeping every run's stars/s by benchmark name.
class StarsReporter : public benchmark::ConsoleReporter {
 public:
  StarsReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto stars = run.counters.find("stars/s");
      // Single runs, or with --benchmark_report_aggregates_only their medians.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred ||
          stars == run.counters.end()) {
        continue;
      }
      rates_[run.run_name.str()].push_back(stars->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median stars/s over the runs of `benchmark` (a name and its
  // arguments, e.g. "BM_LabRunThreads/2"), whatever options follow.
  std::optional<double> Rate(const std::string& benchmark) const {
    std::vector<double> all;
    for (const auto& [name, values] : rates_) {
      if (name == benchmark || name.starts_with(benchmark + "/")) {
        all.insert(all.end(), values.begin(), values.end());
      }
    }
    if (all.empty()) return std::nullopt;
    std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
    return all[all.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> rates_;
};

void PrintComparisons(const StarsReporter& reporter) {
  const auto lab = reporter.Rate("BM_LabStarsOneCore");
  const auto floor = reporter.Rate("BM_LcgDrawsPerStar");
  if (lab && floor) {
    std::printf(
        "\nlab per core / generator floor: %.2fM / %.2fM stars/s = %.3f (1/%.2f; target 1/%.0f)\n",
        *lab / 1e6, *floor / 1e6, *lab / *floor, *floor / *lab, 1.0 / kTargetShareOfFloor);
  }
  const auto model = reporter.Rate("BM_ModelStarsOneCore");
  if (lab && model && floor) {
    std::printf(
        "model alone / generator floor: %.2fM / %.2fM stars/s = %.3f; the lab runs at %.0f %% "
        "of the model's pace\n",
        *model / 1e6, *floor / 1e6, *model / *floor, 100.0 * *lab / *model);
  }
  const auto fresh = reporter.Rate("BM_ModelStarsReplayedDraws/0");
  const auto learnt = reporter.Rate("BM_ModelStarsReplayedDraws/64");
  if (fresh && learnt) {
    std::printf(
        "model on replayed draws, learnable / fresh: %.2fM / %.2fM stars/s = %.2fx "
        "(the share of time lost to mispredicted branches: %.0f %%)\n",
        *learnt / 1e6, *fresh / 1e6, *learnt / *fresh, 100.0 * (1.0 - *fresh / *learnt));
  }
  const auto one = reporter.Rate("BM_LabRunThreads/1");
  const auto two = reporter.Rate("BM_LabRunThreads/2");
  if (one && two) {
    std::printf(
        "Monte Carlo run, two threads / one: %.2fM / %.2fM stars/s = %.2fx (target %.1fx)\n",
        *two / 1e6, *one / 1e6, *two / *one, kTargetTwoThreadScaling);
  }
}

}  // namespace
}  // namespace korvane::lab

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  korvane::lab::StarsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  korvane::lab::PrintComparisons(reporter);
  benchmark::Shutdown();
  return 0;
}
