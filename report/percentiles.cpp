/*
 * Names a percentile from its share, marking the median.
 */
#include "report/percentiles.h"

#include <cmath>

#include "report/money_text.h"

namespace korvane::report {

namespace {
constexpr double kMedian = 0.5;
}  // namespace

std::string PercentileKey(double share) {
  // Rounded, since 0.29 × 100 lands just below 29 and a cast alone would give "p28".
  return "p" + std::to_string(static_cast<int>(std::lround(share * kPercent)));
}

std::string PercentileLabel(double share) {
  return share == kMedian ? "median (" + PercentileKey(share) + ")" : PercentileKey(share);
}

}  // namespace korvane::report
