/*
 * Turns the player's commands into calls on the one weapon, the pictures and the window. A command
 * first checks that it is offered, then changes the model, has the pictures composed from the new
 * state and presented, and passes the matching event through the control table. The table's answer
 * updates the stored states and the window together, so the two agree once OnInitDialog has run.
 */
#include "ui/frontend/dialog_handlers.h"

#include "model/enhancement.h"
#include "model/ledger.h"
#include "model/revert.h"

namespace korvane {

DialogHandlers::DialogHandlers(DialogView& view, WeaponPictures& pictures)
    : view_(view), pictures_(pictures) {}

void DialogHandlers::Apply(ControlEvent event, Command command) {
  // Tests whether there is a value, not the value itself: a withdrawal returns false and still
  // enters here to disable the command, while a kept state makes no window call.
  if (const std::optional<bool> enabled = states_.Apply(event, command)) {
    view_.EnableCommand(command, *enabled);
  }
}

void DialogHandlers::OnInitDialog() {
  view_.SetMoneyText("0");
  // The states already hold these values from construction; applying the row again is what carries
  // them to the window, as no start-up cell is a Keep.
  for (Command command : kCommands) Apply(ControlEvent::StartUp, command);
}

bool DialogHandlers::OnRoll() {
  if (!IsEnabled(Command::Roll)) return false;
  Apply(ControlEvent::Roll, Command::Enhance);
  view_.RecreateStarBoxes();
  rng_.Seed(view_.NowSeconds());
  pictures_.Load(view_);
  ResetWeaponState(weapon_);
  RollNewWeapon(weapon_, rng_);
  pictures_.Compose(weapon_, view_);
  pictures_.Present(view_);
  return true;
}

// Enhance is offered only below eight stars, so every attempt adds a star.
bool DialogHandlers::OnEnhance() {
  if (!IsEnabled(Command::Enhance)) return false;
  // Worked out before AddStar changes the level, hence the + 1: from six stars the event is
  // Enhancement, from seven EighthStar.
  const ControlEvent event = EnhancementEvent(weapon_.starLevel + 1);
  Apply(event, Command::Statistics);
  ChargeEnhancement(weapon_);
  view_.SetMoneyText(MoneyText(weapon_.moneySpent));
  Apply(event, Command::Roll);
  AddStar(weapon_, rng_);
  pictures_.Compose(weapon_, view_);
  Apply(event, Command::Revert);
  Apply(event, Command::Enhance);
  pictures_.Present(view_);
  return true;
}

bool DialogHandlers::OnRevert() {
  if (!IsEnabled(Command::Revert)) return false;
  KeptSet kept;
  // The ticks must be read before RevertStars, which changes the weapon, and before the boxes are
  // reset below.
  for (int i = 0; i < weapon_.starLevel; ++i) kept.set(i, view_.IsStarBoxTicked(i));
  RevertStars(weapon_, kept);
  view_.SetMoneyText(MoneyText(weapon_.moneySpent));
  ResetBoxesAfterRevert(weapon_.starLevel);
  pictures_.Compose(weapon_, view_);
  pictures_.Present(view_);
  Apply(ControlEvent::Revert, Command::Enhance);
  return true;
}

// The kept stars now sit in the first boxes, which stay ticked; composing
// shows them again beside their new rows.
void DialogHandlers::ResetBoxesAfterRevert(int kept) {
  for (int box = 0; box < kStarBoxCount; ++box) {
    // With two stars kept, boxes 0 and 1 end ticked, the other six unticked, and all eight hidden
    // until the pictures are composed.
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
    Apply(ControlEvent::StarTicked, Command::Revert);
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
