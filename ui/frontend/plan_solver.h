#pragma once

// Optimal plans for grade goals, solved on one background thread so a window
// stays responsive, and kept per goal for as long as the solver lives. One
// goal is wanted at a time: asking for another aborts the running solve at
// its next progress report, and the same thread goes on with the new goal.
// The thread also runs other work that reads the plans (a task), one at a
// time, after any wanted solve.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "lab/optimal.h"
#include "lab/plan_cache.h"

namespace korvane {

class PlanSolver {
 public:
  // Solves a goal, reporting progress; SolveOrLoad unless a test stands in.
  using SolveFunction =
      std::function<lab::OptimalPlan(const lab::Goal&, const lab::OptimiseProgress&)>;
  // Called on the solving thread after every change of Current(); it must
  // only hand the news to its own thread (a window posts itself an event).
  using Notify = std::function<void()>;
  // Starts the worker thread running `body`; std::thread unless a test
  // stands in. Throws std::system_error when no thread can be had.
  using ThreadStart = std::function<std::thread(std::function<void()> body)>;
  // Work for the solver's thread besides solving. It ends soon once `stop`
  // reads true, and must report its own failures: what it throws is lost.
  using Task = std::function<void(const std::atomic<bool>& stop)>;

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

  explicit PlanSolver(Notify notify = {}, SolveFunction solve = SolveOrLoad,
                      ThreadStart start = StartThread);
  // Aborts the running solve and waits for the worker to end.
  ~PlanSolver();
  PlanSolver(const PlanSolver&) = delete;
  PlanSolver& operator=(const PlanSolver&) = delete;

  // Makes `goal` the wanted one: Ready at once when its plan is kept, else a
  // solve starts (on the worker, started on first need). Wanting the goal
  // being solved or ready changes nothing; any other running solve is
  // aborted. When the worker cannot start, the goal is wanted and Failed
  // with `outOfResources`. Throws std::invalid_argument, changing nothing,
  // for a goal the optimiser does not take (bonus goals).
  void Want(const lab::Goal& goal);
  // Aborts the running solve, if any, and tells a running task to stop; the
  // goal stays wanted but Idle, and kept plans stay. Returns at once.
  void Cancel();
  // Has the worker run `task` once no solve is pending, in place of any task
  // posted before and not yet begun; a running task is told to stop, as it
  // is when another goal is wanted and when the solver ends. Returns false,
  // changing nothing, when the worker cannot start.
  bool Post(Task task);

  Status Current() const;
  // Whether a plan for `goal` is kept.
  bool Holds(const lab::Goal& goal) const;
  // Solves started so far, aborted ones included.
  int SolvesStarted() const;
  // Blocks until the wanted goal is no longer Solving.
  void WaitWhileSolving() const;

  static std::thread StartThread(std::function<void()> body);
  // The lab's plan for `goal`, read from the user's cache folder when kept
  // there, else solved and kept (a folder that cannot be written costs only
  // the keeping). Throws as lab::Optimise does.
  static lab::OptimalPlan SolveOrLoad(const lab::Goal& goal, const lab::OptimiseProgress& progress);

 private:
  struct Job {
    lab::Goal goal;
    int number = 0;
  };

  // The worker's loop: waits for a job, solves it, until the solver ends.
  void Work();
  void Solve(const Job& job);
  void Run(const Task& task);
  // Whether `job` is still the wanted solve; records its progress if so.
  bool Report(int job, int round, double share);
  void End(int job, Phase phase, std::string error, bool outOfResources = false);
  // Called with the lock held: the worker runs, started now if need be.
  bool EnsureWorker();
  // Called with the lock held: starts the worker unless it runs; what kept
  // it from starting, if anything.
  std::optional<std::string> StartWorker();
  void Announce();

  Notify notify_;
  SolveFunction solve_;
  ThreadStart start_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // the status moved on
  std::condition_variable wake_;             // a job or the end for the worker
  Status status_;
  int job_ = 0;  // the wanted solve's number; only it reports
  int solvesStarted_ = 0;
  std::optional<Job> pending_;  // for the worker to take up
  std::optional<Task> pendingTask_;
  std::atomic<bool> taskStop_ = false;  // the running task is no longer wanted
  bool ending_ = false;
  std::map<std::string, std::shared_ptr<const lab::OptimalPlan>> plans_;  // by goal name
  std::thread worker_;  // last: it ends before the members it reads
};

}  // namespace korvane
