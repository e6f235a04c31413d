#pragma once

// Optimal plans for grade goals, solved on a background thread so a window
// stays responsive, and kept per goal for as long as the solver lives. One
// goal is wanted at a time: asking for another cancels the running solve,
// whose thread winds down on its own and is joined later.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "lab/optimal.h"

namespace korvane {

class PlanSolver {
 public:
  // Solves a goal, reporting progress; lab::Optimise unless a test stands in.
  using SolveFunction =
      std::function<lab::OptimalPlan(const lab::Goal&, const lab::OptimiseProgress&)>;
  // Called on the solving thread after every change of Current(); it must
  // only hand the news to its own thread (a window posts itself an event).
  using Notify = std::function<void()>;

  enum class Phase {
    Idle,     // nothing wanted, or the wanted solve was cancelled
    Solving,  // the wanted goal is being solved
    Ready,    // the wanted goal's plan is at hand
    Failed,   // the wanted goal's solve threw; see `error`
  };
  struct Status {
    std::optional<lab::Goal> goal;  // the wanted goal
    Phase phase = Phase::Idle;
    int round = 0;                                 // the solve's current round, from 1
    double share = 0;                              // of that round, 0 to 1
    std::shared_ptr<const lab::OptimalPlan> plan;  // when Ready
    std::string error;                             // when Failed
  };

  explicit PlanSolver(Notify notify = {}, SolveFunction solve = lab::Optimise);
  // Cancels every solve and waits for the threads to end.
  ~PlanSolver();
  PlanSolver(const PlanSolver&) = delete;
  PlanSolver& operator=(const PlanSolver&) = delete;

  // Makes `goal` the wanted one: Ready at once when its plan is kept, else a
  // solve starts. Wanting the goal being solved changes nothing; any other
  // running solve is cancelled. Throws std::invalid_argument, changing
  // nothing, for a goal the optimiser does not take (bonus goals).
  void Want(const lab::Goal& goal);
  // Cancels the running solve, if any; the goal stays wanted but Idle, and
  // kept plans stay. Returns at once.
  void Cancel();

  Status Current() const;
  // Whether a plan for `goal` is kept.
  bool Holds(const lab::Goal& goal) const;
  // Solves started so far, cancelled ones included.
  int SolvesStarted() const;
  // Blocks until the wanted goal is no longer Solving.
  void WaitWhileSolving() const;

 private:
  struct Worker {
    int job = 0;
    std::jthread thread;
  };

  void Run(const lab::Goal& goal, int job, std::stop_token stop);
  bool Report(int job, int round, double share, const std::stop_token& stop);
  void End(int job, Phase phase, std::string error);
  void RetireRunning();
  std::vector<Worker> TakeEnded();

  Notify notify_;
  SolveFunction solve_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Status status_;
  int job_ = 0;  // the wanted solve's number; only it reports
  int solvesStarted_ = 0;
  std::map<std::string, std::shared_ptr<const lab::OptimalPlan>> plans_;  // by goal name
  Worker running_;
  std::vector<Worker> retired_;  // cancelled, perhaps still winding down
  std::set<int> ended_;          // jobs whose thread has done its work
};

}  // namespace korvane
