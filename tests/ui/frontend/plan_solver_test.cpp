#include "ui/frontend/plan_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {
namespace {

using lab::Goal;
using Phase = PlanSolver::Phase;

const Goal kSilver1{Goal::Kind::SilverStars, 1};
const Goal kSilver2{Goal::Kind::SilverStars, 2};
const Goal kGold1{Goal::Kind::GoldStars, 1};

// A solve that never finishes on its own: it reports round 2 at a quarter,
// says it has started, then keeps reporting until told to stop, and records
// which goals were cancelled.
class EndlessSolve {
 public:
  PlanSolver::SolveFunction Function() {
    return [this](const Goal& goal, const lab::OptimiseProgress& progress) -> lab::OptimalPlan {
      const bool goOn = progress(2, 0.25);
      {
        const std::lock_guard lock(mutex_);
        started_.push_back(lab::GoalName(goal));
      }
      changed_.notify_all();
      while (goOn && progress(2, 0.25)) std::this_thread::yield();
      const std::lock_guard lock(mutex_);
      cancelled_.push_back(lab::GoalName(goal));
      throw lab::ChainCancelled();
    };
  }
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
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> started_;
  std::vector<std::string> cancelled_;
};

TEST(PlanSolverTest, SolvesInTheBackgroundAndKeepsEachGoalsPlan) {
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
  EXPECT_EQ(status.share, 0.25);
  EXPECT_EQ(status.plan, nullptr);
}

TEST(PlanSolverTest, AnotherGoalCancelsTheRunningSolve) {
  EndlessSolve solve;
  auto solver = std::make_unique<PlanSolver>(PlanSolver::Notify{}, solve.Function());
  solver->Want(kGold1);
  solve.WaitUntilStarted(1);
  solver->Want(kSilver2);
  EXPECT_EQ(solver->Current().goal, kSilver2);
  EXPECT_EQ(solver->Current().phase, Phase::Solving);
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
  EXPECT_EQ(solve.Cancelled(), std::vector<std::string>{"gold:1"});
}

// Cancelled at its start, the lab's solve stops at its next progress report.
TEST(PlanSolverTest, CancellingTheLabsOptimiserKeepsNoPlan) {
  PlanSolver solver;
  solver.Want(kGold1);
  solver.Cancel();
  EXPECT_EQ(solver.Current().phase, Phase::Idle);
  solver.Want(kSilver1);
  solver.WaitWhileSolving();
  EXPECT_FALSE(solver.Holds(kGold1));
  EXPECT_EQ(solver.Current().phase, Phase::Ready);
}

TEST(PlanSolverTest, AFailedSolveSaysWhy) {
  PlanSolver solver({}, [](const Goal&, const lab::OptimiseProgress&) -> lab::OptimalPlan {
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
  EXPECT_EQ(solver.SolvesStarted(), 2);
}

TEST(PlanSolverTest, RefusesABonusGoalChangingNothing) {
  PlanSolver solver;
  solver.Want(kSilver1);
  solver.WaitWhileSolving();
  EXPECT_THROW(solver.Want({Goal::Kind::BonusSum, 100}), std::invalid_argument);
  EXPECT_EQ(solver.Current().goal, kSilver1);
  EXPECT_EQ(solver.Current().phase, Phase::Ready);
  EXPECT_EQ(solver.SolvesStarted(), 1);
}

}  // namespace
}  // namespace korvane
