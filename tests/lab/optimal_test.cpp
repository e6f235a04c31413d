#include "lab/optimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lab/exact.h"
#include "lab/monte_carlo.h"
#include "tests/lab/sampled_agreement.h"
#include "model/tables.h"
#include "tests/lab/solved_goals.h"

namespace korvane::lab {
namespace {

using test_support::SolvedExact;
using test_support::SolvedPlan;

constexpr double kClose = 1e-9;  // relative

// Expected money of one attempt from (luck, held), given values one star up.
// An outcome that cannot happen is not looked up: its luck may lie beyond
// every table (from luck 1950 on no result is ordinary).
template <typename Values>
double AttemptThen(int luck, const GradeMix& m, const Values& value) {
  const Attempt attempt = AttemptFrom({luck, MixIndex(m)});
  double sum = attempt.cost.money;
  for (const Outcome& o : attempt.outcomes) {
    if (o.chance > 0) sum += o.chance * value(o.next.luck, MixOfIndex(o.next.mix));
  }
  return sum;
}

// The least money over going on (below eight stars) and every keep, each
// followed by an attempt valued by `value`.
template <typename Values>
double LeastMoney(int luck, const GradeMix& m, const Values& value) {
  double best = m.Stars() < kMaxStars ? AttemptThen(luck, m, value) : INFINITY;
  for (const Keep& k : KeepsWithin(MixIndex(m)))
    best = std::min(best, k.price.money + AttemptThen(luck, MixOfIndex(k.mix), value));
  return best;
}

// Least expected money from every point by plain value iteration on the
// Bellman equation: no cycles, no chain, no elimination.
class ValueIteration {
 public:
  explicit ValueIteration(const Goal& goal) : goal_(goal) {
    for (double change = 1; change > 1e-14;) change = Sweep();
  }
  double At(int luck, const GradeMix& m) const { return v_[Slot(luck, MixIndex(m))]; }

 private:
  static std::size_t Slot(int luck, int mix) { return static_cast<std::size_t>(luck) * kMixCount + mix; }
  double Best(int luck, const GradeMix& m) const {
    return LeastMoney(luck, m, [this](int l, const GradeMix& to) { return At(l, to); });
  }
  double Sweep() {
    double change = 0;
    for (int luck = kLuckLimit - 1; luck >= 0; --luck) {
      for (int mix = kMixCount - 1; mix >= 0; --mix) {
        if (GradeGoalReached(goal_, MixOfIndex(mix))) continue;
        const double v = Best(luck, MixOfIndex(mix));
        change = std::max(change, std::abs(v - v_[Slot(luck, mix)]) / v);
        v_[Slot(luck, mix)] = v;
      }
    }
    return change;
  }
  Goal goal_;
  std::vector<double> v_ = std::vector<double>(static_cast<std::size_t>(kLuckLimit) * kMixCount, 0.0);
};

class OptimalAgreesWithValueIterationTest : public ::testing::TestWithParam<std::string> {};

TEST_P(OptimalAgreesWithValueIterationTest, SameLeastMoneyAtEveryPoint) {
  const Goal goal = *ParseGoal(GetParam());
  const OptimalPlan& plan = SolvedPlan(GetParam());
  const ValueIteration vi(goal);
  for (int mix = 0; mix < kMixCount; ++mix) {
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      const double want = vi.At(luck, MixOfIndex(mix));
      ASSERT_NEAR(plan.Advise(luck, MixOfIndex(mix)).expected.money, want, kClose * want) << mix << ' ' << luck;
    }
  }
}

// Goals where value iteration settles within a few sweeps.
INSTANTIATE_TEST_SUITE_P(Goals, OptimalAgreesWithValueIterationTest,
                         ::testing::Values("silver:1", "silver:2", "silver:3"),
                         [](const auto& test) {
                           std::string name = test.param;
                           name.erase(name.find(':'), 1);
                           return name;
                         });

// The optimum is the one fixed point of the Bellman equation: at every point
// the plan's value is the least over going on and every keep, each worked
// out here from the plan's own values one step on, and the advised decision
// attains it.
TEST(OptimalTest, SatisfiesTheBellmanEquationEverywhere) {
  const Goal goal = *ParseGoal("gold:2");
  const OptimalPlan& plan = SolvedPlan("gold:2");
  const auto value = [&](int l, const GradeMix& m) { return plan.Advise(l, m).expected.money; };
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& m = MixOfIndex(mix);
    if (GradeGoalReached(goal, m)) continue;
    for (int luck = 0; luck < kLuckLimit; luck += 3) {
      const double best = LeastMoney(luck, m, value);
      const Advice a = plan.Advise(luck, m);
      ASSERT_NEAR(a.expected.money, best, kClose * best) << mix << ' ' << luck;
      const double chosen = a.best.revert ? a.revert.money : a.goOn->money;
      ASSERT_NEAR(chosen, best, kClose * best) << mix << ' ' << luck;
    }
  }
}

