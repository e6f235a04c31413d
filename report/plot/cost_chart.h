#pragma once

// A histogram of what the simulated weapons paid, with the cumulative chance
// of having reached the goal within each amount, drawn offscreen as PNG or
// SVG.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/statistics.h"

namespace korvane::report {

using lab::CumulativePoint;
using lab::Histogram;

enum class ChartFormat { Png, Svg };

// The format a file name asks for by its ending (.png or .svg, any case), or
// nothing for any other name.
std::optional<ChartFormat> ChartFormatOf(const std::string& path);

struct CostChartData {
  Histogram histogram;       // the money of the weapons that reached the goal
  std::int64_t weapons = 0;  // every weapon of the run: the cumulative curve's denominator
  std::optional<std::int64_t> budget;  // drawn as a vertical line
  // An exact cumulative distribution, drawn over the histogram when given.
  std::vector<CumulativePoint> exact;
  // Whether the exact distribution is known at every amount: its curve stops
  // only because the chart does.
  bool exactComplete = false;
};

struct ChartText {
  std::string title;
  std::string xTitle;   // e.g. "money spent (万两)"
  double xScale = 1.0;  // money is divided by this on the axis
};

// The money the chart's axis reaches, in 两: the widest bar, the exact
// curve's end, and room right of the budget.
double RightEdge(const CostChartData& d);

// A 1200 x 700 chart as the bytes of a PNG or SVG file. Needs no display:
// without a Qt application it makes one on the offscreen platform (unless
// QT_QPA_PLATFORM names another), and puts the platform variable and Qt's
// message handler back as they were before it returns or throws. The bars
// and the simulated curve are drawn when the histogram has weapons, the
// exact curve when given (ending where it was worked out). Throws
// std::invalid_argument when there is neither, or for fewer weapons than the
// histogram counts, and std::runtime_error when the chart cannot be drawn.
std::string RenderCostChart(const CostChartData& data, const ChartText& text, ChartFormat format);

}  // namespace korvane::report
