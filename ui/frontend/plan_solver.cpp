#include "ui/frontend/plan_solver.h"

#include <stdexcept>

namespace korvane {

PlanSolver::PlanSolver(Notify notify, SolveFunction solve)
    : notify_(std::move(notify)), solve_(std::move(solve)) {}

PlanSolver::~PlanSolver() {
  std::vector<Worker> ending;
  {
    const std::lock_guard lock(mutex_);
    RetireRunning();
    ending = std::move(retired_);
  }
  ending.clear();  // joins, outside the lock that the threads still take
}

void PlanSolver::Want(const lab::Goal& goal) {
  if (!lab::DependsOnGradesOnly(goal)) {
    throw std::invalid_argument("only grade goals have an optimal plan");
  }
  std::vector<Worker> ended;  // joined once the lock is released
  const std::lock_guard lock(mutex_);
  if (status_.goal == goal && (status_.phase == Phase::Solving || status_.phase == Phase::Ready)) {
    return;
  }
  Status next{goal, Phase::Ready, 0, 0, nullptr, {}};
  Worker worker;
  if (const auto kept = plans_.find(lab::GoalName(goal)); kept != plans_.end()) {
    next.plan = kept->second;
  } else {
    // The thread first: if it cannot start, nothing has changed.
    const int job = job_ + 1;
    worker = {job, std::jthread([this, goal, job](std::stop_token stop) { Run(goal, job, stop); })};
    job_ = job;
    ++solvesStarted_;
    next.phase = Phase::Solving;
  }
  RetireRunning();
  ended = TakeEnded();
  status_ = std::move(next);
  running_ = std::move(worker);
}

void PlanSolver::Cancel() {
  const std::lock_guard lock(mutex_);
  if (status_.phase != Phase::Solving) return;
  RetireRunning();
  status_.phase = Phase::Idle;
}

PlanSolver::Status PlanSolver::Current() const {
  const std::lock_guard lock(mutex_);
  return status_;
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
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return status_.phase != Phase::Solving; });
}

// Called with the lock held.
void PlanSolver::RetireRunning() {
  if (!running_.thread.joinable()) return;
  running_.thread.request_stop();
  retired_.push_back(std::move(running_));
  running_ = {};
}

// Called with the lock held: the retired threads that have finished their
// work, for the caller to join once the lock is released.
std::vector<PlanSolver::Worker> PlanSolver::TakeEnded() {
  std::vector<Worker> ended;
  std::erase_if(retired_, [&](Worker& r) {
    if (!ended_.contains(r.job)) return false;
    ended_.erase(r.job);
    ended.push_back(std::move(r));
    return true;
  });
  return ended;
}

void PlanSolver::Run(const lab::Goal& goal, int job, std::stop_token stop) {
  const lab::OptimiseProgress progress = [&](int round, double share) {
    return Report(job, round, share, stop);
  };
  try {
    auto plan = std::make_shared<const lab::OptimalPlan>(solve_(goal, progress));
    const std::lock_guard lock(mutex_);
    plans_.emplace(lab::GoalName(goal), plan);
    if (job == job_ && status_.phase == Phase::Solving) {
      status_.phase = Phase::Ready;
      status_.plan = std::move(plan);
    }
    ended_.insert(job);
  } catch (const lab::ChainCancelled&) {
    End(job, Phase::Idle, {});
  } catch (const std::exception& e) {
    End(job, Phase::Failed, e.what());
  }
  changed_.notify_all();
  if (notify_) notify_();
}

bool PlanSolver::Report(int job, int round, double share, const std::stop_token& stop) {
  if (stop.stop_requested()) return false;
  {
    const std::lock_guard lock(mutex_);
    if (job != job_ || status_.phase != Phase::Solving) return false;
    status_.round = round;
    status_.share = share;
  }
  if (notify_) notify_();
  return true;
}

void PlanSolver::End(int job, Phase phase, std::string error) {
  const std::lock_guard lock(mutex_);
  if (job == job_ && status_.phase == Phase::Solving) {
    status_.phase = phase;
    status_.error = std::move(error);
  }
  ended_.insert(job);
}

}  // namespace korvane