TEST(OptimalTest, NoKeepRuleBeatsTheOptimum) {
  for (const char* g : {"gold:1", "gold:2", "gold:3", "silver:1", "silver:2", "silver:3"}) {
    const Goal goal = *ParseGoal(g);
    const Cost best = SolvedPlan(g).FromRoll();
    for (KeepRule k : {KeepRule::None, KeepRule::Gold, KeepRule::SilverPlus, KeepRule::Best})
      EXPECT_LE(best.money, SolvedExact(goal, k).money * (1 + kClose)) << g << ' ' << KeepRuleName(k);
  }
}

// The plan's figures from the roll are what the exact chain gives its policy.
TEST(OptimalTest, FromRollIsThePolicysOwnExactValue) {
  const Goal goal = *ParseGoal("gold:3");
  const OptimalPlan& plan = SolvedPlan("gold:3");
  const Cost chain = EvaluatePolicy(goal, plan.BestPolicy(), ChainScope::FromRoll).At(0, 0);
  EXPECT_NEAR(plan.FromRoll().money, chain.money, kClose * chain.money);
  EXPECT_NEAR(plan.FromRoll().attempts, chain.attempts, kClose * chain.attempts);
  EXPECT_NEAR(plan.FromRoll().reverts, chain.reverts, kClose * chain.reverts);
  const Advice fresh = plan.Advise(0, {});
  EXPECT_FALSE(fresh.best.revert);
  EXPECT_EQ(fresh.expected, plan.FromRoll());
}

// Relative rounding the policy iteration's values carry.
constexpr double kRounding = 1e-12;

struct ImprovementCase {
  std::string name;
  std::string goal;
  std::string start;  // a keep rule, or "starting" for the optimiser's own start
};

class PolicyImprovementTest : public ::testing::TestWithParam<ImprovementCase> {};

// One improvement step never raises the expected money at any point: the
// improved policy's own values, worked out by a fresh chain, are at most the
// values it was improved from, everywhere.
TEST_P(PolicyImprovementTest, NeverRaisesTheCostAnywhere) {
  const ImprovementCase& c = GetParam();
  const Goal goal = *ParseGoal(c.goal);
  const Policy start =
      c.start == "starting" ? StartingPolicy() : Policy::FromKeepRule(*ParseKeepRule(c.start));
  const OptimalPlan before(goal, start, EvaluatePolicy(goal, start, ChainScope::EveryKeep));
  const Policy improved = before.ImprovedPolicy(false);
  ASSERT_NE(improved, start);
  const OptimalPlan after(goal, improved, EvaluatePolicy(goal, improved, ChainScope::EveryKeep));
  int lower = 0;
  for (int mix = 0; mix < kMixCount; ++mix) {
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      const double was = before.Advise(luck, MixOfIndex(mix)).expected.money;
      const double now = after.Advise(luck, MixOfIndex(mix)).expected.money;
      ASSERT_LE(now, was * (1 + kRounding)) << mix << ' ' << luck;
      lower += now < was * (1 - kRounding);
    }
  }
  EXPECT_GT(lower, 0);  // the step changed something for the better
}

INSTANTIATE_TEST_SUITE_P(
    Starts, PolicyImprovementTest,
    ::testing::Values(ImprovementCase{"gold2_none", "gold:2", "none"},
                      ImprovementCase{"gold2_gold", "gold:2", "gold"},
                      ImprovementCase{"gold2_silverplus", "gold:2", "silver+"},
                      ImprovementCase{"gold2_best", "gold:2", "best"},
                      ImprovementCase{"gold2_starting", "gold:2", "starting"},
                      ImprovementCase{"silver3_none", "silver:3", "none"},
                      ImprovementCase{"silver3_starting", "silver:3", "starting"}),
    [](const auto& test) { return test.param.name; });

struct AdviceCase {
  std::string name;
  std::string goal;
  int luck;
  GradeMix held;
  bool done;
  bool revert;
  GradeMix keep;
};

