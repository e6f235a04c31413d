#pragma once

// The advisor ("策略") beside the dialog, platform-free: the chosen goal, its
// plan solved in the background and kept, and what the window shows for the
// dialog's weapon after every command. A window only displays the panel and
// clicks the star boxes it names; the dialog's own handlers do the rest.

#include <string>
#include <vector>

#include "report/advice_panel_text.h"
#include "ui/frontend/dialog_handlers.h"
#include "ui/frontend/plan_solver.h"
#include "ui/frontend/request_thread.h"
#include "ui/frontend/risk_picture.h"
#include "ui/frontend/still_to_pay.h"

namespace korvane {

// The goal chosen when the advisor first opens.
inline constexpr lab::Goal kDefaultAdvisorGoal{lab::Goal::Kind::GoldStars, 3};

// Everything the advisor window shows at one moment.
struct AdvisorPanel {
  std::string goal;      // the chosen goal's label
  bool describedWeapon = false;  // advising the player's described weapon, not the game's
  bool solving = false;  // a solve runs: show its progress
  int percent = 0;       // of the whole solve, never going back
  std::string status;    // report::SolvingText, a failure, or empty
  std::string goalCost;  // the goal's cost from a fresh weapon, once solved
  report::OddsFields odds;      // the next star; report::kRollFirstText before a roll
  report::AdviceFields advice;  // empty until the plan is at hand
  // The star boxes to click, in this order, so that exactly the advised ones
  // are ticked: unticks first, so no click ever makes a fifth tick. Empty
  // when there is nothing to tick or untick.
  std::vector<int> boxClicks;
  std::string tickText = report::kTickAdvisedText;  // the tick button's caption
  // What is still to pay under best play from the weapon, a line per share
  // of the chance (report::StillToPayLinesOf), once at hand.
  report::StillToPayLines stillToPay;
  // In the lines' place: report::WorkingOutText while they are worked out,
  // or why the work failed.
  std::string stillToPayStatus;
  // The chance within the budget (report::WithinBudgetText),
  // report::BudgetFaultWords for a budget that does not read, WorkingOutText
  // while worked out. The three are empty before the plan, without a weapon
  // and once the goal holds; the chance also without a budget. Where the
  // goal is out of reach the still-to-pay lines stay empty and the budget's
  // chance reads as report::OutOfReachBudgetText.
  std::string withinBudget;
  // The chance against the money still to pay, from the same distribution
  // as those lines, once any of it is at hand; the budget marked.
  std::optional<RiskPicture> picture;
};

// The clicks that leave exactly the `keep` boxes ticked on `view`: first
// every ticked box outside `keep`, then every unticked one in it.
std::vector<int> StarBoxClicks(const DialogView& view, const KeptSet& keep);

class Advisor {
 public:
  // `notify` runs on the advisor's one thread whenever its work moves on
  // (see PlanSolver); `solve` is PlanSolver::SolveOrLoad and `start` starts a
  // std::thread unless a test stands in.
  explicit Advisor(PlanSolver::Notify notify = {}, PlanSolver::SolveFunction solve = PlanSolver::SolveOrLoad,
                   PlanSolver::ThreadStart start = PlanSolver::StartThread);

  const lab::Goal& Goal() const { return goal_; }
  // Chooses the goal; while open, its plan is wanted at once (a running solve
  // of another goal is cancelled). Throws std::invalid_argument, changing
  // nothing, for a goal the advisor does not offer.
  void ChooseGoal(const lab::Goal& goal);

  // The budget as the player typed it ("2000万", "1.5亿", "20,000,000"); empty
  // for none. Takes effect at the next Follow.
  void SetBudgetText(std::string text);
  const std::string& BudgetText() const { return budgetText_; }

  // Advises the weapon the player describes instead of the dialog's: the
  // luck as typed, and the held stars' grades in slot order (`slots`, at most
  // eight, an empty slot as none; no star may follow an empty slot). Returns
  // what is wrong in words, changing nothing, for a luck that is not a whole
  // number the model allows or stars lab::DescribedWeapon refuses. Takes
  // effect at the next Follow.
  std::optional<std::string> DescribeWeapon(const std::string& luckText,
                                            const std::vector<std::optional<StarGrade>>& slots);
  // Follows the dialog's weapon again; the description is forgotten.
  void FollowGame() { described_.reset(); }
  bool FollowsGame() const { return !described_; }

  // After every command, when the plan arrives and when the budget changes:
  // while open, has what is still to pay from the dialog's weapon worked out
  // in the background, where the panel would show it.
  void Follow(const DialogHandlers& handlers);

  // The window is shown: the chosen goal's plan is wanted.
  void Open();
  // The window is hidden: running work is cancelled; kept plans stay.
  void Close();
  bool IsOpen() const { return open_; }

  // What the window shows for the dialog's weapon and star boxes now.
  AdvisorPanel Panel(const DialogHandlers& handlers, const DialogView& view) const;

  const PlanSolver& Solver() const { return solver_; }
  const StillToPay& Risk() const { return stillToPay_; }

 private:
  // The weapon advised: the described one, else the dialog's once rolled.
  const WeaponState* Advised(const DialogHandlers& handlers) const;
  // The question what is still to pay asks for the `advised` weapon, when
  // the panel shows its answer; `budget` is the one read from the budget text.
  std::optional<StillToPayQuestion> Question(const PlanSolver::Status& status,
                                             const WeaponState* advised,
                                             std::optional<std::int64_t> budget) const;
  void DescribeRisk(const PlanSolver::Status& status, const WeaponState* weapon,
                    AdvisorPanel& panel) const;

  lab::Goal goal_ = kDefaultAdvisorGoal;
  bool open_ = false;
  std::string budgetText_;
  std::optional<WeaponState> described_;  // the player's own weapon, when advised instead
  RequestThread thread_;  // first: it serves both and ends last
  PlanSolver solver_;     // first served
  StillToPay stillToPay_;
};

}  // namespace korvane
