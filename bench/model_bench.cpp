// One enhancement step, one revert and one roll, as the dialog makes them.

#include <benchmark/benchmark.h>

#include "model/enhancement.h"
#include "model/ledger.h"
#include "model/revert.h"

namespace korvane {
namespace {

WeaponState RolledWeapon(Lcg& rng) {
  WeaponState s;
  RollNewWeapon(s, rng);
  return s;
}

void BM_EnhancementStep(benchmark::State& bench) {
  Lcg rng(12345);
  WeaponState s = RolledWeapon(rng);
  for (auto _ : bench) {
    // A weapon at kMaxStars is reverted to no stars first, so the next step has room; that
    // occasional revert is timed too.
    if (s.starLevel == kMaxStars) RevertStars(s, KeptSet{});
    benchmark::DoNotOptimize(EnhanceWeapon(s, rng));
  }
}
BENCHMARK(BM_EnhancementStep);

void BM_RevertKeepingTwo(benchmark::State& bench) {
  Lcg rng(777);
  WeaponState full = RolledWeapon(rng);
  while (full.starLevel < kMaxStars) EnhanceWeapon(full, rng);
  for (auto _ : bench) {
    // The revert changes the weapon in place, so each iteration starts from a new copy, whose cost
    // is timed as well.
    WeaponState s = full;
    // Bits 1 and 5 are set, so two stars are kept.
    RevertStars(s, KeptSet{0b0010'0010});
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_RevertKeepingTwo);

void BM_Roll(benchmark::State& bench) {
  Lcg rng(99);
  WeaponState s;
  for (auto _ : bench) {
    // The same weapon is reused, so it is cleared before each roll, while the generator runs on.
    ResetWeaponState(s);
    RollNewWeapon(s, rng);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Roll);

}  // namespace
}  // namespace korvane
