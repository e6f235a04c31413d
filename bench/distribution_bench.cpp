// How long the exact distributions of what reaching a goal costs take: both
// (attempts and money) for each grade goal under each way of playing, from a
// fresh roll, and under best play from weapons part of the way there. One
// run each on one core, in the process's CPU time. Goals out of reach under
// a rule (expected money over 10^12 两) are skipped, as the programs skip
// them. The counter "complete" is 1 where every chance is known; "read" is 1
// where what the lab or the advisor reads is.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "lab/chain.h"
#include "lab/distribution.h"
#include "lab/keep_rule.h"
#include "lab/optimal.h"
#include "lab/percentiles.h"

namespace korvane::lab {
namespace {

const char* const kGoals[] = {"gold:1",   "gold:2",   "gold:3",   "gold:4",   "gold:5",   "gold:6",
                              "silver:1", "silver:2", "silver:3", "silver:4", "silver:5", "silver:6",
                              "silver:7", "silver:8"};
const char* const kRules[] = {"none", "gold", "silver+", "best-four", "optimal"};
constexpr int kOptimal = 4;

Policy PolicyFor(const Goal& goal, int rule) {
  return rule == kOptimal ? Optimise(goal).BestPolicy() : Policy::FromKeepRule(*ParseKeepRule(kRules[rule]));
}

// The goal and rule the benchmark's two arguments name, labelled; nothing,
// the benchmark skipped, where the goal is out of reach under the rule.
struct GoalAndRule {
  Goal goal;
  Policy policy;
};
std::optional<GoalAndRule> PairOf(benchmark::State& bench) {
  const char* name = kGoals[bench.range(0)];
  GoalAndRule pair{*ParseGoal(name), {}};
  pair.policy = PolicyFor(pair.goal, static_cast<int>(bench.range(1)));
  bench.SetLabel(std::string(name) + " " + kRules[bench.range(1)]);
  if (!OutOfReach(EvaluatePolicy(pair.goal, pair.policy, ChainScope::FromRoll).At(0, 0)))
    return pair;
  bench.SkipWithError("out of reach");
  return std::nullopt;
}

// Once each, in the process's CPU time.
void OnceInCpuTime(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

// Every goal under every rule.
void EveryPair(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kGoals) - 1, 1),
                  benchmark::CreateDenseRange(0, 4, 1)});
  OnceInCpuTime(b);
}

void BM_Distributions(benchmark::State& bench) {
  const std::optional<GoalAndRule> pair = PairOf(bench);
  if (!pair) return;
  bool complete = false;
  for (auto _ : bench) {
    const ExactDistributions d = DistributionsOf(pair->goal, pair->policy, {});
    complete = d.attempts.Complete() && d.money.Complete();
  }
  bench.counters["complete"] = complete ? 1 : 0;
}
BENCHMARK(BM_Distributions)->Apply(EveryPair);

// What `lab --exact` works out for the same pairs when no budget, chance or
// chart asks for more: both distributions as far as p99.
void BM_LabExact(benchmark::State& bench) {
  const std::optional<GoalAndRule> pair = PairOf(bench);
  if (!pair) return;
  const double p99 = kReportedPercentiles.back();
  CarryUntil until;
  until.needed = Needed{p99, 0};
  bool read = false;
  for (auto _ : bench) {
    const ExactDistributions d = DistributionsOf(pair->goal, pair->policy, until);
    read = d.money.Percentile(p99) && d.attempts.Percentile(p99);
  }
  bench.counters["read"] = read ? 1 : 0;
}
BENCHMARK(BM_LabExact)->Apply(EveryPair);

// A weapon part of the way under best play for the goal the benchmark's
// first argument names: four stars, none of them Silver or Gold, at luck 300.
struct PartWay {
  static constexpr int kLuck = 300;
  Goal goal;
  Policy policy;
  GradeMix held{0, 0, 4};

  explicit PartWay(benchmark::State& bench)
      : goal(*ParseGoal(kGoals[bench.range(0)])), policy(Optimise(goal).BestPolicy()) {
    bench.SetLabel(kGoals[bench.range(0)]);
  }
};

void BM_DistributionsFrom(benchmark::State& bench) {
  const PartWay from(bench);
  bool complete = false;
  for (auto _ : bench) {
    const ExactDistributions d =
        DistributionsFrom(from.goal, from.policy, {}, PartWay::kLuck, from.held);
    complete = d.attempts.Complete() && d.money.Complete();
  }
  bench.counters["complete"] = complete ? 1 : 0;
}
// gold:1 to gold:3 and silver:1 to silver:4.
BENCHMARK(BM_DistributionsFrom)->DenseRange(0, 2)->DenseRange(6, 9)->Apply(OnceInCpuTime);

// What the advisor window works out after each move from that weapon: the
// money alone, carried as far as its lines read (nine tenths of the chance,
// no budget typed).
void BM_RiskFrom(benchmark::State& bench) {
  const PartWay from(bench);
  constexpr double kNineTenths = 0.9;
  CarryUntil until;
  until.needed = Needed{kNineTenths, 0};
  bool read = false;
  for (auto _ : bench) {
    const PaidDistribution money =
        MoneyDistributionFrom(from.goal, from.policy, until, PartWay::kLuck, from.held);
    read = money.Percentile(kNineTenths).has_value();
  }
  bench.counters["read"] = read ? 1 : 0;
}
// gold:1 to gold:6 and silver:1 to silver:8.
BENCHMARK(BM_RiskFrom)->DenseRange(0, std::size(kGoals) - 1)->Apply(OnceInCpuTime);

}  // namespace
}  // namespace korvane::lab
