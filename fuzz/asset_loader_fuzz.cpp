// Fuzzes the asset loader: any bytes as an asset file. Decoding must never
// throw or give a picture beyond the size bound, and whatever it gives must
// serve every use of an asset: panel, property picture, icon and label source,
// composed with stars and painted.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_check.h"
#include "imaging/image_assets.h"
#include "imaging/presenter.h"
#include "imaging/weapon_render.h"

namespace {

using korvane::fuzz::Require;

class NoBoxes final : public korvane::StarBoxes {
 public:
  void Move(int, korvane::StarBoxPlace) override {}
  void Show(int) override {}
  void Enable(int) override {}
};

class NullSurface final : public korvane::PictureSurface {
 public:
  int ClientWidth() const override { return 849; }
  int ClientHeight() const override { return 671; }
  void Paint(int, int, const korvane::BgrImageView& pixels) override {
    Require(pixels.width > 0 && pixels.height > 0, "painted an empty picture");
  }
};

// A weapon with a star of every grade, gains on every attribute.
korvane::WeaponState Weapon() {
  korvane::WeaponState state;
  state.starLevel = 4;
  for (int k = 0; k < state.starLevel; ++k) {
    state.stars[k].grade = static_cast<korvane::StarGrade>(k);
    state.stars[k].bonus = 10 * k;
    state.stars[k].gains.push_back({3 * k, 5});
    state.stars[k].gains.push_back({3 * k + 1, 2});
  }
  state.open.fill(1);
  state.rolledOpen.fill(1);
  state.baseValue.fill(30);
  return state;
}

void UseEverywhere(const cv::Mat& picture) {
  korvane::ImageAssets assets;
  assets.panel = picture.clone();
  assets.property = picture.clone();
  assets.starIcons.fill(picture);
  for (korvane::LabelSet& set : assets.labelSets) korvane::CutLabelStrips(picture, set);
  assets.background = korvane::SampleBackgroundColour(picture).value_or(cv::Vec3b(0, 0, 0));
  NoBoxes boxes;
  korvane::RenderWeaponImages(Weapon(), assets, boxes);
  NullSurface surface;
  korvane::PresentImage(assets.panel, surface, 0, 0);
  korvane::PresentImage(assets.property, surface, 330, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const korvane::AssetRead read = korvane::DecodeAsset(std::span(data, size));
  Require(read.picture.empty() || !read.problem, "a picture and a problem at once");
  if (read.picture.empty()) return 0;
  Require(read.picture.type() == CV_8UC3, "decoded picture is not 8-bit BGR");
  Require(
      read.picture.cols <= korvane::kMaxAssetSide && read.picture.rows <= korvane::kMaxAssetSide,
      "decoded picture beyond the bound");
  UseEverywhere(read.picture);
  return 0;
}
