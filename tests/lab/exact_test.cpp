#include "lab/exact.h"

#include <gtest/gtest.h>

#include <string>

#include "lab/monte_carlo.h"
#include "tests/lab/sampled_agreement.h"

namespace korvane::lab {
namespace {

struct AgreementCase {
  std::string goal;
  KeepRule keep;
  std::int64_t trials;
};

class ExactAgreesWithMonteCarloTest : public ::testing::TestWithParam<AgreementCase> {};

// The exact expectations agree with the simulation's means within
// test_support::kStandardErrors, at any run seed.
TEST_P(ExactAgreesWithMonteCarloTest, ExactAgreesWithTheSampledMeans) {
  const AgreementCase& c = GetParam();
  Strategy s;
  s.goal = *ParseGoal(c.goal);
  s.keep = c.keep;
  test_support::ExpectTrialsAgree(SolveExact(s.goal, s.keep),
                                  RunTrials(s, 2024, c.trials, 2));
}

INSTANTIATE_TEST_SUITE_P(SmallGoals, ExactAgreesWithMonteCarloTest,
                         ::testing::Values(AgreementCase{"gold:1", KeepRule::None, 16000},
                                           AgreementCase{"silver:2", KeepRule::None, 16000},
                                           AgreementCase{"silver:3", KeepRule::SilverPlus, 16000},
                                           AgreementCase{"gold:2", KeepRule::Gold, 8000},
                                           AgreementCase{"silver:2", KeepRule::Best, 16000}));

// A failing Gold roll is never kept, so for gold:1 the keep rule cannot matter
// to attempts; silver+ still pays for kept Silver stars.
TEST(ExactTest, KeepRulesThatCannotDifferAgree) {
  const Cost none = SolveExact(*ParseGoal("gold:1"), KeepRule::None);
  const Cost gold = SolveExact(*ParseGoal("gold:1"), KeepRule::Gold);
  const Cost silver = SolveExact(*ParseGoal("gold:1"), KeepRule::SilverPlus);
  EXPECT_DOUBLE_EQ(none.money, gold.money);
  EXPECT_DOUBLE_EQ(none.attempts, silver.attempts);
  EXPECT_GT(silver.money, none.money);
}

// Harder goals cost more, and keeping Gold stars helps a Gold goal.
TEST(ExactTest, HarderGoalsCostMore) {
  double last = 0;
  for (int k : {1, 2, 3}) {
    const Cost r = SolveExact({Goal::Kind::GoldStars, k}, KeepRule::Gold);
    EXPECT_GT(r.attempts, last) << k;
    last = r.attempts;
  }
  EXPECT_LT(SolveExact(*ParseGoal("gold:2"), KeepRule::Gold).money,
            SolveExact(*ParseGoal("gold:2"), KeepRule::None).money);
}

// Within a grade, which star a rule keeps cannot matter to a grade goal, so
// every rule is exact there; bonus goals are not.
TEST(ExactTest, RefusesBonusGoalsOnly) {
  EXPECT_FALSE(ExactApplies(*ParseGoal("bonus:100"), KeepRule::None));
  EXPECT_TRUE(ExactApplies(*ParseGoal("gold:2"), KeepRule::Best));
  EXPECT_TRUE(ExactApplies(*ParseGoal("silver8"), KeepRule::SilverPlus));
  EXPECT_THROW(SolveExact(*ParseGoal("bonus:100"), KeepRule::Gold), std::invalid_argument);
}

}  // namespace
}  // namespace korvane::lab
