/*
 * Checks the forecasts and status lines of long work: the seconds a whole run will take, durations
 * in words, and two kinds of progress bar. Elapsed time is passed in as a number instead of being
 * read from a clock, so the results are the same on any machine. Both bars are 40 cells wide and
 * scale the time so far to find the time left, one from a count of weapons, the other from a
 * share.
 */
#include "report/run_pace.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::report {
namespace {

struct EstimateCase {
  std::string name;
  double elapsed;
  std::int64_t done;
  std::int64_t total;
  int threads;
  double seconds;
};

void PrintTo(const EstimateCase& c, std::ostream* os) { *os << c.name; }

class EstimateTest : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(EstimateTest, ScalesTheFirstSecondsToTheWholeRun) {
  const EstimateCase& c = GetParam();
  EXPECT_DOUBLE_EQ(EstimateRunSeconds(c.elapsed, c.done, c.total, c.threads), c.seconds);
}

// Steady scales 2 s by 100,000 / 1,000 to 200 s. With nothing done that division is impossible, so
// the elapsed time counts as one round per batch of threads, rounded up: 3 weapons on 2 threads
// take 2 rounds, 4 s.
INSTANTIATE_TEST_SUITE_P(
    Runs, EstimateTest,
    ::testing::Values(EstimateCase{"Steady", 2.0, 1000, 100'000, 2, 200.0},
                      EstimateCase{"AlmostDone", 2.0, 99'999, 100'000, 2, 2.0 * 100'000 / 99'999},
                      EstimateCase{"NeverBelowElapsed", 2.0, 100'000, 100'000, 2, 2.0},
                      // No weapon finished in two seconds on two threads: 100,000 weapons
                      // need at least 50,000 rounds of two seconds.
                      EstimateCase{"NoneFinished", 2.0, 0, 100'000, 2, 100'000.0},
                      EstimateCase{"NoneFinishedFewWeapons", 2.0, 0, 3, 2, 4.0}),
    [](const auto& p) { return p.param.name; });

// At most two units are written and the rest is cut off: 100,000 s is 1 day, 3 h and 46 min, given
// as 1 day 3 h. A second unit of zero is left out, as in 1 h.
TEST(DurationTextTest, ReadsAsAPlayerWouldSayIt) {
  EXPECT_EQ(DurationText(0.4), "0 s");
  EXPECT_EQ(DurationText(45), "45 s");
  EXPECT_EQ(DurationText(60), "1 min");
  EXPECT_EQ(DurationText(200), "3 min 20 s");
  EXPECT_EQ(DurationText(3600), "1 h");
  EXPECT_EQ(DurationText(38'760), "10 h 46 min");
  EXPECT_EQ(DurationText(100'000), "1 day 3 h");
  EXPECT_EQ(DurationText(90'000), "1 day 1 h");
  EXPECT_EQ(DurationText(288'000), "3 days 8 h");
}

TEST(ProgressLineTest, BarCountRateAndTimeLeft) {
  EXPECT_EQ(ProgressLine(0, 100'000, 1.5),
            "[........................................]  0/100,000 weapons");
  // 25,000 in 2 s is 12,500 a second, so the other 75,000 need 6 s. A quarter of 40 cells is 10.
  EXPECT_EQ(ProgressLine(25'000, 100'000, 2.0),
            "[##########..............................]  25,000/100,000 weapons  12,500/s  about "
            "6 s left");
  EXPECT_EQ(ProgressLine(100'000, 100'000, 8.0),
            "[########################################]  100,000/100,000 weapons  12,500/s");
}

// Work that knows only its share done: the time left is what the share so far
// took, scaled; none before any share or once done; shares outside 0 to 1
// are held to the ends.
TEST(ShareLineTest, BarPercentAndTimeLeft) {
  EXPECT_EQ(ShareLine("working out gold:3", 0, 0.7),
            "working out gold:3: [........................................] 0 %");
  // A quarter took 2 s, so the whole takes 8 s and 6 s remain.
  EXPECT_EQ(ShareLine("working out gold:3", 0.25, 2.0),
            "working out gold:3: [##########..............................] 25 %  about 6 s left");
  EXPECT_EQ(ShareLine("solving", 1.0, 3.0), "solving: [########################################] 100 %");
  EXPECT_EQ(ShareLine("solving", 1.5, 3.0), "solving: [########################################] 100 %");
  EXPECT_EQ(ShareLine("solving", -1, 3.0), "solving: [........................................] 0 %");
}

}  // namespace
}  // namespace korvane::report
