#pragma once

// Best play's rules for the advisor's goal in a small window of their own,
// worked out off the window's thread (about a second for the farther goals)
// while it says so.

#include <QDialog>
#include <QLabel>
#include <memory>
#include <string>
#include <thread>

#include "lab/optimal.h"
#include "ui/frontend/rules_panel.h"

namespace korvane {

class CRulesWindow final : public QDialog {
  Q_OBJECT

 public:
  // Fits the rules to `plan` (which must stay solved: it is shared) on a
  // thread of its own and shows them once they are at hand, under the
  // goal's label `goal`. Non-modal; deletes itself when closed.
  CRulesWindow(QWidget& parent, std::shared_ptr<const lab::OptimalPlan> plan, const std::string& goal);
  // Waits for the fit: a window closed early still lets it finish first.
  ~CRulesWindow() override;
  CRulesWindow(const CRulesWindow&) = delete;
  CRulesWindow& operator=(const CRulesWindow&) = delete;

  // The rules' text as shown, once at hand; empty before.
  QString Shown() const;

 private:
  void Show(const RulesPanel& panel);

  QLabel* body_ = nullptr;
  std::jthread fit_;
};

}  // namespace korvane
