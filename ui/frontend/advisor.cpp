#include "ui/frontend/advisor.h"

#include <stdexcept>

namespace korvane {

namespace {

constexpr int kPercent = 100;

// The plan's advice for the weapon, or for a fresh weapon before the roll,
// with the clicks that tick the advised boxes.
void DescribePlan(const lab::OptimalPlan& plan, const DialogHandlers& handlers,
                  const DialogView& view, AdvisorPanel& panel) {
  panel.goalCost = GoalCostText(plan.FromRoll());
  if (!handlers.HasWeapon()) {
    panel.advice = DescribeFromRoll(plan.FromRoll());
    return;
  }
  const WeaponState& weapon = handlers.Weapon();
  panel.advice = DescribeAdvice(plan.Advise(weapon), weapon);
  if (!panel.advice.keep) return;
  panel.boxClicks = StarBoxClicks(view, *panel.advice.keep);
  const bool keepsNone = panel.advice.keep->none();
  if (panel.boxClicks.empty()) {
    panel.tickText = keepsNone ? kNothingToTickText : kTickedText;
  } else if (keepsNone) {
    panel.tickText = kUntickAllText;
  }
}

}  // namespace

std::vector<int> StarBoxClicks(const DialogView& view, const KeptSet& keep) {
  std::vector<int> clicks;
  for (int box = 0; box < kStarBoxCount; ++box) {
    if (view.IsStarBoxTicked(box) && !keep.test(static_cast<std::size_t>(box))) {
      clicks.push_back(box);
    }
  }
  for (int box = 0; box < kStarBoxCount; ++box) {
    if (!view.IsStarBoxTicked(box) && keep.test(static_cast<std::size_t>(box))) {
      clicks.push_back(box);
    }
  }
  return clicks;
}

Advisor::Advisor(PlanSolver::Notify notify, PlanSolver::SolveFunction solve,
                 PlanSolver::ThreadStart start)
    : solver_(std::move(notify), std::move(solve), std::move(start)) {}

void Advisor::ChooseGoal(const lab::Goal& goal) {
  if (!IsAdvisorGoal(goal)) throw std::invalid_argument("the advisor does not offer this goal");
  goal_ = goal;
  if (open_) solver_.Want(goal_);
}

void Advisor::Open() {
  open_ = true;
  solver_.Want(goal_);
}

void Advisor::Close() {
  open_ = false;
  solver_.Cancel();
}

AdvisorPanel Advisor::Panel(const DialogHandlers& handlers, const DialogView& view) const {
  AdvisorPanel panel;
  panel.goal = GoalLabel(goal_);
  if (handlers.HasWeapon()) {
    panel.odds = NextStarOdds(handlers.Weapon());
  } else {
    panel.odds.situation = panel.advice.advice = kRollFirstText;
  }
  const PlanSolver::Status status = solver_.Current();
  if (status.goal != goal_) return panel;
  switch (status.phase) {
    case PlanSolver::Phase::Idle:
      break;
    case PlanSolver::Phase::Solving:
      panel.solving = true;
      panel.percent = static_cast<int>(status.share * kPercent);
      panel.status = std::string(kSolvingText) + "第" + std::to_string(status.round) + "轮";
      break;
    case PlanSolver::Phase::Ready:
      DescribePlan(*status.plan, handlers, view, panel);
      break;
    case PlanSolver::Phase::Failed:
      panel.status = status.outOfResources ? kCannotSolveNowText : kFailedText + status.error;
      break;
  }
  return panel;
}

}  // namespace korvane
