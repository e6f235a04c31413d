#include "ui/frontend/rules_panel.h"

#include <gtest/gtest.h>

#include "lab/rules.h"
#include "report/rules_report.h"

namespace korvane {
namespace {

// The panel is the lab's fit in the window's words: numbered lines, the
// default last, and the fitted rules' price beside best play's.
TEST(RulesPanelTest, ShowsTheFittedRulesWithTheirPrice) {
  const lab::OptimalPlan plan = lab::Optimise(*lab::ParseGoal("silver:2"));
  const RulesPanel panel = RulesPanelFor(plan);
  const lab::RulesFit fit = lab::FitRules(plan);
  const std::vector<std::string> lines = report::RuleTextsZh(fit.list);
  ASSERT_EQ(panel.lines.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(panel.lines[i], std::to_string(i + 1) + ". " + lines[i]);
  EXPECT_EQ(panel.price, report::RulesPriceTextZh(fit));
  EXPECT_NE(panel.price.find("最优打法"), std::string::npos) << panel.price;
}

}  // namespace
}  // namespace korvane
