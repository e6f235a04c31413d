#pragma once

// The simulator's commands, platform-free: each calls the model on the one
// weapon, then has the pictures recomposed and painted, and sets the control
// states. Every front end (the Qt dialog, korvane-sim) drives these; none
// keeps rules of its own.

#include "model/random.h"
#include "model/weapon_state.h"
#include "ui/frontend/control_states.h"
#include "ui/frontend/dialog_view.h"
#include "ui/frontend/weapon_pictures.h"

namespace korvane {

inline constexpr const char* kTooManyTicksMessage = "你选太多属性了！请重新选择！叫你贪！";

class DialogHandlers {
 public:
  // Both must outlive the handlers.
  DialogHandlers(DialogView& view, WeaponPictures& pictures);

  // Start-up states: money box "0", only the roll enabled.
  void OnInitDialog();

  // Each command returns false, changing nothing, when the dialog does not
  // offer it at this moment; a window never calls a disabled one.
  bool OnRoll();
  bool OnEnhance();
  bool OnRevert();
  bool OnStatistics();
  // A star box was clicked (it has already toggled itself).
  void OnStarCheck();

  bool IsEnabled(Command command) const { return states_.IsEnabled(command); }
  // Whether a weapon has been rolled: the dialog then offers to enhance it or
  // to revert it.
  bool HasWeapon() const { return IsEnabled(Command::Enhance) || IsEnabled(Command::Revert); }
  // Why the dialog does not offer the command now, or nothing while it does.
  std::optional<std::string> Refusal(Command command) const { return states_.Refusal(command); }
  const ControlStates& States() const { return states_; }
  const WeaponState& Weapon() const { return weapon_; }

 private:
  // Sets the command as the control table says for the event, on the window too.
  void Apply(ControlEvent event, Command command);
  int CountTickedBoxes() const;
  void ResetBoxesAfterRevert(int kept);

  DialogView& view_;
  WeaponPictures& pictures_;
  WeaponState weapon_;
  Lcg rng_;
  ControlStates states_;
};

}  // namespace korvane
