#pragma once

// The dialog seam over Qt widgets: what the command handlers do to the main
// dialog, done to its buttons, money box, star boxes and picture surface.
// Message boxes and the clock come in as functions, so tests replace both.

#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>

#include "ui/frontend/dialog_view.h"
#include "ui/qt/platform.h"
#include "ui/qt/qt_picture_surface.h"
#include "ui/qt/qt_star_boxes.h"

namespace korvane {

struct DialogControls {
  QPushButton* roll = nullptr;
  QPushButton* enhance = nullptr;
  QPushButton* revert = nullptr;
  QPushButton* statistics = nullptr;
  QLineEdit* moneyBox = nullptr;
};

class QtDialogView final : public DialogView {
 public:
  // The controls and the surface must outlive the view; `onStarClicked` runs
  // when the player clicks a star box.
  QtDialogView(QWidget& dialog, DialogControls controls, QtPictureSurface& surface,
               std::function<void()> onStarClicked);

  void SetMessageSink(MessageSink sink) { messages_ = std::move(sink); }
  void SetClock(SecondsClock clock) { clock_ = std::move(clock); }

  // Disabling the button that has the focus leaves the focus on the dialog
  // itself, never on another command.
  void EnableCommand(Command command, bool enabled) override;
  void SetMoneyText(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  std::uint32_t NowSeconds() override;

  void RecreateStarBoxes() override;
  bool IsStarBoxTicked(int box) const override;
  void SetStarBoxTicked(int box, bool ticked) override;
  void ShowStarBox(int box, bool shown) override;
  void MoveStarBox(int box, StarBoxPlace place) override;
  void EnableStarBox(int box, bool enabled) override;

  int ClientWidth() const override;
  int ClientHeight() const override;
  void PresentPixels(int x, int y, const BgrImageView& pixels) override;

  const QtStarBoxes& Boxes() const { return boxes_; }

 private:
  QPushButton* Button(Command command) const;

  QWidget& dialog_;
  DialogControls controls_;
  QtPictureSurface& surface_;
  QtStarBoxes boxes_;
  MessageSink messages_;
  SecondsClock clock_ = SystemSeconds;
};

}  // namespace korvane
