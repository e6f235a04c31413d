#include "lab/rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "lab/monte_carlo.h"
#include "tests/lab/sampled_agreement.h"
#include "tests/lab/solved_goals.h"

namespace korvane::lab {
namespace {

using test_support::SolvedExact;
using test_support::SolvedPlan;

// The most the fitted rules may cost over best play for the quick goals.
constexpr double kAimedGap = 0.03;
constexpr double kSameMoney = 1e-9;  // relative

RulesFit Fitted(const std::string& goal) { return FitRules(SolvedPlan(goal)); }

// A condition on what `set` names, every other count and luck open.
template <typename Set>
RuleCondition Where(const Set& set) {
  RuleCondition c;
  set(c);
  return c;
}

struct KeepRuleCase {
  const char* name;
  KeepRule rule;
  KeepCaps caps;
};

class RulesAsKeepRuleTest : public ::testing::TestWithParam<KeepRuleCase> {};

// A list with no rules and a keep at eight is a fixed keep rule: the same
// table, and so the same exact price.
TEST_P(RulesAsKeepRuleTest, PricesToTheKeepRulesExactCost) {
  const RuleList list{.rules = {}, .atEight = GetParam().caps};
  EXPECT_EQ(PolicyOfRules(list), Policy::FromKeepRule(GetParam().rule));
  for (const char* g : {"gold:2", "silver:3"}) {
    SCOPED_TRACE(g);
    const Goal goal = *ParseGoal(g);
    const double exact = SolvedExact(goal, GetParam().rule).money;
    EXPECT_NEAR(PriceRules(goal, list).money, exact, kSameMoney * exact);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RulesAsKeepRuleTest,
    ::testing::Values(KeepRuleCase{"none", KeepRule::None, {}},
                      KeepRuleCase{"gold", KeepRule::Gold, {.gold = 4}},
                      KeepRuleCase{"silver_plus", KeepRule::SilverPlus, {.gold = 4, .silver = 4}},
                      KeepRuleCase{
                          "best_four", KeepRule::Best, {.gold = 4, .silver = 4, .other = 4}}),
    [](const auto& test) { return std::string(test.param.name); });

struct DecisionCase {
  const char* name;
  int luck;
  GradeMix held;
  Decision expected;
};

class DecideByRulesTest : public ::testing::TestWithParam<DecisionCase> {};

// 1. with 2 or more Gold stars: go on
// 2. with luck 100 to 199 and no Gold: revert keeping nothing
// 3. with 3 or more stars: revert keeping every Gold and up to 1 Silver
// otherwise: go on; at eight keep the best four
const RuleList kList{.rules = {{.when = Where([](RuleCondition& c) {
                                  c.gold = {2, kMaxStars};
                                }),
                                .then = {}},
                               {.when = Where([](RuleCondition& c) {
                                  c.gold = {0, 0};
                                  c.luckFrom = 100;
                                  c.luckBelow = 200;
                                }),
                                .then = {.revert = true, .keep = {}}},
                               {.when = Where([](RuleCondition& c) {
                                  c.stars = {3, kMaxStars};
                                }),
                                .then = {.revert = true, .keep = {.gold = 4, .silver = 1}}}},
                     .atEight = {.gold = 4, .silver = 4, .other = 4}};

TEST_P(DecideByRulesTest, FirstRuleThatCanActDecides) {
  const DecisionCase& c = GetParam();
  EXPECT_EQ(DecideByRules(kList, c.luck, c.held), c.expected);
  EXPECT_EQ(PolicyOfRules(kList).Decide(c.luck, c.held), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DecideByRulesTest,
    ::testing::Values(DecisionCase{"two_gold_go_on", 0, {.gold = 2, .silver = 1, .other = 1}, {}},
                      DecisionCase{"go_on_cannot_act_at_eight",
                                   0,
                                   {.gold = 2, .silver = 3, .other = 3},
                                   {.revert = true, .keep = {.gold = 2, .silver = 1}}},
                      DecisionCase{
                          "luck_band_holds", 150, {.other = 1}, {.revert = true, .keep = {}}},
                      DecisionCase{"luck_band_ends_before_its_top", 200, {.other = 1}, {}},
                      DecisionCase{"keep_picks_better_grades",
                                   0,
                                   {.gold = 1, .silver = 2, .other = 1},
                                   {.revert = true, .keep = {.gold = 1, .silver = 1}}},
                      DecisionCase{"keeping_everything_is_going_on", 150, {}, {}},
                      DecisionCase{"default_goes_on", 0, {.silver = 1, .other = 1}, {}},
                      DecisionCase{"later_rule_before_the_default_at_eight",
                                   0,
                                   {.silver = 2, .other = 6},
                                   {.revert = true, .keep = {.silver = 1}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RulesTest, ListThatNeverReachesTheGoalIsRefused) {
  // Silver:2 needs two stars, and this list drops every one.
  const RuleList never{.rules = {{.when = Where([](RuleCondition& c) {
                                    c.stars = {1, kMaxStars};
                                  }),
                                  .then = {.revert = true, .keep = {}}}},
                       .atEight = {}};
  EXPECT_THROW(PriceRules(*ParseGoal("silver:2"), never), std::runtime_error);
}

struct FitCase {
  const char* goal;
};

class FitRulesTest : public ::testing::TestWithParam<FitCase> {};

// The fit's price is the exact price of the list it returns, reaches the
// goal, never beats best play and stays within the aimed gap of it.
TEST_P(FitRulesTest, ExactPriceWithinTheAimedGapOfBestPlay) {
  const RulesFit fit = Fitted(GetParam().goal);
  EXPECT_LE(fit.list.rules.size(), static_cast<std::size_t>(kMostRules));
  EXPECT_EQ(fit.best, SolvedPlan(GetParam().goal).FromRoll());
  const Cost price = PriceRules(*ParseGoal(GetParam().goal), fit.list);
  EXPECT_NEAR(fit.rules.money, price.money, kSameMoney * price.money);
  EXPECT_GE(fit.rules.money, fit.best.money * (1 - kSameMoney));
  EXPECT_LE(fit.rules.money, fit.best.money * (1 + kAimedGap));
  EXPECT_EQ(FitRules(SolvedPlan(GetParam().goal)).list, fit.list) << "the fit is deterministic";
}

INSTANTIATE_TEST_SUITE_P(Rules, FitRulesTest,
                         ::testing::Values(FitCase{"gold:1"}, FitCase{"silver:3"}),
                         [](const auto& test) {
                           std::string name = test.param.goal;
                           name[name.find(':')] = '_';
                           return name;
                         });

// Weapons of the model's own following the fitted rules pay, on average,
// what the rules are priced at.
TEST(RulesTest, MonteCarloOfTheRulesAgreesWithTheirPrice) {
  constexpr std::int64_t kTrials = 12000;
  const RulesFit fit = Fitted("silver:3");
  ASSERT_GT(fit.rules.money, fit.best.money) << "the rules differ from best play somewhere";
  Strategy s;
  s.goal = *ParseGoal("silver:3");
  s.policy = std::make_shared<const Policy>(PolicyOfRules(fit.list));
  test_support::ExpectTrialsAgree(fit.rules, RunTrials(s, 2026, kTrials, 2));
}

}  // namespace
}  // namespace korvane::lab
