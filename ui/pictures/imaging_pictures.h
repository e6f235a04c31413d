#pragma once

// The pictures of the weapon for a dialog: the imaging layer behind the
// WeaponPictures seam. Owns the image assets; the view supplies the message
// box, the star boxes and the surface to paint on.

#include <filesystem>

#include "imaging/image_assets.h"
#include "ui/frontend/weapon_pictures.h"

namespace korvane {

class ImagingPictures final : public WeaponPictures {
 public:
  // The nine asset files are read from `assetDirectory` at every roll.
  explicit ImagingPictures(std::filesystem::path assetDirectory);

  void Load(DialogView& view) override;
  void Compose(const WeaponState& state, DialogView& view) override;
  void Present(DialogView& view) override;

  // The composed pictures, before stretching; empty before the first Load or
  // when their files did not load.
  const cv::Mat& Panel() const { return assets_.panel; }
  const cv::Mat& Property() const { return assets_.property; }
  // Whether a roll has loaded the assets yet.
  bool Loaded() const { return loaded_; }
  const std::filesystem::path& AssetDirectory() const { return assetDirectory_; }

 private:
  std::filesystem::path assetDirectory_;
  ImageAssets assets_;
  bool loaded_ = false;
};

}  // namespace korvane
