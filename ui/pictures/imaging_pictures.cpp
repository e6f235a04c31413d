/*
 * Connects the imaging layer to a dialog. Load fills the assets, Compose redraws them for a weapon
 * state and places the star boxes, and Present paints the two results, so the calls share
 * `assets_` and belong in that order. The adapters borrow the view by reference and live for a
 * single call.
 */
#include "ui/pictures/imaging_pictures.h"

#include <utility>

#include "imaging/layout.h"
#include "imaging/presenter.h"
#include "imaging/weapon_render.h"

namespace korvane {

namespace {

class ViewStarBoxes final : public StarBoxes {
 public:
  explicit ViewStarBoxes(DialogView& view) : view_(view) {}
  void Move(int box, StarBoxPlace place) override { view_.MoveStarBox(box, place); }
  // Passes true each time: rendering can show a box through this adapter but has no way to hide
  // one.
  void Show(int box) override { view_.ShowStarBox(box, true); }
  void Enable(int box) override { view_.EnableStarBox(box, true); }

 private:
  DialogView& view_;
};

class ViewSurface final : public PictureSurface {
 public:
  explicit ViewSurface(DialogView& view) : view_(view) {}
  int ClientWidth() const override { return view_.ClientWidth(); }
  int ClientHeight() const override { return view_.ClientHeight(); }
  void Paint(int x, int y, const BgrImageView& pixels) override {
    view_.PresentPixels(x, y, pixels);
  }

 private:
  DialogView& view_;
};

}  // namespace

ImagingPictures::ImagingPictures(std::filesystem::path assetDirectory)
    : assetDirectory_(std::move(assetDirectory)) {}

void ImagingPictures::Load(DialogView& view) {
  LoadImageAssets(assets_, assetDirectory_, [&view](const std::string& m) { view.ShowMessage(m); });
  // Set whichever files were found, so it tells that a load ran, not that the pictures exist.
  loaded_ = true;
}

void ImagingPictures::Compose(const WeaponState& state, DialogView& view) {
  ViewStarBoxes boxes(view);
  RenderWeaponImages(state, assets_, boxes);
}

void ImagingPictures::Present(DialogView& view) {
  if (!view.ShowsPictures()) return;
  ViewSurface surface(view);
  PresentImage(assets_.panel, surface, kPanelX, kPicturesY);
  PresentImage(assets_.property, surface, kPropertyX, kPicturesY);
}

}  // namespace korvane
