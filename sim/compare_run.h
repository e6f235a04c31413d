#pragma once

// korvane-sim lab --compare, behind its options: every keep rule and best
// play side by side, exactly, and simulated when asked.

#include <cstdint>

#include "lab/goal.h"
#include "sim/exit_status.h"
#include "sim/lab_run.h"

namespace korvane {

struct CompareRequest {
  lab::Goal goal;
  std::int64_t trials = 0;  // simulated weapons per strategy; 0: the exact figures alone
  std::uint64_t seed = 1;
  int threads = 1;
  bool json = false;
  bool noCache = false;  // solve best play afresh, reading and keeping no plan
};

// Writes the comparison of a grade goal to `streams.out`. Strategies whose
// simulation would take more than about a minute are not simulated, and the
// table says so. Ctrl-C during the simulations reports the strategies
// finished so far, marked partial, and ends in Failure. A bonus goal or too
// many trials end in Usage, writing nothing.
ExitStatus RunCompare(const CompareRequest& request, const LabStreams& streams);

}  // namespace korvane
