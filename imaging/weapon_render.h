#pragma once

// Composes the two pictures the player sees from the weapon: the attribute
// panel (attack line, base values, gain totals, star icons) on the panel
// canvas, and the luck line with the star list on the property canvas. Beside
// every star of the list its check box is placed through StarBoxes, so the
// composition runs without a window.

#include "imaging/image_assets.h"
#include "imaging/layout.h"
#include "imaging/window_types.h"
#include "model/weapon_state.h"

namespace korvane {

// The check boxes beside the star list, one per star slot.
class StarBoxes {
 public:
  virtual ~StarBoxes() = default;
  virtual void Move(int box, StarBoxPlace place) = 0;
  virtual void Show(int box) = 0;
  virtual void Enable(int box) = 0;
};

// Text colours, blue, green, red.
inline const cv::Scalar kGreen(0, 255, 0);
inline const cv::Scalar kDarkYellow(0, 200, 200);
inline const cv::Scalar kRed(0, 0, 255);
inline const cv::Scalar kWhite(255, 255, 255);
inline const cv::Scalar kYellow(0, 255, 255);

// The check box row beside a star block that starts at rowY: rowY * 1.2 + 4,
// truncated, because the property picture is painted stretched.
int StarBoxY(int rowY);

// The attack in the panel: (100 + sum of bonuses) * 271 / 100, truncated.
std::int32_t AttackWithBonus(std::int32_t bonusSum);

// Redraws both canvases of `assets` in place from `state` (read only) and
// moves, shows and enables the check boxes of the held stars. The panel keeps
// what lies above row 116 and in column 0; the property canvas is cleared
// whole. Pastes that would reach outside a canvas are clipped; an empty canvas
// is not drawn on, but the check boxes are still placed.
void RenderWeaponImages(const WeaponState& state, ImageAssets& assets, StarBoxes& boxes);

}  // namespace korvane
