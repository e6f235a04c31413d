/*
 * Opens the advisor window and keeps it in step with the main dialog. Triggering the dialog's
 * action runs ShowAdvisor, which gets the window from Advisor and fits it to the dialog's screen.
 * From its creation on, CommandDone refreshes it, and the event filter hides it with the dialog.
 * Placement reckons in whole frames, so margins are added before it and taken off again before the
 * size is set.
 */
#include "ui/qt/advisor_link.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "ui/qt/advisor_placement.h"

namespace korvane {

namespace {

// The window manager's decoration around `window`: the same for every
// window of the application.
QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry(), inside = window.geometry();
  return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
          frame.bottom() - inside.bottom()};
}

}  // namespace

QRect ButtonsOnScreen(const QWidget& dialog) {
  QRect all;
  // A button's position is relative to its parent, so mapping it through the dialog is right for
  // direct children. Without buttons the result stays empty.
  for (const QPushButton* button : dialog.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    all |= QRect(dialog.mapToGlobal(button->pos()), button->size());
  }
  return all;
}

AdvisorLink::AdvisorLink(CKorvaneDlg& dialog, PlanSolver::SolveFunction solve,
                         PlanSolver::ThreadStart start)
    : dialog_(dialog), solve_(std::move(solve)), start_(std::move(start)) {
  connect(&dialog.AdvisorAction(), &QAction::triggered, this, &AdvisorLink::ShowAdvisor);
  dialog.installEventFilter(this);
}

AdvisorLink::~AdvisorLink() {
  dialog_.removeEventFilter(this);
  if (advisor_ == nullptr) return;
  advisor_->hide();
  QGuiApplication::sync();
  delete advisor_;
}

CAdvisorDlg& AdvisorLink::Advisor() {
  if (advisor_ == nullptr) {
    advisor_ = new CAdvisorDlg(dialog_, dialog_, solve_, start_);
    // Read before ShowAdvisor fixes a size, so a cut for one small screen does not last.
    natural_ = advisor_->size();
    connect(&dialog_, &CKorvaneDlg::CommandDone, advisor_, &CAdvisorDlg::Refresh);
  }
  return *advisor_;
}

void AdvisorLink::ShowAdvisor() {
  CAdvisorDlg& advisor = Advisor();
  const QMargins margins = FrameMargins(dialog_);
  const QRect screen = dialog_.screen()->availableGeometry();
  // The dialog's margins stand in, since a window not yet shown has no frame: 400 x 600 with
  // margins 1, 30, 1, 1 needs 402 x 631.
  const QSize frameSize = natural_.grownBy(margins);
  QRect frame;
  if (placed_) {
    frame = KeepOnScreen(screen, QRect(advisor.frameGeometry().topLeft(), frameSize));
  } else {
    const AdvisorPlacement placement =
        PlaceAdvisor(screen, dialog_.frameGeometry(), frameSize, ButtonsOnScreen(dialog_));
    if (placement.dialog != dialog_.frameGeometry()) dialog_.move(placement.dialog.topLeft());
    frame = placement.advisor;
  }
  placed_ = true;
  advisor.setFixedSize(frame.size().shrunkBy(margins));
  advisor.move(frame.topLeft());
  advisor.show();
  advisor.raise();
  advisor.activateWindow();
}

// The dialog's own hiding (closing it, Escape) hides the advisor at once.
bool AdvisorLink::eventFilter(QObject* watched, QEvent* event) {
  // A spontaneous hide comes from the window system, as on minimising, and leaves the advisor
  // alone.
  if (watched == &dialog_ && event->type() == QEvent::Hide && !event->spontaneous() &&
      advisor_ != nullptr) {
    advisor_->hide();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace korvane
