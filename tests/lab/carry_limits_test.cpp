#include "lab/carry_limits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

namespace korvane::lab {
namespace {

constexpr std::int64_t kMostTicks = 100;
constexpr double kMostWork = 1e4;

// Where a carry stands before a tick moves on, and how it ends there.
struct EndCase {
  std::string name;
  std::int64_t tick;
  double carried;
  double work;
  bool stopped;
  std::optional<EffortEnd> end;
};

class CarryLimitsEndTest : public ::testing::TestWithParam<EndCase> {};

// All resolved ends it whole, before any limit; a limit ends it short; a
// stop ends it where no limit does.
TEST_P(CarryLimitsEndTest, EndsAsTheFirstRuleThatHoldsSays) {
  const EndCase& c = GetParam();
  CarryUntil until;
  until.mostTicks = kMostTicks;
  until.mostWork = kMostWork;
  const std::atomic<bool> stop{c.stopped};
  const Effort effort(&stop);
  const CarryLimits limits(until, 1, effort);
  EXPECT_EQ(limits.EndsAt(c.tick, c.carried, c.work), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CarryLimitsEndTest,
    ::testing::Values(EndCase{"goesOn", 10, 0.5, 10, false, std::nullopt},
                      EndCase{"allResolved", kMostTicks, kResolvedEnough, kMostWork, true, EffortEnd::Complete},
                      EndCase{"mostTicks", kMostTicks, 0.5, 10, true, EffortEnd::OverAllowedWork},
                      EndCase{"mostWork", 10, 0.5, kMostWork, false, EffortEnd::OverAllowedWork},
                      EndCase{"stopped", 10, 0.5, 10, true, EffortEnd::Stopped}),
    [](const auto& test) { return test.param.name; });

// What is needed is known once the chance through a tick reaches its chance
// and the tick's amount its amount; nothing is ever known where nothing is
// needed.
TEST(CarryLimitsTest, KnowsWhatIsNeededOnceBothTheChanceAndTheAmountAreReached) {
  CarryUntil until;
  until.needed = Needed{0.5, 30};
  const Effort effort;
  CarryLimits limits(until, 10, effort);
  EXPECT_FALSE(limits.KnowsWhatIsNeeded(1, 0.6));  // the chance, not the amount
  EXPECT_DOUBLE_EQ(limits.Through(), 0.6);
  EXPECT_TRUE(limits.KnowsWhatIsNeeded(3, 0));
  const CarryUntil nothingNeeded;
  CarryLimits none(nothingNeeded, 10, effort);
  EXPECT_FALSE(none.KnowsWhatIsNeeded(100, 1));
  EXPECT_EQ(none.Through(), 0);
}

}  // namespace
}  // namespace korvane::lab
