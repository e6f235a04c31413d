#pragma once

// Optimal plans for grade goals, solved on a background thread so a window
// stays responsive, and kept per goal for as long as the solver lives. One
// goal is wanted at a time: asking for another aborts the running solve at
// its next progress report, and the same thread goes on with the new goal.
// The thread may serve other work that reads the plans, after any solve.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "lab/optimal.h"
#include "plans/plan_cache.h"
#include "ui/frontend/latest_request.h"
#include "ui/frontend/request_thread.h"

namespace korvane {

class PlanSolver {
 public:
  // Solves a goal, telling the effort its progress; nothing only when the
  // effort stopped it. SolveOrLoad unless a test stands in.
  using SolveFunction =
      std::function<std::optional<lab::OptimalPlan>(const lab::Goal&, const lab::Effort&)>;
  // Called on the solving thread after every change of Current(); it must
  // only hand the news to its own thread (a window posts itself an event).
  using Notify = std::function<void()>;
  using ThreadStart = RequestThread::ThreadStart;

  enum class Phase {
    Idle,     // nothing wanted, or the wanted solve was cancelled
    Solving,  // the wanted goal is being solved
    Ready,    // the wanted goal's plan is at hand
    Failed,   // the wanted goal could not be solved; see `error`
  };
  struct Status {
    std::optional<lab::Goal> goal;  // the wanted goal
    Phase phase = Phase::Idle;
    int round = 0;                                 // the solve's current round, from 1
    double share = 0;                              // of the whole solve, 0 to 1
    std::shared_ptr<const lab::OptimalPlan> plan;  // when Ready
    std::string error;                             // when Failed
    // When Failed for want of memory or of a thread: wanting the goal again
    // later may well succeed.
    bool outOfResources = false;
  };

  // Solves on a thread of its own, started by `start` on first need.
  explicit PlanSolver(Notify notify = {}, SolveFunction solve = SolveOrLoad,
                      ThreadStart start = RequestThread::StartThread);
  // Solves on `thread` (which must outlive it), before its other lanes' work.
  PlanSolver(RequestThread& thread, Notify notify, SolveFunction solve = SolveOrLoad);
  // Aborts the running solve and waits for it to end.
  ~PlanSolver() = default;
  PlanSolver(const PlanSolver&) = delete;
  PlanSolver& operator=(const PlanSolver&) = delete;

  // Makes `goal` the wanted one: Ready at once when its plan is kept, else a
  // solve starts (on the thread, started on first need). Wanting the goal
  // being solved or ready changes nothing; any other running solve is
  // aborted. When the thread cannot start, the goal is wanted and Failed
  // with `outOfResources`. Throws std::invalid_argument, changing nothing,
  // for a goal the optimiser does not take (bonus goals).
  void Want(const lab::Goal& goal);
  // Aborts the running solve, if any; the goal stays wanted but Idle, and
  // kept plans stay. Returns at once.
  void Cancel();

  Status Current() const;
  // Whether a plan for `goal` is kept.
  bool Holds(const lab::Goal& goal) const;
  // Solves started so far, aborted ones included.
  int SolvesStarted() const;
  // Blocks until the wanted goal is no longer Solving.
  void WaitWhileSolving() const;

  static std::thread StartThread(std::function<void()> body) {
    return RequestThread::StartThread(std::move(body));
  }
  // The lab's plan for `goal`, read from the user's cache folder when kept
  // there, else solved and kept (a folder that cannot be written costs only
  // the keeping); nothing when `effort` stopped the solve. Throws as
  // lab::Optimise does.
  static std::optional<lab::OptimalPlan> SolveOrLoad(const lab::Goal& goal, const lab::Effort& effort);

 private:
  using Request = LatestRequest<lab::Goal, lab::OptimalPlan>;
  // Called with the lock held.
  Status CurrentLocked() const;
  // Solves `goal` on the thread, until `stop` reads true, and keeps its
  // plan, wanted or not by then; nothing when stopped.
  std::shared_ptr<const lab::OptimalPlan> Solve(const lab::Goal& goal, const Request::Report& report,
                                                const std::atomic<bool>& stop);

  std::unique_ptr<RequestThread> ownThread_;  // when not given one
  SolveFunction solve_;
  mutable std::mutex mutex_;
  std::optional<lab::Goal> goal_;                 // the wanted goal
  std::shared_ptr<const lab::OptimalPlan> kept_;  // its plan when it was kept at Want
  int solvesStarted_ = 0;
  std::map<std::string, std::shared_ptr<const lab::OptimalPlan>> plans_;  // by goal name
  Request request_;  // last: its work ends before the members it reads
};

}  // namespace korvane
