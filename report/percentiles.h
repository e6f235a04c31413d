#pragma once

// The names of the percentiles every report lists, in step with the lab's one
// list of them.

#include <string>

#include "lab/distribution.h"

namespace korvane::report {

// "p50" for 0.5, "p99" for 0.99.
std::string PercentileKey(double share);

// The cost table's row label: "median (p50)" for 0.5, else PercentileKey.
std::string PercentileLabel(double share);

}  // namespace korvane::report
