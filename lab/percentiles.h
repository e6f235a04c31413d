#pragma once

// The percentiles players ask for: the one list that every summary, exact
// distribution and report goes through.

#include <array>
#include <cstdint>

namespace korvane::lab {

// In whole percent, so that ranks are worked out without rounding.
inline constexpr std::array<std::int64_t, 5> kReportedPercent{50, 75, 90, 95, 99};
inline constexpr std::size_t kReportedCount = kReportedPercent.size();

// The same as shares of 1.
inline constexpr std::array<double, kReportedCount> kReportedPercentiles{0.5, 0.75, 0.9, 0.95, 0.99};

static_assert([] {
  for (std::size_t i = 0; i < kReportedCount; ++i) {
    if (kReportedPercentiles[i] * 100 != static_cast<double>(kReportedPercent[i])) return false;
  }
  return true;
}());

}  // namespace korvane::lab
