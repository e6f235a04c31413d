#pragma once

// The advisor's small picture of the risk, platform-free: the chance of
// reaching the goal against the money still to pay, read off the same exact
// distribution as the still-to-pay lines, with its axes and the budget. A
// window only paints it.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "lab/distribution.h"
#include "report/money_axis.h"

namespace korvane {

// Points along the curve, and steps along each axis at most.
inline constexpr int kRiskCurvePoints = 120;
inline constexpr int kRiskMoneySteps = 4;
inline constexpr int kRiskChanceSteps = 4;
// A distribution worked out in full is drawn until this share of the chance.
inline constexpr double kRiskCurveEndChance = 0.99;

struct RiskPicture {
  // (money, chance of reaching the goal paying at most that), rising from
  // nought, no farther than the money was worked out.
  std::vector<std::pair<double, double>> curve;
  report::MoneyAxis money;                // across, from nought
  std::vector<report::AxisTick> chance;   // up, 0 to 1
  std::optional<double> budget;           // marked where one is typed
  // The curve ends where the money was worked out, not where the chance was
  // all but whole: the window says so at its end.
  bool cut = false;
};

// The picture of `money`: the curve as far as it was worked out (for a
// distribution known everywhere, across the axis), on an axis that reaches
// the budget and where the money was worked out to (for a distribution known
// everywhere, kRiskCurveEndChance of the chance).
RiskPicture RiskPictureOf(const lab::PaidDistribution& money, std::optional<std::int64_t> budget);

}  // namespace korvane
