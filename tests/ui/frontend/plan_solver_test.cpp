/*
 * Drives PlanSolver from the caller's side: a goal is wanted, the test waits for the solve or
 * holds it at a known point, then reads the status back. EndlessSolve, passed in as the solve
 * function, stays running until it is stopped, so the Solving phase can be looked at at leisure.
 * CountingStart, passed in as the thread starter, counts threads or refuses them. The functions
 * both hand out point back at the helper, so each helper is declared before its solver and
 * outlives it.
 */
#include "ui/frontend/plan_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/scratch_cache_home.h"
#include "tests/support/goals.h"

namespace korvane {
namespace {

using lab::Goal;
using Phase = PlanSolver::Phase;

const Goal kSilver1{Goal::Kind::SilverStars, 1};
using testing::kSilver2;
const Goal kGold1{Goal::Kind::GoldStars, 1};

// A solve that never finishes on its own: it reports round 2 at a quarter,
// says it has started, then keeps reporting until told to stop, and records
// which goals were cancelled.
class EndlessSolve {
 public:
  PlanSolver::SolveFunction Function() {
    return [this](const Goal& goal, const lab::Effort& effort) -> std::optional<lab::OptimalPlan> {
      // Reports made through `round` count as round 2, which the progress test reads back along
      // with the share of 0.25.
      const lab::Effort round = effort.Step(2);
      round.Report(0.25);
      {
        // The first report went out before the start is recorded here, so a test woken by
        // WaitUntilStarted finds the round and share already in the status.
        const std::lock_guard lock(mutex_);
        started_.push_back(lab::GoalName(goal));
      }
      // Notified once the lock is released, so the woken test does not run straight into a held
      // mutex.
      changed_.notify_all();
      while (!effort.StopAsked()) {
        round.Report(0.25);
        std::this_thread::yield();
      }
      // Reached after the loop has seen the stop, so a goal in `cancelled_` means that its solve
      // really ended, not just that it was asked to.
      const std::lock_guard lock(mutex_);
      cancelled_.push_back(lab::GoalName(goal));
      return std::nullopt;
    };
  }
  // Counts starts since the beginning, not solves now running: `started_` never shrinks, so a
  // second solve is awaited with 2 even when the first has ended. A start that came before the
  // call satisfies the predicate at once.
  void WaitUntilStarted(std::size_t solves) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_.size() >= solves; });
  }
  // The cancelled goals in name order: threads wind down in any order.
  std::vector<std::string> Cancelled() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> sorted = cancelled_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

 private:
  // Guards both lists, which the solving thread appends to while the test's thread reads them.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> started_;
  std::vector<std::string> cancelled_;
};

TEST(PlanSolverTest, SolvesInTheBackgroundAndKeepsEachGoalsPlan) {
  // Atomic because the notice may come from the solver's thread while the test reads the count.
  std::atomic<int> notified = 0;
  PlanSolver solver([&notified] { ++notified; });
  EXPECT_EQ(solver.Current().phase, Phase::Idle);
  solver.Want(kSilver1);
  solver.WaitWhileSolving();
  const PlanSolver::Status first = solver.Current();
  ASSERT_EQ(first.phase, Phase::Ready) << first.error;
  EXPECT_EQ(first.plan->GoalSolved(), kSilver1);
  EXPECT_GT(notified.load(), 0);

  solver.Want(kSilver2);
  solver.WaitWhileSolving();
  EXPECT_EQ(solver.Current().plan->GoalSolved(), kSilver2);

  // Back to the first goal: ready at once, the very plan solved before.
  solver.Want(kSilver1);
  EXPECT_EQ(solver.Current().phase, Phase::Ready);
  EXPECT_EQ(solver.Current().plan, first.plan);
  // Three wants but two solves: silver:1, silver:2, and then silver:1 again from the kept plan.
  EXPECT_EQ(solver.SolvesStarted(), 2);
  EXPECT_TRUE(solver.Holds(kSilver1));
  EXPECT_TRUE(solver.Holds(kSilver2));
}

