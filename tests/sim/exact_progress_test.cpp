// The progress line of exact work, on a clock the test moves: quiet for
// quick work, drawn and redrawn at a bounded pace, wiped at the end, never
// written where it is not shown.

#include "sim/exact_progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "report/run_pace.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWhat = "working out gold:3, keep gold";
constexpr const char* kWipe = "\r\x1b[K";

class ExactProgressTest : public ::testing::Test {
 protected:
  ExactProgress::Now Clock() {
    return [this] { return ExactProgress::Clock::time_point{} + elapsed; };
  }
  // The line drawn for `share` at the clock's time.
  std::string Line(double share) const {
    return "\r" + report::ShareLine(kWhat, share, std::chrono::duration<double>(elapsed).count()) +
           "\x1b[K";
  }

  std::ostringstream err;
  std::chrono::milliseconds elapsed{0};
};

TEST_F(ExactProgressTest, QuickWorkDrawsNothingAndWipesNothing) {
  {
    ExactProgress progress(err, true, kWhat, Clock());
    for (const auto at : {0ms, 200ms, 499ms}) {
      elapsed = at;
      progress.Report(0.5);
    }
  }
  EXPECT_EQ(err.str(), "");
}

TEST_F(ExactProgressTest, DrawsAfterHalfASecondAtMostTenTimesASecondAndWipesAtTheEnd) {
  std::string expected;
  {
    ExactProgress progress(err, true, kWhat, Clock());
    elapsed = 500ms;
    progress.Report(0.2);
    expected += Line(0.2);
    EXPECT_EQ(err.str(), expected) << "drawn once half a second has passed";
    elapsed = 599ms;
    progress.Report(0.3);
    EXPECT_EQ(err.str(), expected) << "not redrawn within a tenth of a second";
    elapsed = 600ms;
    progress.Report(0.4);
    expected += Line(0.4);
    EXPECT_EQ(err.str(), expected);
  }
  EXPECT_EQ(err.str(), expected + kWipe);
}

TEST_F(ExactProgressTest, NotShownWritesNothingHoweverLongTheWork) {
  {
    ExactProgress progress(err, false, kWhat, Clock());
    for (const auto at : {0ms, 600ms, 60000ms}) {
      elapsed = at;
      progress.Report(0.9);
    }
  }
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace korvane