class AdviceTest : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(AdviceTest, AdvisesTheCheapestMove) {
  const AdviceCase& c = GetParam();
  const Advice a = SolvedPlan(c.goal).Advise(c.luck, c.held);
  EXPECT_EQ(a.done, c.done);
  if (c.done) return;
  EXPECT_EQ(a.best.revert, c.revert);
  EXPECT_EQ(a.best.keep, c.keep);
  EXPECT_EQ(a.goOn.has_value(), c.held.Stars() < kMaxStars);
  EXPECT_LE(a.expected.money, a.revert.money);
  if (a.goOn) {
    EXPECT_LE(a.expected.money, a.goOn->money);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdviceTest,
    ::testing::Values(
        // One ordinary star: dropping it is free and the next attempt cheaper.
        AdviceCase{"junkStarIsDropped", "gold:1", 300, {0, 0, 1}, false, true, {}},
        AdviceCase{"goalHeld", "gold:1", 0, {1, 0, 0}, true, false, {}},
        // One Gold kept alone is free; the ordinary star beside it is not worth its cost.
        AdviceCase{"keepTheGold", "gold:2", 0, {1, 0, 1}, false, true, {1, 0, 0}},
        AdviceCase{"eightStarsMustRevert", "silver:4", 100, {0, 3, 5}, false, true, {0, 3, 0}}),
    [](const auto& test) { return test.param.name; });

TEST(OptimalTest, RefusesBonusGoalsAndStopsWhenCancelled) {
  EXPECT_THROW(Optimise(*ParseGoal("bonus:100")), std::invalid_argument);
  const std::atomic<bool> stopped{true};
  EXPECT_FALSE(Optimise(*ParseGoal("gold:2"), Effort(&stopped)).has_value());
}

// An effort that stops as soon as the `n`th share is told, counting in `calls`
// the shares told and in `rounds` the furthest round.
Effort StopOnNth(std::atomic<bool>& stop, int n, int& calls, int& rounds) {
  return Effort(&stop, [&stop, n, &calls, &rounds](double, int round) {
    rounds = std::max(rounds, round);
    stop = ++calls >= n;
  });
}

// The exact chain asks during its elimination too (the second half of the
// shares): a cancel there is honoured from inside it.
TEST(ChainTest, CancelsInsideTheElimination) {
  const Goal goal = *ParseGoal("gold:2");
  const Policy policy = Policy::FromKeepRule(KeepRule::Gold);
  std::vector<double> shares;
  const Effort told(nullptr, [&](double s, int) { shares.push_back(s); });
  ASSERT_TRUE(EvaluatePolicy(goal, policy, ChainScope::EveryKeep, told).has_value());
  const auto eliminating = std::count_if(shares.begin(), shares.end(), [](double s) { return s > 0.5; });
  ASSERT_GE(eliminating, 10);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  int calls = 0;
  std::atomic<bool> stop{false};
  const Effort cancelMidway(&stop, [&](double s, int) { stop = s > 0.5 && ++calls == 5; });
  EXPECT_FALSE(EvaluatePolicy(goal, policy, ChainScope::EveryKeep, cancelMidway).has_value());
  EXPECT_EQ(calls, 5);
}

// Gathering a round's values and the improvement sweep ask too, once per
// held mix, after the evaluation's own calls: a cancel on the first such
// call (gathering) or the first one after them (the sweep) is honoured before
// the next round starts.
TEST(OptimalTest, CancelsWhileGatheringAndImproving) {
  const Goal goal = *ParseGoal("gold:2");
  int evaluating = 0;
  EvaluatePolicy(goal, StartingPolicy(), ChainScope::EveryKeep, Effort(nullptr, [&](double, int) { ++evaluating; }));
  for (int n : {1, kMixCount + 1}) {
    int rounds = 0, calls = 0;
    std::atomic<bool> stop{false};
    EXPECT_FALSE(Optimise(goal, StopOnNth(stop, evaluating + n, calls, rounds)).has_value()) << n;
    EXPECT_EQ(rounds, 1) << n;
    EXPECT_EQ(calls, evaluating + n);
  }
}

// One bar for the whole solve: the share never goes back, stays below 1
// until the last report and ends at 1, whatever the count of rounds.
TEST(OptimalTest, ProgressRisesOnceFromStartToFinish) {
  for (const char* g : {"silver:2", "gold:1", "gold:2"}) {
    SCOPED_TRACE(g);
    std::vector<int> rounds;
    std::vector<double> shares;
    Optimise(*ParseGoal(g), Effort(nullptr, [&](double share, int round) {
               rounds.push_back(round);
               shares.push_back(share);
             }));
    ASSERT_GE(shares.size(), 2u);
    EXPECT_TRUE(std::is_sorted(rounds.begin(), rounds.end()));
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end())) << "the bar never goes back";
    EXPECT_EQ(shares.front(), 0.0);
    EXPECT_EQ(shares.back(), 1.0);
    EXPECT_LT(shares[shares.size() - 2], 1.0) << "full only at the end";
  }
}

// Weapons of the model following the optimal policy spend what the chain
// says, within test_support::kStandardErrors at any run seed.
TEST(OptimalTest, MonteCarloOfTheOptimalPolicyAgrees) {
  constexpr std::int64_t kTrials = 12000;
  for (const char* g : {"gold:2", "silver:3"}) {
    SCOPED_TRACE(g);
    Strategy s;
    s.goal = *ParseGoal(g);
    const OptimalPlan& plan = SolvedPlan(g);
    s.policy = std::make_shared<const Policy>(plan.BestPolicy());
    test_support::ExpectTrialsAgree(plan.FromRoll(), RunTrials(s, 2025, kTrials, 2));
  }
}

}  // namespace
}  // namespace korvane::lab
