#pragma once

// The advisor window beside the main dialog, wired the way the application
// runs them: the dialog's advisor action (F2 and the context menu) opens it
// where the screen has room, every command of the dialog refreshes it, and
// the dialog's hiding hides it too, before anything waits on its solve.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "ui/qt/advisor_dlg.h"
#include "ui/qt/korvane_dlg.h"

namespace korvane {

// Where every push button of `dialog` lies, in global pixels: what the
// advisor must leave in sight.
QRect ButtonsOnScreen(const QWidget& dialog);

class AdvisorLink final : public QObject {
  Q_OBJECT

 public:
  // `dialog` must outlive the link. `solve` and `start` are the advisor's
  // solver seams (see PlanSolver): by default a goal's plan is read from the
  // user's cache folder, or solved and kept there, as korvane-sim advise does.
  explicit AdvisorLink(CKorvaneDlg& dialog,
                       PlanSolver::SolveFunction solve = PlanSolver::SolveOrLoad,
                       PlanSolver::ThreadStart start = PlanSolver::StartThread);
  // Hides the advisor and lets the window system see it gone before its
  // solve is wound down and the window destroyed.
  ~AdvisorLink() override;
  AdvisorLink(const AdvisorLink&) = delete;
  AdvisorLink& operator=(const AdvisorLink&) = delete;

  // The advisor window, made hidden on first use and kept while the link lives.
  CAdvisorDlg& Advisor();
  // Shows the advisor non-modal and raised: placed beside the dialog the
  // first time (see PlaceAdvisor; the dialog moves over where that makes
  // room), where the player left it after that, wholly on the dialog's
  // screen either way.
  void ShowAdvisor();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CKorvaneDlg& dialog_;
  PlanSolver::SolveFunction solve_;
  PlanSolver::ThreadStart start_;
  QPointer<CAdvisorDlg> advisor_;
  QSize natural_;        // the advisor's own size, before any screen cut it
  bool placed_ = false;  // once, beside the dialog; remembered after that
};

}  // namespace korvane
