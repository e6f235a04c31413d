#pragma once

// korvane-sim lab --compare: every keep rule and best play side by side.

#include <cstdint>
#include <ostream>

#include "lab/goal.h"

namespace korvane {

struct CompareOptions {
  std::int64_t trials = 0;  // simulated weapons per strategy; 0: exact figures only
  std::uint64_t seed = 1;
  int threads = 1;
  bool json = false;
};

// Writes the table (or one JSON object) for a grade goal; returns the exit
// status. Strategies whose simulation would take too long are not simulated,
// and the table says so.
int CompareStrategies(const lab::Goal& goal, const CompareOptions& options, std::ostream& out);

}  // namespace korvane
