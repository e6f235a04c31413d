#include "ui/qt/demo_screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "ui/qt/advisor_link.h"
#include "ui/qt/dialog_template.h"
#include "ui/qt/korvane_dlg.h"

namespace korvane {

namespace {

void Click(CKorvaneDlg& dialog, int id) {
  dialog.findChild<QPushButton*>(ControlName(id))->click();
  QApplication::processEvents();
}

void Tick(const CKorvaneDlg& dialog, int box) {
  if (QCheckBox* widget = dialog.View().Boxes().At(box); widget && !widget->isChecked()) {
    widget->click();
  }
  QApplication::processEvents();
}

void PlayDemoGame(CKorvaneDlg& dialog) {
  Click(dialog, kRollId);
  for (int i = 0; i < 5; ++i) Click(dialog, kEnhanceId);
  Tick(dialog, 1);
  Tick(dialog, 3);
  Click(dialog, kRevertId);
  for (int i = 0; i < 3; ++i) Click(dialog, kEnhanceId);
  Tick(dialog, 4);
}

// The documentation's picture of two windows: each under a plain title bar,
// side by side on a light backdrop.
constexpr int kMargin = 16;
constexpr int kTitleHeight = 28;
constexpr QColor kBackdrop{0xdf, 0xe3, 0xe8};
constexpr QColor kTitleBar{0x2f, 0x34, 0x3b};

void DrawWindow(QPainter& painter, QPoint at, QWidget& window) {
  const QPixmap picture = window.grab();
  const QRect title(at, QSize(picture.width(), kTitleHeight));
  painter.fillRect(title, kTitleBar);
  painter.setPen(Qt::white);
  painter.drawText(title.adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  painter.drawPixmap(at + QPoint(0, kTitleHeight), picture);
  painter.setPen(kTitleBar);
  painter.drawRect(
      QRect(at, QSize(picture.width(), kTitleHeight + picture.height())).adjusted(0, 0, -1, -1));
}

// Steps the advisor's picture plays at most before it is taken.
constexpr int kMostAdvisedSteps = 5000;

// Plays on as the advisor says, until it advises keeping stars, so the
// picture shows the boxes its button ticked.
void FollowAdviceUntilAKeep(CKorvaneDlg& dialog, CAdvisorDlg& advisor) {
  for (int step = 0; step < kMostAdvisedSteps; ++step) {
    const AdvisorPanel panel = advisor.Logic().Panel(dialog.Handlers(), dialog.View());
    if (panel.advice.move == report::kGoalReachedText ||
        (panel.advice.keep && panel.advice.keep->any())) {
      return;
    }
    if (panel.advice.keep) {
      advisor.TickAdvisedStars();
      Click(dialog, kRevertId);
    } else {
      Click(dialog, kEnhanceId);
    }
  }
}

QImage SideBySide(QWidget& left, QWidget& right) {
  const int height = kTitleHeight + std::max(left.height(), right.height());
  QImage image(3 * kMargin + left.width() + right.width(), 2 * kMargin + height,
               QImage::Format_RGB32);
  image.fill(kBackdrop);
  QPainter painter(&image);
  DrawWindow(painter, {kMargin, kMargin}, left);
  DrawWindow(painter, {2 * kMargin + left.width(), kMargin}, right);
  return image;
}

}  // namespace

bool SaveDemoScreenshot(CKorvaneDlg& dialog, const QString& file) {
  dialog.SetClock([] { return kDemoSeconds; });
  // A message box would stop the demo; none is expected from this game.
  dialog.SetMessageSink([](const std::string&) {});
  dialog.show();
  QApplication::processEvents();
  PlayDemoGame(dialog);
  return dialog.grab().save(file, "PNG");
}

bool SaveAdvisorScreenshot(CKorvaneDlg& dialog, AdvisorLink& link, const QString& file) {
  CAdvisorDlg& advisor = link.Advisor();
  advisor.ChooseGoal(kDemoAdvisorGoal);
  link.ShowAdvisor();
  // Every change of the solve posts an event, the last one included.
  while (advisor.Logic().Solver().Current().phase == PlanSolver::Phase::Solving) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  if (advisor.Logic().Solver().Current().phase != PlanSolver::Phase::Ready) return false;
  FollowAdviceUntilAKeep(dialog, advisor);
  advisor.TickAdvisedStars();
  advisor.findChild<QLineEdit*>(QStringLiteral("advisor_budget"))->setText(QString::fromUtf8(kDemoBudget));
  // Every answer of the background work posts an event too.
  const auto working = [&] {
    const AdvisorPanel panel = advisor.Logic().Panel(dialog.Handlers(), dialog.View());
    return report::IsWorkingOut(panel.stillToPayStatus) || report::IsWorkingOut(panel.withinBudget);
  };
  while (working()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The last answer's refresh, then the layouts it asked for.
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return SideBySide(dialog, advisor).save(file, "PNG");
}

}  // namespace korvane
