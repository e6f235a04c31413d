// How long best play takes to work out: one solve of each grade goal on one
// core (the process's CPU time, so other load on the machine does not count),
// the check a kept plan passes before it is trusted, and one piece of advice
// for a weapon once its goal is solved.

#include <benchmark/benchmark.h>

#include <string>

#include "lab/optimal.h"
#include "plans/plan_cache.h"
#include "model/enhancement.h"

namespace korvane::lab {
namespace {

const char* const kGoals[] = {"gold:1",   "gold:2",   "gold:3",   "gold:4",
                              "silver:1", "silver:2", "silver:3", "silver:4"};

void BM_Optimise(benchmark::State& bench) {
  const Goal goal = *ParseGoal(kGoals[bench.range(0)]);
  bench.SetLabel(kGoals[bench.range(0)]);
  for (auto _ : bench) benchmark::DoNotOptimize(Optimise(goal).FromRoll());
}
BENCHMARK(BM_Optimise)->DenseRange(0, 7)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The whole check of a kept gold:3 plan, to set against its solve above.
void BM_PlanFault(benchmark::State& bench) {
  const OptimalPlan plan = Optimise(*ParseGoal("gold:3"));
  for (auto _ : bench) benchmark::DoNotOptimize(plans::PlanFault(plan));
}
BENCHMARK(BM_PlanFault)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Weapons the model grows from many seeds, advised in turn.
void BM_Advise(benchmark::State& bench) {
  const OptimalPlan plan = Optimise(*ParseGoal("gold:3"));
  std::vector<WeaponState> weapons;
  for (std::uint32_t seed = 0; seed < 256; ++seed) {
    Lcg rng(seed);
    WeaponState w;
    RollNewWeapon(w, rng);
    for (int i = 0; i < static_cast<int>(seed % kMaxStars); ++i) EnhanceWeapon(w, rng);
    weapons.push_back(w);
  }
  std::size_t next = 0;
  for (auto _ : bench) benchmark::DoNotOptimize(plan.Advise(weapons[next++ % weapons.size()]));
}
BENCHMARK(BM_Advise)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane::lab
