#pragma once

// All the advisor may reach of the dialog beside it: what its handlers know,
// what its view shows, and the player's own click on a star box. The window
// that hosts both wires them; neither knows the other's type.

#include "ui/frontend/dialog_handlers.h"
#include "ui/frontend/dialog_view.h"

namespace korvane {

class AdvisedDialog {
 public:
  virtual ~AdvisedDialog() = default;

  virtual const DialogHandlers& Handlers() const = 0;
  virtual const DialogView& View() const = 0;
  // Clicks star box `box` as the player would, so the dialog's own rules
  // (never a fifth tick) apply; does nothing for a box that does not exist.
  virtual void ClickStarBox(int box) = 0;
};

}  // namespace korvane
