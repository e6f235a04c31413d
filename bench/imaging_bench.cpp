// One command's drawing: composing both pictures of an eight-star weapon and
// stretching both for the dialog; and the roll's reload of the nine assets.
// Both run on the GUI thread, so each must stay far below a 16 ms frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "imaging/image_assets.h"
#include "imaging/layout.h"
#include "imaging/presenter.h"
#include "imaging/weapon_render.h"

namespace korvane {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(KORVANE_SOURCE_DIR) / "assets";

class NoBoxes final : public StarBoxes {
 public:
  void Move(int, StarBoxPlace) override {}
  void Show(int) override {}
  void Enable(int) override {}
};

// Eight stars with two gains each: the longest star list and panel.
WeaponState EightStarWeapon() {
  WeaponState s;
  for (int i : {0, 1, 3, 7}) s.rolledOpen[i] = s.open[i] = 1;
  s.baseValue = {32, 34, 0, 45, 0, 0, 0, 250, 0, 0, 0, 0};
  for (int k = 0; k < kMaxStars; ++k) {
    s.stars[k] = {4 + k, StarGrade(k % 4), {}};
    s.stars[k].gains.push_back({3, 5});
    s.stars[k].gains.push_back({8 + k % 4, 2});
    s.open[8 + k % 4] = 1;
  }
  s.starLevel = kMaxStars;
  s.luck = 40;
  return s;
}

void BM_ComposeAndStretch(benchmark::State& bench) {
  ImageAssets assets;
  LoadImageAssets(assets, kAssets,
                  [&bench](const std::string& m) { bench.SkipWithError(m.c_str()); });
  const WeaponState weapon = EightStarWeapon();
  NoBoxes boxes;
  for (auto _ : bench) {
    RenderWeaponImages(weapon, assets, boxes);
    benchmark::DoNotOptimize(StretchToClient(assets.panel, kClientWidth, kClientHeight).data);
    benchmark::DoNotOptimize(StretchToClient(assets.property, kClientWidth, kClientHeight).data);
  }
}
BENCHMARK(BM_ComposeAndStretch)->Unit(benchmark::kMicrosecond);

void BM_LoadImageAssets(benchmark::State& bench) {
  ImageAssets assets;
  for (auto _ : bench) {
    LoadImageAssets(assets, kAssets,
                    [&bench](const std::string& m) { bench.SkipWithError(m.c_str()); });
    benchmark::DoNotOptimize(assets.panel.data);
  }
}
BENCHMARK(BM_LoadImageAssets)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane
