#include "ui/frontend/risk_picture.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Where the curve has something to show: as far as the money was worked
// out, or to nearly all of the chance where it is known everywhere.
double CurveReach(const lab::PaidDistribution& money) {
  const double known = money.KnownUpTo();
  if (std::isfinite(known)) return known;
  return money.Percentile(kRiskCurveEndChance).value_or(0.0);
}

std::vector<report::AxisTick> ChanceTicks() {
  std::vector<report::AxisTick> ticks;
  for (int i = 0; i <= kRiskChanceSteps; ++i) {
    const double share = static_cast<double>(i) / kRiskChanceSteps;
    ticks.push_back({share, report::PercentTickText(share)});
  }
  return ticks;
}

}  // namespace

RiskPicture RiskPictureOf(const lab::PaidDistribution& money, std::optional<std::int64_t> budget) {
  RiskPicture picture;
  const double reach = CurveReach(money);
  if (budget) picture.budget = static_cast<double>(*budget);
  picture.money = report::MoneyAxisUpTo(std::max(reach, picture.budget.value_or(0.0)), kRiskMoneySteps);
  // Never past what was worked out, nor past the axis.
  picture.curve =
      lab::CumulativeMoney(money, std::min(money.KnownUpTo(), picture.money.end), kRiskCurvePoints);
  picture.cut = !money.Complete();
  picture.chance = ChanceTicks();
  return picture;
}

}  // namespace korvane
