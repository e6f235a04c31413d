#include "ui/frontend/plan_solver.h"

#include <new>
#include <stdexcept>
#include <system_error>

namespace korvane {

namespace {

constexpr const char* kUnknownFailure = "unknown failure";

}  // namespace

PlanSolver::PlanSolver(Notify notify, SolveFunction solve, ThreadStart start)
    : notify_(std::move(notify)), solve_(std::move(solve)), start_(std::move(start)) {}

PlanSolver::~PlanSolver() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    ++job_;  // the running solve stops at its next report
    taskStop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::thread PlanSolver::StartThread(std::function<void()> body) { return std::thread(std::move(body)); }

lab::OptimalPlan PlanSolver::SolveOrLoad(const lab::Goal& goal, const lab::OptimiseProgress& progress) {
  return lab::SolveOrLoad(goal, lab::PlanCacheOptions{}, progress);
}

void PlanSolver::Want(const lab::Goal& goal) {
  if (!lab::DependsOnGradesOnly(goal)) {
    throw std::invalid_argument("only grade goals have an optimal plan");
  }
  {
    const std::lock_guard lock(mutex_);
    if (status_.goal == goal && (status_.phase == Phase::Solving || status_.phase == Phase::Ready)) {
      return;
    }
    taskStop_ = true;  // the thread is wanted for the new goal
    if (const auto kept = plans_.find(lab::GoalName(goal)); kept != plans_.end()) {
      ++job_;  // aborts any running solve
      pending_.reset();
      status_ = Status{goal, Phase::Ready, 0, 0, kept->second, {}, false};
      return;
    }
    ++job_;
    pending_.reset();
    status_ = Status{goal, Phase::Solving, 0, 0, nullptr, {}, false};
    if (!EnsureWorker()) return;
    pending_ = Job{goal, job_};
    ++solvesStarted_;
  }
  wake_.notify_all();
}

// Called with the lock held. A worker that cannot start leaves the wanted
// goal Failed for want of resources; the next Want tries again.
bool PlanSolver::EnsureWorker() {
  std::optional<std::string> failure = StartWorker();
  if (failure) status_ = Status{status_.goal, Phase::Failed, 0, 0, nullptr, std::move(*failure), true};
  return !failure;
}

std::optional<std::string> PlanSolver::StartWorker() {
  if (worker_.joinable()) return std::nullopt;
  try {
    worker_ = start_([this] { Work(); });
    return std::nullopt;
  } catch (const std::system_error& e) {
    return e.what();
  } catch (const std::bad_alloc& e) {
    return e.what();
  }
}

void PlanSolver::Cancel() {
  const std::lock_guard lock(mutex_);
  taskStop_ = true;
  if (status_.phase != Phase::Solving) return;
  ++job_;
  pending_.reset();
  status_.phase = Phase::Idle;
}

bool PlanSolver::Post(Task task) {
  {
    const std::lock_guard lock(mutex_);
    if (StartWorker()) return false;
    pendingTask_ = std::move(task);
    taskStop_ = true;
  }
  wake_.notify_all();
  return true;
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

void PlanSolver::Work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return ending_ || pending_ || pendingTask_; });
    if (ending_) return;
    if (pending_) {
      const Job job = *pending_;
      pending_.reset();
      lock.unlock();
      Solve(job);
      continue;
    }
    const Task task = std::move(*pendingTask_);
    pendingTask_.reset();
    taskStop_ = false;
    lock.unlock();
    Run(task);
  }
}

// A task reports its own failures; nothing may escape the worker.
void PlanSolver::Run(const Task& task) {
  try {
    task(taskStop_);
  } catch (...) {
  }
}

// Every failure ends the job as Failed: nothing may escape the worker.
void PlanSolver::Solve(const Job& job) {
  const lab::OptimiseProgress progress = [&](int round, double share) {
    return Report(job.number, round, share);
  };
  try {
    auto plan = std::make_shared<const lab::OptimalPlan>(solve_(job.goal, progress));
    const std::lock_guard lock(mutex_);
    plans_.emplace(lab::GoalName(job.goal), plan);
    if (job.number == job_ && status_.phase == Phase::Solving) {
      status_.phase = Phase::Ready;
      status_.plan = std::move(plan);
    }
  } catch (const lab::ChainCancelled&) {
    End(job.number, Phase::Idle, {});
  } catch (const std::bad_alloc& e) {
    End(job.number, Phase::Failed, e.what(), true);
  } catch (const std::system_error& e) {
    End(job.number, Phase::Failed, e.what(), e.code() == std::errc::resource_unavailable_try_again);
  } catch (const std::exception& e) {
    End(job.number, Phase::Failed, e.what());
  } catch (...) {
    End(job.number, Phase::Failed, kUnknownFailure);
  }
  Announce();
}

bool PlanSolver::Report(int job, int round, double share) {
  {
    const std::lock_guard lock(mutex_);
    if (job != job_ || status_.phase != Phase::Solving) return false;
    status_.round = round;
    status_.share = share;
  }
  if (notify_) notify_();
  return true;
}

void PlanSolver::End(int job, Phase phase, std::string error, bool outOfResources) {
  const std::lock_guard lock(mutex_);
  if (job == job_ && status_.phase == Phase::Solving) {
    status_.phase = phase;
    status_.error = std::move(error);
    status_.outOfResources = outOfResources;
  }
}

void PlanSolver::Announce() {
  changed_.notify_all();
  if (notify_) notify_();
}

}  // namespace korvane
