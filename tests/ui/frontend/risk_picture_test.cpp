// The advisor's picture of the risk: read off the distribution the lines are
// read from, only as far as it was worked out, on axes that reach the budget.

#include "ui/frontend/risk_picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace korvane {
namespace {

// Entry i of `byTick` is the chance of paying i ticks, counted from 0, and together with
// `unresolved` the entries add up to 1. The curve therefore ends at (entries - 1) x 10,000: three
// entries give 20,000, two give 10,000.
struct PictureCase {
  const char* name;
  std::vector<double> byTick;  // of 1万两 each
  double unresolved;
  std::optional<std::int64_t> budget;
  double curveEnd;  // where the curve stops
  std::vector<std::string> moneyLabels;
  bool cut;
};

class RiskPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(RiskPictureTest, TheCurveIsTheDistributionsAsFarAsItWasWorkedOut) {
  const PictureCase& c = GetParam();
  const lab::PaidDistribution money(10'000, c.byTick, static_cast<std::int64_t>(c.byTick.size()),
                                    c.unresolved);
  const RiskPicture picture = RiskPictureOf(money, c.budget);
  ASSERT_GE(picture.curve.size(), 2u);
  EXPECT_EQ(picture.curve.front().first, 0);
  EXPECT_DOUBLE_EQ(picture.curve.back().first, c.curveEnd);
  // Below the first amount, 0, so that the strict comparison holds for the first point too.
  double before = -1;
  for (const auto& [amount, chance] : picture.curve) {
    EXPECT_GT(amount, before) << "rising money";
    before = amount;
    ASSERT_TRUE(money.KnownWithin(amount).has_value()) << "never past what was worked out";
    EXPECT_DOUBLE_EQ(chance, *money.KnownWithin(amount));
  }
  std::vector<std::string> labels;
  for (const report::AxisTick& tick : picture.money.ticks) labels.push_back(tick.label);
  EXPECT_EQ(labels, c.moneyLabels);
  // The axis may run on past the curve: with the curve ending at 10,000 and a budget of 50,000,
  // the labels go up to 6万.
  EXPECT_GE(picture.money.end, c.curveEnd);
  EXPECT_EQ(picture.cut, c.cut);
  if (c.budget) {
    ASSERT_TRUE(picture.budget.has_value());
    // The budget is given in whole numbers and drawn as a double, hence the cast.
    EXPECT_EQ(*picture.budget, static_cast<double>(*c.budget));
    EXPECT_GE(picture.money.end, *picture.budget) << "the budget is on the axis";
  } else {
    EXPECT_FALSE(picture.budget.has_value());
  }
  ASSERT_EQ(picture.chance.size(), 5u);
  EXPECT_EQ(picture.chance.front().label, "0 %");
  EXPECT_EQ(picture.chance.back().label, "100 %");
}

// The case names become part of the test names, so they keep to letters, digits and underscores,
// as GoogleTest requires, and must differ from one another.
INSTANTIATE_TEST_SUITE_P(
    Distributions, RiskPictureTest,
    ::testing::Values(
        PictureCase{"known_everywhere", {0.25, 0.5, 0.25}, 0, std::nullopt, 20'000,
                    {"0", "5000两", "1万", "1.5万", "2万"}, false},
        PictureCase{"cut_short", {0.25, 0.5}, 0.25, std::nullopt, 10'000, {"0", "5000两", "1万"}, true},
        PictureCase{"budget_beyond_the_carry", {0.25, 0.5}, 0.25, 50'000, 10'000,
                    {"0", "2万", "4万", "6万"}, true},
        PictureCase{"budget_within", {0.25, 0.5, 0.25}, 0, 5'000, 20'000,
                    {"0", "5000两", "1万", "1.5万", "2万"}, false}),
    [](const ::testing::TestParamInfo<PictureCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace korvane
