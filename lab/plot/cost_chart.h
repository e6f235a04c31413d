#pragma once

// A histogram of what the simulated weapons paid, with its cumulative curve,
// rendered offscreen to a PNG file.

#include <string>

#include "lab/statistics.h"

namespace korvane::lab {

struct ChartText {
  std::string title;
  std::string xTitle;   // e.g. "money spent (万两)"
  double xScale = 1.0;  // histogram edges are divided by this on the axis
};

// Writes a 1200 x 700 PNG to `path`. Needs no display: without a Qt
// application it makes one on the offscreen platform (unless QT_QPA_PLATFORM
// names another). Throws std::runtime_error when the histogram is empty or the
// file cannot be written.
void WriteCostChart(const Histogram& histogram, const ChartText& text, const std::string& path);

}  // namespace korvane::lab
