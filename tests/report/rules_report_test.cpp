/*
 * Checks how a list of rules is put into English and Chinese sentences, into a numbered text with
 * prices, and into JSON. One list, kList, feeds all the tests, and kAnswer joins it with a goal
 * and two prices. The action for when no rule applies counts as one more sentence after the rules,
 * while the JSON holds it apart under `otherwise`. These constants are built in the order they are
 * defined, so kAnswer, which reads kList, must stay below it.
 */
#include "report/rules_report.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::report {
namespace {

using lab::RuleCondition;
using lab::RuleList;

// 1. at most 1 Gold: keep every Gold
// 2. exactly 2 Gold and 5 or more stars at luck 100 to 479: keep up to 2 Gold and every Silver
// 3. no Iron or Copper: go on
// otherwise: go on; at eight keep nothing
// A condition on what `set` names, every other count and luck open.
template <typename Set>
RuleCondition Where(const Set& set) {
  // Starts from the default condition, so the sentences rely on default ranges being open: the
  // third rule sets only `other`, and its text mentions nothing else.
  RuleCondition c;
  set(c);
  return c;
}

const RuleList kList{.rules = {{.when = Where([](RuleCondition& c) {
                                  // Both ends of a count belong to the range, so {0, 1} reads as
                                  // at most 1. Keeping 4 Gold reads as every Gold star, since a
                                  // revert keeps four stars at most.
                                  c.gold = {0, 1};
                                }),
                                .then = {.revert = true, .keep = {.gold = 4}}},
                               {.when = Where([](RuleCondition& c) {
                                  c.gold = {2, 2};
                                  // Eight is the most stars a weapon has, so a range ending there
                                  // reads as 5 or more and not as 5 to 8.
                                  c.stars = {5, 8};
                                  c.luckFrom = 100;
                                  // Unlike the counts, the upper luck bound is left out of the
                                  // range: below 480 is printed as 100 to 479.
                                  c.luckBelow = 480;
                                }),
                                .then = {.revert = true, .keep = {.gold = 2, .silver = 4}}},
                               {.when = Where([](RuleCondition& c) {
                                  c.other = {0, 0};
                                }),
                                .then = {}}},
                     .atEight = {}};

struct TextCase {
  const char* name;
  // Counts from zero, so 1 is the rule printed with number 2, and 3 is the closing sentence after
  // the three rules.
  std::size_t line;
  const char* english;
  const char* chinese;
};

class RuleTextsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RuleTextsTest, ReadsEachRuleInBothLanguages) {
  const TextCase& c = GetParam();
  // ASSERT ends the test on a wrong size, before the lines below could index past the end.
  ASSERT_EQ(RuleTexts(kList).size(), kList.rules.size() + 1);
  ASSERT_EQ(RuleTextsZh(kList).size(), kList.rules.size() + 1);
  EXPECT_EQ(RuleTexts(kList)[c.line], c.english);
  EXPECT_EQ(RuleTextsZh(kList)[c.line], c.chinese);
}

// The remark about four at most appears only where the kept counts can exceed four: 2 Gold and 4
// Silver might be six stars, while the first rule keeps Gold alone. Adjacent literals are joined
// into one string, so their breaks are not line breaks in the expected text.
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTextsTest,
    ::testing::Values(
        TextCase{"keep_every_gold", 0, "with at most 1 Gold star: revert keeping every Gold star",
                 "至多 1 颗金星：回退并保留所有金星"},
        TextCase{"counts_and_luck_band", 1,
                 "with exactly 2 Gold stars and 5 or more stars and luck 100 to 479: revert "
                 "keeping up to 2 "
                 "Gold stars and every Silver star (four at most, better grades first)",
                 "恰有 2 颗金星，至少 5 颗星，幸运 100 至 479：回退并保留至多 2 "
                 "颗金星和所有银星（至多四颗，等级高者优先）"},
        TextCase{"go_on", 2, "with no Iron or Copper stars: go on", "没有铁星或铜星：继续强化"},
        TextCase{"default", 3, "otherwise: go on below 8 stars; at 8 stars revert keeping nothing",
                 "其余情况：不足 8 颗星时继续强化；满 8 颗星时回退，不保留任何星"}),
    [](const auto& test) { return std::string(test.param.name); });

// The goal is dereferenced unchecked while the constants are built, so its text must be one that
// ParseGoal accepts. Both prices are the same money, which the JSON test needs for an extra of
// exactly 0.
const RulesAnswer kAnswer{
    .goal = *lab::ParseGoal("gold:3"),
    .fit = {.list = kList,
            .rules = {.money = 13'006'439.4, .attempts = 994.7, .reverts = 120},
            .best = {.money = 13'006'439.4, .attempts = 994.7, .reverts = 118}}};

TEST(RulesReportTest, TextNumbersTheRulesThenPricesThem) {
  // Needs prices that differ, unlike kAnswer: 13,657,000 / 13,000,000 is 1.0505, printed as 5.05 %
  // more.
  const RulesAnswer dearer{.goal = kAnswer.goal,
                           .fit = {.list = kList,
                                   .rules = {.money = 13'657'000, .attempts = 1000, .reverts = 100},
                                   .best = {.money = 13'000'000, .attempts = 990, .reverts = 100}}};
  const std::string text = RulesText(dearer);
  EXPECT_NE(text.find("  1. with at most 1 Gold star: revert keeping every Gold star\n"),
            std::string::npos)
      << text;
  // The closing sentence takes the next number after the three rules.
  EXPECT_NE(text.find("  4. otherwise: go on below 8 stars"), std::string::npos) << text;
  EXPECT_NE(
      text.find(
          "following these rules from a fresh roll: 1365万7000两 (1,000.0 attempts); best play: "
          "1300万两; the rules cost 5.05 % more\n"),
      std::string::npos)
      << text;
}

TEST(RulesReportTest, JsonCarriesTextsStructureAndBothPrices) {
  const Json j = RulesJson(kAnswer);
  // One entry fewer than RuleTexts gives, because the closing action is not part of this array.
  ASSERT_EQ(j["rules"].size(), kList.rules.size());
  EXPECT_EQ(j["goal"], "gold:3");
  EXPECT_EQ(j["rules"][0]["text"], RuleTexts(kList)[0]);
  EXPECT_EQ(j["rules"][1]["when"]["luck"]["from"], 100);
  // The JSON keeps the bound as stored, 480, where the sentence says 479.
  EXPECT_EQ(j["rules"][1]["when"]["luck"]["below"], 480);
  EXPECT_EQ(j["rules"][1]["then"]["keep"]["silver"], 4);
  EXPECT_EQ(j["rules"][2]["then"]["action"], "goOn");
  EXPECT_EQ(j["otherwise"]["text"], RuleTexts(kList).back());
  // Compared without tolerance: the JSON carries the money unrounded, 13,006,439.4, while the text
  // prints whole 两.
  EXPECT_EQ(j["rulesMoney"], kAnswer.fit.rules.money);
  EXPECT_EQ(j["bestMoney"], kAnswer.fit.best.money);
  EXPECT_EQ(j["extraPercent"], 0.0);
}

}  // namespace
}  // namespace korvane::report
