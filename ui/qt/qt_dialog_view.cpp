#include "ui/qt/qt_dialog_view.h"

namespace korvane {

QtDialogView::QtDialogView(QWidget& dialog, DialogControls controls, QtPictureSurface& surface,
                           std::function<void()> onStarClicked)
    : dialog_(dialog),
      controls_(controls),
      surface_(surface),
      boxes_(dialog, std::move(onStarClicked)),
      messages_(WarningBoxSink(&dialog)) {}

QPushButton* QtDialogView::Button(Command command) const {
  switch (command) {
    case Command::Roll:
      return controls_.roll;
    case Command::Enhance:
      return controls_.enhance;
    case Command::Revert:
      return controls_.revert;
    case Command::Statistics:
      return controls_.statistics;
  }
  return nullptr;
}

// Qt hands the focus of a button being disabled to the next one in the Tab
// chain: after the eighth star that is 回退, and the next Space would revert
// with nothing ticked. The dialog takes the focus itself instead, where Space
// and Enter do nothing, and keeps it when the window is activated again.
void QtDialogView::EnableCommand(Command command, bool enabled) {
  QPushButton* button = Button(command);
  if (button == nullptr) return;
  if (!enabled && dialog_.focusWidget() == button) dialog_.setFocus(Qt::OtherFocusReason);
  button->setEnabled(enabled);
}

void QtDialogView::SetMoneyText(const std::string& text) {
  controls_.moneyBox->setText(QString::fromStdString(text));
}

void QtDialogView::ShowMessage(const std::string& text) { messages_(text); }

std::uint32_t QtDialogView::NowSeconds() { return clock_(); }

void QtDialogView::RecreateStarBoxes() { boxes_.Recreate(); }

bool QtDialogView::IsStarBoxTicked(int box) const { return boxes_.IsTicked(box); }

void QtDialogView::SetStarBoxTicked(int box, bool ticked) { boxes_.SetTicked(box, ticked); }

void QtDialogView::ShowStarBox(int box, bool shown) { boxes_.Show(box, shown); }

void QtDialogView::MoveStarBox(int box, StarBoxPlace place) {
  boxes_.Move(box, QRect(place.x, place.y, place.width, place.height));
}

void QtDialogView::EnableStarBox(int box, bool enabled) { boxes_.Enable(box, enabled); }

int QtDialogView::ClientWidth() const { return dialog_.width(); }

int QtDialogView::ClientHeight() const { return dialog_.height(); }

void QtDialogView::PresentPixels(int x, int y, const BgrImageView& pixels) {
  surface_.Present(x, y, pixels);
}

}  // namespace korvane
