#include "lab/distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "lab/exact.h"
#include "lab/monte_carlo.h"
#include "lab/optimal.h"
#include "lab/statistics.h"
#include "tests/lab/sampled_agreement.h"
#include "tests/lab/solved_goals.h"

namespace korvane::lab {
namespace {

double Mean(const PaidDistribution& d) {
  double sum = 0;
  for (std::size_t t = 0; t < d.ByTick().size(); ++t)
    sum += static_cast<double>(t) * d.Unit() * d.ByTick()[t];
  return sum;
}

// Carried until no mass is left.
constexpr CarryUntil kToTheEnd{1.0, 0, 100'000'000};

// The money clock's ticks are whole for every revert price and within the
// stated share for every attempt's cost.
TEST(DistributionTest, MoneyTicksStayWithinTheStatedError) {
  double worst = 0;
  for (std::int32_t cost : EnhanceCost) {
    const double ticks = std::round(cost / kMoneyTick);
    worst = std::max(worst, std::abs(cost - ticks * kMoneyTick) / cost);
  }
  EXPECT_LE(worst, kMoneyTickError);
  EXPECT_LT(kMoneyTickError, 1e-4);  // 0.01 %
  for (int k = 0; k < kKeptMixCount; ++k) {
    const double ticks = KeepPriceOf(k) / kMoneyTick;
    EXPECT_NEAR(ticks, std::round(ticks), 1e-9) << k;
  }
}

struct MeanCase {
  std::string goal;
  std::string keep;  // a keep rule, or "optimal"
};

Policy PolicyFor(const std::string& goal, const std::string& keep) {
  return keep == "optimal" ? test_support::SolvedPlan(goal).BestPolicy()
                           : Policy::FromKeepRule(*ParseKeepRule(keep));
}

class DistributionMeanTest : public ::testing::TestWithParam<MeanCase> {};

// Carried to the end, each distribution's mean is the exact chain's mean.
TEST_P(DistributionMeanTest, MeanIsTheExactMean) {
  const Goal goal = *ParseGoal(GetParam().goal);
  const Policy policy = PolicyFor(GetParam().goal, GetParam().keep);
  const Cost exact = EvaluatePolicy(goal, policy, ChainScope::FromRoll).At(0, 0);
  const PaidDistribution attempts = AttemptsDistribution(goal, policy, kToTheEnd);
  const PaidDistribution money = MoneyDistribution(goal, policy, kToTheEnd);
  EXPECT_LT(attempts.Unresolved(), 1e-12);
  EXPECT_NEAR(Mean(attempts), exact.attempts, 1e-9 * exact.attempts);
  EXPECT_NEAR(Mean(money), exact.money, kMoneyTickError * exact.money);
}

INSTANTIATE_TEST_SUITE_P(Goals, DistributionMeanTest,
                         ::testing::Values(MeanCase{"silver:2", "optimal"},
                                           MeanCase{"silver:3", "silver+"},
                                           MeanCase{"silver:2", "none"}),
                         [](const auto& test) {
                           std::string name = test.param.goal + "_" + test.param.keep;
                           std::erase_if(name, [](char c) { return !std::isalnum(c) && c != '_'; });
                           return name;
                         });

// The weapons' own percentiles sit where the exact cumulative chance says
// they should, within test_support::kStandardErrors binomial standard errors
// at any run seed.
TEST(DistributionTest, PercentilesAgreeWithMonteCarlo) {
  Strategy s;
  s.goal = *ParseGoal("silver:3");
  const OptimalPlan& plan = test_support::SolvedPlan("silver:3");
  s.policy = std::make_shared<const Policy>(plan.BestPolicy());
  constexpr std::int64_t kTrials = 36000;
  std::vector<std::int64_t> money, attempts;
  for (const TrialResult& r : RunTrials(s, 77, kTrials, 2)) {
    money.push_back(r.money);
    attempts.push_back(r.attempts);
  }
  std::sort(money.begin(), money.end());
  std::sort(attempts.begin(), attempts.end());
  const PaidDistribution exactMoney = MoneyDistribution(s.goal, *s.policy, kToTheEnd);
  const PaidDistribution exactAttempts = AttemptsDistribution(s.goal, *s.policy, kToTheEnd);
  for (double q : {0.5, 0.75, 0.9, 0.95, 0.99}) {
    const auto rank = static_cast<std::size_t>(std::ceil(q * kTrials)) - 1;
    const double band = test_support::kStandardErrors * std::sqrt(q * (1 - q) / kTrials);
    // At the sample's q-th value the exact chance is at least about q, and
    // just below it at most about q.
    EXPECT_GE(exactAttempts.Within(static_cast<double>(attempts[rank])), q - band) << q;
    EXPECT_LE(exactAttempts.Within(static_cast<double>(attempts[rank]) - 1), q + band) << q;
    EXPECT_GE(exactMoney.Within(static_cast<double>(money[rank]) * (1 + kMoneyTickError)), q - band) << q;
    EXPECT_LE(exactMoney.Within(static_cast<double>(money[rank]) * (1 - kMoneyTickError) - 1), q + band) << q;
  }
}

TEST(DistributionTest, PercentilesAreTheSmallestAmountsWithTheirChance) {
  const Goal goal = *ParseGoal("gold:1");
  const PaidDistribution d = AttemptsDistribution(goal, Policy::FromKeepRule(KeepRule::None), {});
  for (double q : {0.5, 0.9, 0.99}) {
    const double v = *d.Percentile(q);
    EXPECT_GE(d.Within(v), q);
    EXPECT_LT(d.Within(v - 1), q);
  }
  EXPECT_FALSE(d.Percentile(0.999999).has_value());  // carried only to p99
  EXPECT_EQ(d.Within(0), 0.0);
}

struct CutCase {
  std::string name;
  bool money;  // the money clock, else attempts
  CarryUntil until;
};

class CutShortTest : public ::testing::TestWithParam<CutCase> {};

// A distribution cut short keeps every bit of probability: what reached the
// goal plus what had not is 1, and what had not is exactly what the full
// carry resolves later.
TEST_P(CutShortTest, ConservesProbability) {
  const CutCase& c = GetParam();
  const Goal goal = *ParseGoal("silver:3");
  const Policy& policy = test_support::SolvedPlan("silver:3").BestPolicy();
  const auto carry = [&](const CarryUntil& until) {
    return c.money ? MoneyDistribution(goal, policy, until) : AttemptsDistribution(goal, policy, until);
  };
  const PaidDistribution cut = carry(c.until);
  const PaidDistribution full = carry(kToTheEnd);
  const auto resolved = [](const PaidDistribution& d) {
    return std::accumulate(d.ByTick().begin(), d.ByTick().end(), 0.0);
  };
  ASSERT_GT(cut.Unresolved(), 1e-3);  // really cut short
  EXPECT_NEAR(resolved(cut) + cut.Unresolved(), 1.0, 1e-12);
  EXPECT_NEAR(resolved(full), 1.0, 1e-12);
  EXPECT_NEAR(cut.Unresolved(), resolved(full) - resolved(cut), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutShortTest,
    ::testing::Values(CutCase{"attemptsByTicks", false, {1.0, 0, 40}},
                      CutCase{"attemptsByChance", false, {0.5, 0, 100'000'000}},
                      CutCase{"moneyByTicks", true, {1.0, 0, 400}},
                      CutCase{"moneyByWork", true, {1.0, 0, 100'000'000, 2e6}}),
    [](const auto& test) { return test.param.name; });

TEST(DistributionTest, RefusesBonusGoals) {
  EXPECT_THROW(AttemptsDistribution(*ParseGoal("bonus:50"), Policy{}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace korvane::lab

namespace korvane::lab {
namespace {

// From any weapon: on a fresh roll it is the roll's distribution, and its
// mean is what best play still expects to pay from there.
TEST(DistributionsFromTest, FromAFreshRollItIsTheRollsAndItsMeanIsTheAdvice) {
  const OptimalPlan& plan = test_support::SolvedPlan("silver:2");
  const Goal goal = *ParseGoal("silver:2");
  const ExactDistributions roll = DistributionsOf(goal, plan.BestPolicy(), kToTheEnd);
  const ExactDistributions fresh = DistributionsFrom(goal, plan.BestPolicy(), kToTheEnd, 0, {});
  EXPECT_EQ(fresh.money.ByTick(), roll.money.ByTick());
  EXPECT_EQ(fresh.attempts.ByTick(), roll.attempts.ByTick());
  // A weapon part of the way: one Silver star held at luck 200.
  const GradeMix held{0, 1, 0};
  const ExactDistributions on = DistributionsFrom(goal, plan.BestPolicy(), kToTheEnd, 200, held);
  const Advice advice = plan.Advise(200, held);
  EXPECT_NEAR(Mean(on.money), advice.expected.money, advice.expected.money * kMoneyTickError);
  EXPECT_NEAR(Mean(on.attempts), advice.expected.attempts, 1e-6 * advice.expected.attempts);
}

// A weapon whose next move is a revert pays its price first; one that holds
// the goal pays nothing more.
TEST(DistributionsFromTest, ARevertFirstPaysItsPriceAndAReachedGoalNothing) {
  const Policy keep = Policy::FromKeepRule(KeepRule::SilverPlus);
  const GradeMix eightWithTwoSilver{0, 2, 6};
  const ExactDistributions done =
      DistributionsFrom(*ParseGoal("silver:2"), keep, kToTheEnd, 0, eightWithTwoSilver);
  EXPECT_EQ(done.money.Percentile(0.99), 0.0);
  const ExactDistributions reverting =
      DistributionsFrom(*ParseGoal("silver:3"), keep, kToTheEnd, 0, eightWithTwoSilver);
  const double price = KeepPrice({0, 2, 0});
  ASSERT_GT(price, 0);
  EXPECT_EQ(reverting.money.Within(price - kMoneyTick), 0.0);
  EXPECT_NEAR(reverting.money.Within(1e18) + reverting.money.Unresolved(), 1.0, 1e-12);
  EXPECT_THROW(DistributionsFrom(*ParseGoal("silver:3"), keep, kToTheEnd, kLuckLimit, {}),
               std::out_of_range);
}

}  // namespace
}  // namespace korvane::lab
