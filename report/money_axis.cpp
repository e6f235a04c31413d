#include "report/money_axis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "report/money_text.h"

namespace korvane::report {

namespace {

constexpr double kWanAmount = 1e4, kYiAmount = 1e8;
constexpr int kMostDecimals = 2;
constexpr double kDecimalBase = 10;
// What floating point may leave over where a value is whole.
constexpr double kRoundingSlack = 1e-9;
// The steps an axis takes, times a power of ten.
constexpr std::array<double, 3> kRoundSteps{1, 2, 5};

// `value` with as few decimals (up to two) as show it to a hundredth.
std::string ShortNumber(double value) {
  int decimals = 0;
  double scale = 1;
  while (decimals < kMostDecimals && std::abs(std::round(value * scale) - value * scale) > kRoundingSlack) {
    ++decimals;
    scale *= kDecimalBase;
  }
  std::string text = CountText(value, decimals);
  // Digit groups for a count of 亿 alone, as MoneyText writes them.
  if (std::abs(value) < kWanAmount) std::erase(text, ',');
  return text;
}

}  // namespace

std::string MoneyTickText(double amount) {
  if (amount == 0) return "0";
  if (std::abs(amount) >= kYiAmount) return ShortNumber(amount / kYiAmount) + "亿";
  if (std::abs(amount) >= kWanAmount) return ShortNumber(amount / kWanAmount) + "万";
  return ShortNumber(amount) + "两";
}

std::string PercentTickText(double share) {
  return CountText(std::round(share * kPercent)) + " %";
}

MoneyAxis MoneyAxisUpTo(double upTo, int mostSteps) {
  const double reach = upTo > 0 ? upTo : 1.0;  // not a number: 1 两 too
  const int steps = mostSteps > 0 ? mostSteps : 1;
  // No step finer than 1 两.
  double power = std::max(1.0, std::pow(kDecimalBase, std::floor(std::log10(reach / steps))));
  double step = 0;
  for (;; power *= kDecimalBase) {
    for (const double round : kRoundSteps) {
      if (step == 0 && round * power * steps >= reach) step = round * power;
    }
    if (step > 0) break;
  }
  MoneyAxis axis;
  const auto count = static_cast<int>(std::ceil(reach / step - kRoundingSlack));
  axis.end = count * step;
  for (int i = 0; i <= count; ++i) axis.ticks.push_back({i * step, MoneyTickText(i * step)});
  return axis;
}

}  // namespace korvane::report
