#include "lab/effort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace korvane::lab {
namespace {

// A share told through a chain of slices, each the range (from, to) of the
// one before, and where the root's sink hears it.
struct SliceCase {
  std::string name;
  std::vector<std::pair<double, double>> slices;
  double told;
  double heard;
};

class EffortSliceTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(EffortSliceTest, MapsAShareOntoTheRangeOfEverySliceAbove) {
  const SliceCase& c = GetParam();
  std::vector<double> heard;
  Effort effort(nullptr, [&](double share, int) { heard.push_back(share); });
  for (const auto& [from, to] : c.slices) effort = effort.Slice(from, to);
  effort.Report(c.told);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_DOUBLE_EQ(heard.front(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Slices, EffortSliceTest,
    ::testing::Values(SliceCase{"wholeEffort", {}, 0.3, 0.3},
                      SliceCase{"firstTenth", {{0, 0.1}}, 0.5, 0.05},
                      SliceCase{"lastNineTenths", {{0.1, 1}}, 0.5, 0.55},
                      SliceCase{"sliceOfASlice", {{0.5, 1}, {0.5, 1}}, 0.5, 0.875},
                      SliceCase{"noWidth", {{0.4, 0.4}}, 0.9, 0.4},
                      SliceCase{"pastTheEndIsTheEnd", {{0, 0.5}}, 1.5, 0.5},
                      SliceCase{"belowNoughtIsNought", {{0.2, 0.6}}, -1, 0.2}),
    [](const auto& test) { return test.param.name; });

// A slice and a stepped effort tell the step they were given, and stop with
// the flag of the effort they came from.
TEST(EffortTest, SlicesShareTheStopFlagAndCarryTheirStep) {
  std::atomic<bool> stop{false};
  std::vector<int> steps;
  const Effort root(&stop, [&](double, int step) { steps.push_back(step); });
  const Effort slice = root.Step(3).Slice(0.2, 0.4);
  slice.Report(0.5);
  root.Report(0.5);
  EXPECT_EQ(steps, (std::vector<int>{3, 0}));
  EXPECT_FALSE(slice.StopAsked());
  stop = true;
  EXPECT_TRUE(slice.StopAsked());
  EXPECT_TRUE(root.StopAsked());
}

// Without a flag or a sink an effort never stops and tells no one.
TEST(EffortTest, AnEffortOfNothingNeverStops) {
  const Effort none;
  EXPECT_FALSE(none.StopAsked());
  EXPECT_FALSE(none.Reports());
  EXPECT_FALSE(none.Slice(0, 0.5).StopAsked());
  none.Slice(0, 0.5).Report(0.5);  // no sink to call, nothing to fail
}

}  // namespace
}  // namespace korvane::lab