TEST(PlanSolverTest, ReportsTheRunningSolvesProgress) {
  EndlessSolve solve;
  PlanSolver solver({}, solve.Function());
  solver.Want(kGold1);
  solve.WaitUntilStarted(1);
  const PlanSolver::Status status = solver.Current();
  EXPECT_EQ(status.goal, kGold1);
  EXPECT_EQ(status.phase, Phase::Solving);
  EXPECT_EQ(status.round, 2);
  // An exact comparison holds because 0.25 has an exact binary form and the solve repeats that one
  // share.
  EXPECT_EQ(status.share, 0.25);
  EXPECT_EQ(status.plan, nullptr);
}

TEST(PlanSolverTest, AnotherGoalCancelsTheRunningSolve) {
  EndlessSolve solve;
  // On the heap so that the test can end the solver before it reads what was cancelled.
  auto solver = std::make_unique<PlanSolver>(PlanSolver::Notify{}, solve.Function());
  solver->Want(kGold1);
  solve.WaitUntilStarted(1);
  solver->Want(kSilver2);
  EXPECT_EQ(solver->Current().goal, kSilver2);
  // Solving even if the second solve has yet to begin: the status speaks for the wanted goal, not
  // for what the thread is doing.
  EXPECT_EQ(solver->Current().phase, Phase::Solving);
  // Without this wait the cancel could come before the second solve began, and silver:2 would be
  // absent from the cancelled goals.
  solve.WaitUntilStarted(2);
  solver->Cancel();
  EXPECT_EQ(solver->Current().phase, Phase::Idle);
  EXPECT_EQ(solver->Current().goal, kSilver2) << "the goal stays wanted";
  solver.reset();  // joins both threads
  EXPECT_EQ(solve.Cancelled(), (std::vector<std::string>{"gold:1", "silver:2"}));
}

TEST(PlanSolverTest, EndingTheSolverCancelsTheRunningSolve) {
  EndlessSolve solve;
  {
    PlanSolver solver({}, solve.Function());
    solver.Want(kGold1);
    solve.WaitUntilStarted(1);
  }
  // Read with no wait after the scope closes, so the solver's destructor must not return before
  // the solve has ended.
  EXPECT_EQ(solve.Cancelled(), std::vector<std::string>{"gold:1"});
}

// Cancelled at its start, the lab's solve stops at its next progress report.
TEST(PlanSolverTest, CancellingTheLabsOptimiserKeepsNoPlan) {
  PlanSolver solver;
  solver.Want(kGold1);
  solver.Cancel();
  EXPECT_EQ(solver.Current().phase, Phase::Idle);
  // Solving a second goal gives the cancelled one time to wind down before Holds is asked, and
  // shows that a cancel leaves the solver usable.
  solver.Want(kSilver1);
  solver.WaitWhileSolving();
  EXPECT_FALSE(solver.Holds(kGold1));
  EXPECT_EQ(solver.Current().phase, Phase::Ready);
}

TEST(PlanSolverTest, AFailedSolveSaysWhy) {
  PlanSolver solver({}, [](const Goal&, const lab::Effort&) -> std::optional<lab::OptimalPlan> {
    throw std::runtime_error("policy iteration did not settle");
  });
  solver.Want(kGold1);
  solver.WaitWhileSolving();
  EXPECT_EQ(solver.Current().phase, Phase::Failed);
  EXPECT_EQ(solver.Current().error, "policy iteration did not settle");
  EXPECT_FALSE(solver.Holds(kGold1));
  // Wanting it again tries again.
  solver.Want(kGold1);
  solver.WaitWhileSolving();
  // A failure is not kept as an answer, so the second want starts a second solve; a kept plan
  // would have left the count at 1.
  EXPECT_EQ(solver.SolvesStarted(), 2);
}

