// The money axis of the advisor's risk picture: round steps from nought,
// labelled short in 万 and 亿.

#include "report/money_axis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::report {
namespace {

struct TickTextCase {
  const char* name;
  double amount;
  const char* text;
};

class MoneyTickTextTest : public ::testing::TestWithParam<TickTextCase> {};

// The unit changes at 1e4 and 1e8: 2.5e4 / 1e4 reads "2.5万", and 1.2e12 / 1e8 reads "12,000亿",
// with its thousands grouped.
TEST_P(MoneyTickTextTest, ShortInTheLargestUnitItReaches) {
  EXPECT_EQ(MoneyTickText(GetParam().amount), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyTickTextTest,
    ::testing::Values(TickTextCase{"nought", 0, "0"}, TickTextCase{"liang", 5000, "5000两"},
                      TickTextCase{"one_wan", 1e4, "1万"}, TickTextCase{"wan", 5e6, "500万"},
                      TickTextCase{"wan_with_a_half", 2.5e4, "2.5万"},
                      TickTextCase{"one_yi", 1e8, "1亿"}, TickTextCase{"yi_and_a_half", 1.5e8, "1.5亿"},
                      TickTextCase{"hundredths_of_a_yi", 1.25e8, "1.25亿"},
                      TickTextCase{"thousands_of_yi_in_groups", 1.2e12, "12,000亿"}),
    [](const ::testing::TestParamInfo<TickTextCase>& c) { return std::string(c.param.name); });

struct AxisCase {
  const char* name;
  double upTo;
  // Bounds the steps, not the ticks: the tick at nought comes on top, so five steps make six
  // labels.
  int mostSteps;
  double end;
  std::vector<std::string> labels;
};

class MoneyAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(MoneyAxisTest, RoundStepsFromNoughtReachingTheAmount) {
  const AxisCase& c = GetParam();
  const MoneyAxis axis = MoneyAxisUpTo(c.upTo, c.mostSteps);
  EXPECT_DOUBLE_EQ(axis.end, c.end);
  std::vector<std::string> labels;
  for (const AxisTick& tick : axis.ticks) labels.push_back(tick.label);
  EXPECT_EQ(labels, c.labels);
  // Stops the test here on an empty axis, as front() and back() below are undefined on an empty
  // vector.
  ASSERT_FALSE(axis.ticks.empty());
  EXPECT_EQ(axis.ticks.front().value, 0);
  EXPECT_DOUBLE_EQ(axis.ticks.back().value, axis.end);
  EXPECT_GE(axis.end, c.upTo);
  EXPECT_LE(static_cast<int>(axis.ticks.size()) - 1, c.mostSteps);
}

// 2.468e7 in at most five steps takes steps of 500万 and ends at 2.5e7; with three allowed, those
// would reach only 1.5e7, so the step grows to 1000万 and the end to 3e7. An amount on a step, such
// as 5e7, gets no further step. An amount of 0 still gives an axis one 两 long, so its end is never
// 0.
INSTANTIATE_TEST_SUITE_P(
    Reaches, MoneyAxisTest,
    ::testing::Values(
        AxisCase{"two_thousand_four_hundred_wan", 2.468e7, 5, 2.5e7,
                 {"0", "500万", "1000万", "1500万", "2000万", "2500万"}},
        AxisCase{"two_thousand_four_hundred_wan_in_three", 2.468e7, 3, 3e7,
                 {"0", "1000万", "2000万", "3000万"}},
        AxisCase{"exactly_on_a_step", 5e7, 5, 5e7, {"0", "1000万", "2000万", "3000万", "4000万", "5000万"}},
        AxisCase{"across_a_yi", 1.3e8, 4, 1.5e8, {"0", "5000万", "1亿", "1.5亿"}},
        AxisCase{"a_few_thousand_liang", 3700, 5, 4000, {"0", "1000两", "2000两", "3000两", "4000两"}},
        AxisCase{"one_step_allowed", 7e6, 1, 1e7, {"0", "1000万"}},
        AxisCase{"nothing_to_pay", 0, 5, 1, {"0", "1两"}}),
    [](const ::testing::TestParamInfo<AxisCase>& c) { return std::string(c.param.name); });

// The argument is a share from 0 to 1, not a percentage: 0.5 reads "50 %".
TEST(PercentTickTextTest, WholePercentages) {
  EXPECT_EQ(PercentTickText(0), "0 %");
  EXPECT_EQ(PercentTickText(0.5), "50 %");
  EXPECT_EQ(PercentTickText(1), "100 %");
}

}  // namespace
}  // namespace korvane::report
