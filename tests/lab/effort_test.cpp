#include "lab/effort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace korvane::lab {
namespace {

// A share told through a chain of parts, each the range (from, to) of the
// one before, and where the root's sink hears it.
struct PartCase {
  std::string name;
  std::vector<std::pair<double, double>> parts;
  double told;
  double heard;
};

class EffortPartTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(EffortPartTest, MapsAShareOntoTheRangeOfEveryPartAbove) {
  const PartCase& c = GetParam();
  std::vector<double> heard;
  Effort effort(nullptr, [&](double share, int) { heard.push_back(share); });
  for (const auto& [from, to] : c.parts) effort = effort.Part(from, to);
  effort.Report(c.told);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_DOUBLE_EQ(heard.front(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, EffortPartTest,
    ::testing::Values(PartCase{"wholeEffort", {}, 0.3, 0.3},
                      PartCase{"firstTenth", {{0, 0.1}}, 0.5, 0.05},
                      PartCase{"lastNineTenths", {{0.1, 1}}, 0.5, 0.55},
                      PartCase{"partOfAPart", {{0.5, 1}, {0.5, 1}}, 0.5, 0.875},
                      PartCase{"noWidth", {{0.4, 0.4}}, 0.9, 0.4},
                      PartCase{"pastTheEndIsTheEnd", {{0, 0.5}}, 1.5, 0.5},
                      PartCase{"belowNoughtIsNought", {{0.2, 0.6}}, -1, 0.2}),
    [](const auto& test) { return test.param.name; });

// A part and a stepped effort tell the step they were given, and stop with
// the flag of the effort they came from.
TEST(EffortTest, PartsShareTheStopFlagAndCarryTheirStep) {
  std::atomic<bool> stop{false};
  std::vector<int> steps;
  const Effort root(&stop, [&](double, int step) { steps.push_back(step); });
  const Effort part = root.Step(3).Part(0.2, 0.4);
  part.Report(0.5);
  root.Report(0.5);
  EXPECT_EQ(steps, (std::vector<int>{3, 0}));
  EXPECT_FALSE(part.StopAsked());
  stop = true;
  EXPECT_TRUE(part.StopAsked());
  EXPECT_TRUE(root.StopAsked());
}

// Without a flag or a sink an effort never stops and tells no one.
TEST(EffortTest, AnEffortOfNothingNeverStops) {
  const Effort none;
  EXPECT_FALSE(none.StopAsked());
  EXPECT_FALSE(none.Reports());
  EXPECT_FALSE(none.Part(0, 0.5).StopAsked());
  none.Part(0, 0.5).Report(0.5);  // no sink to call, nothing to fail
}

}  // namespace
}  // namespace korvane::lab
