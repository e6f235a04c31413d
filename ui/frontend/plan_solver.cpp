/*
 * Keeps one wanted goal and answers for it either from the plans already solved or from a
 * background request. Want picks the source, Solve runs on the request's thread and files its plan
 * by goal name, and Current translates the request's phase into the solver's own. The solver's
 * mutex is taken before the request's, and Solve takes it while holding no other lock, so the two
 * threads cannot block each other.
 */
#include "ui/frontend/plan_solver.h"

#include <stdexcept>

namespace korvane {

// Members are initialised in declaration order, so ownThread_ exists before request_ adds its lane
// to it, and is destroyed after it.
PlanSolver::PlanSolver(Notify notify, SolveFunction solve, ThreadStart start)
    : ownThread_(std::make_unique<RequestThread>(std::move(start))),
      solve_(std::move(solve)),
      request_(*ownThread_, std::move(notify)) {}

PlanSolver::PlanSolver(RequestThread& thread, Notify notify, SolveFunction solve)
    : solve_(std::move(solve)), request_(thread, std::move(notify)) {}

std::optional<lab::OptimalPlan> PlanSolver::SolveOrLoad(const lab::Goal& goal, const lab::Effort& effort) {
  return plans::SolveOrLoad(goal, plans::PlanCacheOptions{}, effort);
}

void PlanSolver::Want(const lab::Goal& goal) {
  if (!lab::DependsOnGradesOnly(goal)) {
    throw std::invalid_argument("only grade goals have an optimal plan");
  }
  const std::lock_guard lock(mutex_);
  const Status status = CurrentLocked();
  // A goal that is Failed or Idle passes this test, so wanting it again tries afresh.
  if (status.goal == goal && (status.phase == Phase::Solving || status.phase == Phase::Ready)) return;
  goal_ = goal;
  if (const auto kept = plans_.find(lab::GoalName(goal)); kept != plans_.end()) {
    kept_ = kept->second;
    request_.Cancel();  // aborts any running solve
    return;
  }
  // A plan left here from an earlier goal would make CurrentLocked report the new goal as Ready.
  kept_.reset();
  const bool started =
      request_.Ask(goal, [this, goal](const Request::Report& report, const std::atomic<bool>& stop) {
        return Solve(goal, report, stop);
      });
  if (started) ++solvesStarted_;
}

std::shared_ptr<const lab::OptimalPlan> PlanSolver::Solve(const lab::Goal& goal, const Request::Report& report,
                                                          const std::atomic<bool>& stop) {
  // The report's return value is dropped because the effort learns of a stop through the flag
  // itself.
  const lab::Effort effort(&stop, [&report](double share, int round) { report(share, round); });
  std::optional<lab::OptimalPlan> solved = solve_(goal, effort);
  if (!solved) return nullptr;  // stopped: the request drops whatever it answers
  auto plan = std::make_shared<const lab::OptimalPlan>(std::move(*solved));
  // Locked only after the long solve, so Want and Current stay quick meanwhile.
  const std::lock_guard lock(mutex_);
  plans_.emplace(lab::GoalName(goal), plan);
  return plan;
}

void PlanSolver::Cancel() {
  const std::lock_guard lock(mutex_);
  request_.Cancel();
}

PlanSolver::Status PlanSolver::Current() const {
  const std::lock_guard lock(mutex_);
  return CurrentLocked();
}

PlanSolver::Status PlanSolver::CurrentLocked() const {
  if (!goal_) return {};
  // Looked at before the request, whose latest answer may belong to an earlier goal.
  if (kept_) return Status{goal_, Phase::Ready, 0, 0, kept_, {}, false};
  const Request::Answer answer = request_.Now().latest;
  switch (answer.phase) {
    case RequestPhase::Working:
      return Status{goal_, Phase::Solving, answer.step, answer.share, nullptr, {}, false};
    case RequestPhase::Done:
      return Status{goal_, Phase::Ready, answer.step, answer.share, answer.result, {}, false};
    case RequestPhase::Failed:
      return Status{goal_, Phase::Failed, answer.step, answer.share, nullptr, answer.failure.what,
                    answer.failure.outOfResources};
    case RequestPhase::None:
      break;
  }
  return Status{goal_, Phase::Idle, 0, 0, nullptr, {}, false};
}

bool PlanSolver::Holds(const lab::Goal& goal) const {
  const std::lock_guard lock(mutex_);
  return plans_.contains(lab::GoalName(goal));
}

int PlanSolver::SolvesStarted() const {
  const std::lock_guard lock(mutex_);
  return solvesStarted_;
}

void PlanSolver::WaitWhileSolving() const {
  // Waits without taking mutex_: Solve needs it to file its plan, so holding it here would block
  // both for good.
  request_.WaitWhileWorking();
}

}  // namespace korvane
