#pragma once

// The words and numbers on a chart of money against chance: round amounts
// along a money axis from nought, written short in 万 and 亿, and shares of
// the chance as whole percentages.

#include <string>
#include <vector>

namespace korvane::report {

// One labelled mark on an axis, at `value` in the axis' unit.
struct AxisTick {
  double value = 0;
  std::string label;
};

// A money axis from nought to `end` (两), marked every step.
struct MoneyAxis {
  double end = 0;
  std::vector<AxisTick> ticks;  // from nought, the last one at `end`
};

// The shortest axis from nought reaching at least `upTo` (两) whose step is
// 1, 2 or 5 times a power of ten (1 两 at least) and which takes at most
// `mostSteps` steps;
// its marks labelled by MoneyTickText. An `upTo` that is not above nought
// (or not a number) gets an axis to 1 两.
MoneyAxis MoneyAxisUpTo(double upTo, int mostSteps);

// An amount on an axis, short, in the largest unit it reaches with at most
// two decimals of it, trailing zeros left out: "0", "5000两", "500万",
// "2500万", "1.5亿", "12,000亿".
std::string MoneyTickText(double amount);

// A share of the chance on an axis, as a whole percentage: "0 %", "50 %".
std::string PercentTickText(double share);

}  // namespace korvane::report
