#pragma once

// The advisor window "策略": a goal chooser, the next star's odds, the
// expected cost under best play and the advice in words, beside the main
// dialog. It follows every command of the dialog and shows what the
// platform-free Advisor makes of the dialog's weapon; its one button ticks
// the advised star boxes by clicking them, as the player would. Its content
// scrolls when a small screen leaves it less room than it asks for.

#include <QDialog>
#include <array>
#include <atomic>

#include "ui/frontend/advised_dialog.h"
#include "ui/frontend/advisor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QLayout;
class QProgressBar;
class QRadioButton;
class QPushButton;

namespace korvane {

class RiskChart;

class CAdvisorDlg final : public QDialog {
  Q_OBJECT

 public:
  // `dialog` must outlive the advisor; `parent` is the dialog's window, so
  // the advisor takes input while that runs modally, and its height is the
  // advisor's own. Starts hidden; the goal's plan is solved while it is
  // shown. `solve` and `start` are the solver's seams (see PlanSolver); by
  // default plans are read from and kept in the user's cache folder.
  CAdvisorDlg(AdvisedDialog& dialog, QWidget& parent,
              PlanSolver::SolveFunction solve = PlanSolver::SolveOrLoad,
              PlanSolver::ThreadStart start = PlanSolver::StartThread);
  // Hides the window first, so it never hangs on screen while the solve
  // winds down.
  ~CAdvisorDlg() override;

  const Advisor& Logic() const { return advisor_; }

  // As choosing the goal in the chooser: `goal` must be one the advisor offers.
  void ChooseGoal(const lab::Goal& goal);
  // Shows the panel for the dialog's weapon and star boxes now, and has
  // what is still to pay from it worked out in the background.
  void Refresh();
  // Clicks the dialog's star boxes so that exactly the advised ones are
  // ticked; does nothing when best play does not revert.
  void TickAdvisedStars();
  // Opens a window with best play's rules for the goal (see CRulesWindow);
  // does nothing until the goal's plan is at hand.
  void ShowRules();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct MoveRow {
    QLabel* action = nullptr;
    QLabel* money = nullptr;
    QLabel* attempts = nullptr;
  };
  static constexpr int kMoveRows = 2;  // going on and the best revert

  QWidget* BuildContent();
  QWidget* BuildGoalBox();
  // Whose weapon is advised: the game's, or one the player describes.
  QLayout* BuildWeaponChoice(QWidget* parent);
  QWidget* BuildDescription(QWidget* parent);
  // The eight star slots' grade choosers, four to a row.
  QLayout* BuildSlots(QWidget* parent);
  // Advises the weapon the description's fields give, or says what is wrong.
  void DescribeWeapon();
  // Advises the game's weapon again.
  void FollowGame();
  QWidget* BuildOddsBox();
  QWidget* BuildAdviceBox();
  QWidget* BuildMovesTable(QWidget* parent);
  QWidget* BuildBudgetRow(QWidget* parent);
  void ShowOdds(const report::OddsFields& odds);
  void ShowAdvice(const report::AdviceFields& advice);
  void ShowRisk(const AdvisorPanel& panel);
  // Called on the solving thread: has Refresh run once on this one.
  void PostRefresh();

  AdvisedDialog& dialog_;
  QComboBox* goals_ = nullptr;
  QRadioButton* ownWeapon_ = nullptr;
  QWidget* description_ = nullptr;
  QLineEdit* luck_ = nullptr;
  std::array<QComboBox*, kMaxStars> slots_{};
  QLabel* descriptionError_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* situation_ = nullptr;
  std::array<QLabel*, 4> odds_{};
  QLabel* advice_ = nullptr;
  QLabel* expected_ = nullptr;
  QLabel* saving_ = nullptr;
  QWidget* movesTable_ = nullptr;
  std::array<MoveRow, kMoveRows> moves_{};
  QLabel* warning_ = nullptr;
  QLineEdit* budget_ = nullptr;
  QLabel* stillToPay_ = nullptr;
  QLabel* withinBudget_ = nullptr;
  QLabel* chartCaption_ = nullptr;
  RiskChart* chart_ = nullptr;
  QPushButton* tick_ = nullptr;
  QPushButton* rules_ = nullptr;  // opens the goal's simple rules once its plan is at hand
  std::atomic<bool> refreshPosted_ = false;
  Advisor advisor_;  // declared last, so its solving thread ends first
};

}  // namespace korvane
