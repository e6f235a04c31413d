#pragma once

// korvane-sim lab --rules, behind its options: best play of a grade goal as
// a short list of plain rules, priced exactly beside best play.

#include "lab/goal.h"
#include "sim/exit_status.h"
#include "sim/lab_run.h"

namespace korvane {

struct RulesRequest {
  lab::Goal goal;
  bool json = false;
  bool noCache = false;  // solve best play afresh, reading and keeping no plan
};

// Writes the rules for a grade goal and their price to `streams.out`, best
// play's plan read or kept as `noCache` says. A bonus goal ends in Usage,
// writing nothing to `streams.out`.
ExitStatus RunRules(const RulesRequest& request, const LabStreams& streams);

}  // namespace korvane
