/*
 * Shows a placeholder text at once and works out the rules on a worker thread, so the window stays
 * responsive meanwhile. The worker touches no widget: it posts the finished panel to the GUI
 * thread, where Show replaces the placeholder.
 */
#include "ui/qt/rules_window.h"

#include <QMetaObject>
#include <QVBoxLayout>
#include <exception>

#include "report/rules_report.h"
#include "ui/qt/qt_text.h"

namespace korvane {

namespace {

constexpr int kRulesWidth = 460;

}  // namespace

CRulesWindow::CRulesWindow(QWidget& parent, std::shared_ptr<const lab::OptimalPlan> plan, const std::string& goal)
    : QDialog(&parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Text(report::RulesWindowTitleZh(goal)));
  setMinimumWidth(kRulesWidth);
  body_ = new QLabel(Text(report::kRulesWorkingZh), this);
  body_->setObjectName(QStringLiteral("rules_body"));
  body_->setWordWrap(true);
  body_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  (new QVBoxLayout(this))->addWidget(body_);
  // The lambda holds its own share of the plan, which therefore lives as long as the work needs
  // it.
  fit_ = std::jthread([this, plan = std::move(plan)] {
    RulesPanel panel;
    try {
      panel = RulesPanelFor(*plan);
    } catch (...) {
      // An exception leaving the thread function would end the program, so a failure becomes a
      // panel with just a title.
      panel.title = report::kRulesFailedZh;
    }
    // Dropped by Qt when the window is gone by then.
    QMetaObject::invokeMethod(this, [this, panel] { Show(panel); }, Qt::QueuedConnection);
  });
}

CRulesWindow::~CRulesWindow() {
  // The worker uses `this` to post its result, so destruction waits here until it has finished.
  if (fit_.joinable()) fit_.join();
}

QString CRulesWindow::Shown() const { return body_->text(); }

void CRulesWindow::Show(const RulesPanel& panel) {
  QString text = Text(panel.title);
  for (const std::string& line : panel.lines) text += QStringLiteral("\n") + Text(line);
  if (!panel.note.empty()) text += QStringLiteral("\n") + Text(panel.note);
  if (!panel.price.empty()) text += QStringLiteral("\n\n") + Text(panel.price);
  body_->setText(text);
  adjustSize();
}

}  // namespace korvane
