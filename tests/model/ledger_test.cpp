/*
 * Pins the money side of enhancing to exact sums and texts. ChargeEnhancement reads a weapon's
 * starLevel, adds that level's cost to moneySpent and counts one attempt, while the star level
 * itself is set by the tests or their helpers. MoneyText and StatisticsText turn plain numbers
 * into text, the latter also dividing the money by the attempts. One test sends a single weapon
 * through charges, a revert and the formatting.
 */
#include "model/ledger.h"

#include <gtest/gtest.h>

#include "model/revert.h"
#include "tests/model/test_support.h"

namespace korvane {
namespace {

TEST(ChargeEnhancementTest, ChargesTheCostOfTheLevelBeforeTheAttempt) {
  const std::int64_t costs[] = {5491, 6589, 8236, 10982, 16473, 21964, 27456, 27456};
  WeaponState s;
  std::int64_t total = 0;
  // One state runs through the whole loop, so every pass checks the running sum: after level 1 it
  // is 5491 + 6589 = 12080.
  for (int level = 0; level < kMaxStars; ++level) {
    s.starLevel = level;
    ChargeEnhancement(s);
    total += costs[level];
    EXPECT_EQ(s.moneySpent, total) << "level " << level;
    EXPECT_EQ(s.attempts, level + 1);
  }
}

TEST(ChargeEnhancementTest, RefusesEightStarsAndChangesNothing) {
  WeaponState s;
  s.starLevel = kMaxStars;
  s.moneySpent = 42;
  EXPECT_THROW(ChargeEnhancement(s), std::out_of_range);
  EXPECT_EQ(s.moneySpent, 42);
  EXPECT_EQ(s.attempts, 0);
}

TEST(ChargeEnhancementTest, LedgerPassesTwoToThe31WithoutWrapping) {
  WeaponState s;
  s.moneySpent = 2147483647 - 1000;
  s.starLevel = 7;
  // Level 7 adds 27456 and gives 2147510103, more than a signed 32-bit sum can hold; split by
  // 10000 that is 214751 and 103.
  ChargeEnhancement(s);
  EXPECT_EQ(s.moneySpent, 2147483647LL - 1000 + 27456);
  EXPECT_EQ(MoneyText(s.moneySpent), "花费:   214751万103两");
}

struct MoneyCase {
  std::int64_t amount;
  const char* text;
};

void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.amount; }

class MoneyTextTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyTextTest, SplitsInto万And两) {
  EXPECT_EQ(MoneyText(GetParam().amount), GetParam().text);
}

// The remainder is printed without padding, so 10005 ends in 5, and division truncates towards
// zero, so -15 splits into 0 and -15.
INSTANTIATE_TEST_SUITE_P(Amounts, MoneyTextTest,
                         ::testing::Values(MoneyCase{0, "花费:   0万0两"},
                                           MoneyCase{5491, "花费:   0万5491两"},
                                           MoneyCase{9999, "花费:   0万9999两"},
                                           MoneyCase{10000, "花费:   1万0两"},
                                           MoneyCase{10005, "花费:   1万5两"},
                                           MoneyCase{2147483647, "花费:   214748万3647两"},
                                           MoneyCase{5000000000LL, "花费:   500000万0两"},
                                           MoneyCase{-15, "花费:   0万-15两"}));

TEST(StatisticsTextTest, OneAttemptGivesTotalAndAverageAlike) {
  EXPECT_EQ(StatisticsText(5491, 1), "总花费:       0万5491两\r\n平均花费为:  5491两每星");
}

TEST(StatisticsTextTest, RevertPriceCountsInTheTotalNotTheDivisor) {
  WeaponState s = testing::WeaponWithOpen({0, 1});
  for (int i = 0; i < 3; ++i) {
    ChargeEnhancement(s);
    fixtures::HoldStars(s, {fixtures::Star(i < 2 ? StarGrade::Gold : StarGrade::Iron, 10)});
  }
  // Slots 0 and 1, both Gold, cost 5 units: 20316 + 27455 = 47771. Three attempts divide that, and
  // the fraction of 15923.67 is dropped.
  RevertStars(s, KeptSet{0b011});
  const std::int64_t total = 5491 + 6589 + 8236 + 5 * 5491;
  EXPECT_EQ(s.moneySpent, total);
  EXPECT_EQ(StatisticsText(s.moneySpent, s.attempts),
            "总花费:       4万7771两\r\n平均花费为:  15923两每星");
}

TEST(StatisticsTextTest, RefusesZeroAttempts) {
  EXPECT_THROW(StatisticsText(0, 0), std::invalid_argument);
}

}  // namespace
}  // namespace korvane
