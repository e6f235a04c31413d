#include "ui/frontend/dialog_handlers.h"

#include "model/enhancement.h"
#include "model/ledger.h"
#include "model/revert.h"

namespace korvane {

DialogHandlers::DialogHandlers(DialogView& view, WeaponPictures& pictures)
    : view_(view), pictures_(pictures) {}

void DialogHandlers::Enable(Command command, bool enabled) {
  states_.Set(command, enabled);
  view_.EnableCommand(command, enabled);
}

void DialogHandlers::OnInitDialog() {
  view_.SetMoneyText("0");
  Enable(Command::Roll, true);
  Enable(Command::Revert, false);
  Enable(Command::Enhance, false);
  Enable(Command::Statistics, false);
}

bool DialogHandlers::OnRoll() {
  if (!IsEnabled(Command::Roll)) return false;
  Enable(Command::Enhance, true);
  view_.RecreateStarBoxes();
  rng_.Seed(view_.NowSeconds());
  pictures_.Load(view_);
  ResetWeaponState(weapon_);
  RollNewWeapon(weapon_, rng_);
  pictures_.Compose(weapon_, view_);
  pictures_.Present(view_);
  return true;
}

bool DialogHandlers::OnEnhance() {
  if (!IsEnabled(Command::Enhance)) return false;
  Enable(Command::Statistics, true);
  ChargeEnhancement(weapon_);
  view_.SetMoneyText(MoneyText(weapon_.moneySpent));
  Enable(Command::Roll, false);  // one weapon per run from the first attempt on
  if (weapon_.starLevel < kMaxStars) {
    AddStar(weapon_, rng_);
    pictures_.Compose(weapon_, view_);
  }
  if (weapon_.starLevel > 0) Enable(Command::Revert, true);
  if (weapon_.starLevel == kMaxStars) Enable(Command::Enhance, false);
  pictures_.Present(view_);
  return true;
}

bool DialogHandlers::OnRevert() {
  if (!IsEnabled(Command::Revert)) return false;
  KeptSet kept;
  for (int i = 0; i < weapon_.starLevel; ++i) kept.set(i, view_.IsStarBoxTicked(i));
  RevertStars(weapon_, kept);
  view_.SetMoneyText(MoneyText(weapon_.moneySpent));
  ResetBoxesAfterRevert(weapon_.starLevel);
  pictures_.Compose(weapon_, view_);
  pictures_.Present(view_);
  Enable(Command::Enhance, true);
  return true;
}

// The kept stars now sit in the first boxes, which stay ticked; composing
// shows them again beside their new rows.
void DialogHandlers::ResetBoxesAfterRevert(int kept) {
  for (int box = 0; box < kStarBoxCount; ++box) {
    view_.SetStarBoxTicked(box, false);
    if (box < kept) view_.SetStarBoxTicked(box, true);
    view_.ShowStarBox(box, false);
  }
}

int DialogHandlers::CountTickedBoxes() const {
  int ticked = 0;
  for (int box = 0; box < kStarBoxCount; ++box) ticked += view_.IsStarBoxTicked(box) ? 1 : 0;
  return ticked;
}

void DialogHandlers::OnStarCheck() {
  if (CountTickedBoxes() <= kMaxKeptStars) {
    Enable(Command::Revert, true);
    return;
  }
  view_.ShowMessage(kTooManyTicksMessage);
  for (int box = 0; box < kStarBoxCount; ++box) view_.SetStarBoxTicked(box, false);
}

bool DialogHandlers::OnStatistics() {
  if (!IsEnabled(Command::Statistics)) return false;
  view_.ShowMessage(StatisticsText(weapon_.moneySpent, weapon_.attempts));
  return true;
}

}  // namespace korvane