// Starts threads as the solver would, counting them; refuses the first
// `refusals` as a process at its thread limit does.
class CountingStart {
 public:
  explicit CountingStart(int refusals = 0) : refusals_(refusals) {}
  PlanSolver::ThreadStart Function() {
    return [this](std::function<void()> body) {
      // With one refusal, the first call throws and `started_` stays 0; the second returns a
      // thread and makes it 1.
      if (refusals_ > 0) {
        --refusals_;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      ++started_;
      return std::thread(std::move(body));
    };
  }
  int Started() const { return started_; }

 private:
  int refusals_;
  int started_ = 0;
};

TEST(PlanSolverTest, OneWorkerThreadServesEverySolve) {
  EndlessSolve endless;
  CountingStart start;
  // Read by the solve function on the worker thread, so it is changed below at a point where
  // WaitWhileSolving has returned and no solve is running.
  bool solveEndlessly = false;
  PlanSolver solver(
      {},
      [&](const Goal& goal, const lab::Effort& effort) {
        return solveEndlessly ? endless.Function()(goal, effort) : lab::Optimise(goal, effort);
      },
      start.Function());
  solver.Want(kSilver1);
  solver.WaitWhileSolving();
  solver.Want(kSilver2);
  solver.WaitWhileSolving();
  solveEndlessly = true;
  solver.Want(kGold1);
  endless.WaitUntilStarted(1);
  solver.Want(kSilver1);  // kept: aborts the endless solve
  solver.Want(kGold1);
  endless.WaitUntilStarted(2);
  solver.Cancel();
  // Silver:1, silver:2 and gold:1 twice make 4. The want of silver:1 in between is answered from
  // the kept plan and adds nothing.
  EXPECT_EQ(solver.SolvesStarted(), 4);
  EXPECT_EQ(start.Started(), 1);
}

TEST(PlanSolverTest, AWorkerThatCannotStartFailsTheGoalAndTheNextWantTriesAgain) {
  CountingStart start(1);
  const PlanSolver::SolveFunction optimise = [](const Goal& goal, const lab::Effort& effort) {
    return lab::Optimise(goal, effort);
  };
  PlanSolver solver({}, optimise, start.Function());
  // The starter's system_error has to end up in the status; it must not escape to the caller.
  EXPECT_NO_THROW(solver.Want(kSilver1));
  PlanSolver::Status status = solver.Current();
  EXPECT_EQ(status.goal, kSilver1);
  EXPECT_EQ(status.phase, Phase::Failed);
  EXPECT_TRUE(status.outOfResources);
  // A goal refused for want of a thread does not count as a solve started.
  EXPECT_EQ(solver.SolvesStarted(), 0);

  solver.Want(kSilver1);
  solver.WaitWhileSolving();
  status = solver.Current();
  EXPECT_EQ(status.phase, Phase::Ready) << status.error;
  EXPECT_FALSE(status.outOfResources);
  EXPECT_EQ(start.Started(), 1);
}

// Whatever a solve throws ends it as Failed; the worker lives on and the
// next goal is solved.
TEST(PlanSolverTest, EveryFailureOfASolveIsCaughtAndSaysWhetherResourcesRanOut) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::string error;
    bool outOfResources;
  };
  // The expected texts come from what() of equal exceptions, since their wording belongs to the
  // standard library. An int has no what(), so a fixed text takes its place.
  const std::vector<Case> cases{
      {"allocation", [] { throw std::bad_alloc(); }, std::bad_alloc().what(), true},
      {"no thread",
       [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
       std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)).what(),
       true},
      {"logic", [] { throw std::runtime_error("did not settle"); }, "did not settle", false},
      {"not an exception class", [] { throw 42; }, "unknown failure", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanSolver solver({}, [&c](const Goal& goal, const lab::Effort& effort) {
      // Gold:1 alone fails, so the same solver can then show its recovery with silver:1.
      if (goal == kGold1) c.fail();
      return lab::Optimise(goal, effort);
    });
    solver.Want(kGold1);
    solver.WaitWhileSolving();
    const PlanSolver::Status status = solver.Current();
    EXPECT_EQ(status.phase, Phase::Failed);
    EXPECT_EQ(status.error, c.error);
    EXPECT_EQ(status.outOfResources, c.outOfResources);
    solver.Want(kSilver1);
    solver.WaitWhileSolving();
    EXPECT_EQ(solver.Current().phase, Phase::Ready);
  }
}

TEST(PlanSolverTest, RefusesABonusGoalChangingNothing) {
  PlanSolver solver;
  // A solved goal first, so that there is a state the refused want could have disturbed.
  solver.Want(kSilver1);
  solver.WaitWhileSolving();
  EXPECT_THROW(solver.Want({Goal::Kind::BonusSum, 100}), std::invalid_argument);
  EXPECT_EQ(solver.Current().goal, kSilver1);
  EXPECT_EQ(solver.Current().phase, Phase::Ready);
  EXPECT_EQ(solver.SolvesStarted(), 1);
}

}  // namespace
}  // namespace korvane
