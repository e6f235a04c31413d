/*
 * Checks the goals the advisor offers through their labels, and that refused ones have no label.
 */
#include "ui/frontend/advisor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "report/advice_panel_text.h"

namespace korvane {
namespace {

using lab::Goal;

TEST(AdvisorGoalsTest, OffersGoldThenSilverOneToEightWithReadableLabels) {
  std::vector<std::string> labels;
  for (const Goal& goal : AdvisorGoals()) labels.push_back(report::GoalLabel(goal));
  // Fatal, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(labels.size(), 16u);
  EXPECT_EQ(labels.front(), "金星 ×1");
  // Gold ×n sits at index n - 1 and Silver ×n at n + 7, so index 11 is Silver ×4.
  EXPECT_EQ(labels[2], "金星 ×3");
  EXPECT_EQ(labels[7], "金星 ×8");
  EXPECT_EQ(labels[8], "银星及以上 ×1");
  EXPECT_EQ(labels[11], "银星及以上 ×4");
  EXPECT_EQ(labels.back(), "银星及以上 ×8");
}

TEST(AdvisorGoalsTest, RefusesGoalsItDoesNotOffer) {
  // One past the top, zero, a negative count, and a BonusSum goal.
  const std::vector<Goal> refused{{Goal::Kind::GoldStars, 9},
                                  {Goal::Kind::SilverStars, 0},
                                  {Goal::Kind::GoldStars, -1},
                                  {Goal::Kind::BonusSum, 100}};
  for (const Goal& goal : refused) {
    SCOPED_TRACE(goal.target);
    EXPECT_FALSE(IsAdvisorGoal(goal));
    EXPECT_THROW(report::GoalLabel(goal), std::invalid_argument);
  }
}

}  // namespace
}  // namespace korvane
