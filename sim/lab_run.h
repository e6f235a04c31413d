#pragma once

// korvane-sim lab, behind its options: one run of many weapons to a goal,
// reported as text or JSON, with the CSV and the chart it asks for.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "lab/distribution.h"
#include "lab/goal.h"
#include "lab/strategies.h"
#include "plans/plan_cache.h"
#include "sim/exit_status.h"

namespace korvane {

// The most weapons one run simulates (their records take 16 bytes each).
inline constexpr std::int64_t kMostLabTrials = 20'000'000;

// Where a run's text goes.
struct LabStreams {
  std::ostream& out;       // the report (and a CSV named "-")
  std::ostream& err;       // warnings, refusals and failures
  bool progress = false;   // draw a progress bar on `err`
};

struct LabRequest {
  lab::Goal goal;
  lab::StrategyChoice keep{lab::KeepRule::None};  // a keep rule, or best play
  std::int64_t trials = 100'000;
  std::uint64_t seed = 1;
  int threads = 1;
  std::optional<std::int64_t> budget;  // 两 per weapon
  std::int64_t maxAttempts = 100'000'000;
  bool exact = false;
  std::optional<double> chance;  // with exact: the budget for this chance
  bool json = false;
  bool force = false;  // run even when it would take more than an hour
  std::string csv;     // a row per weapon to this file; "-": to the report's stream
  std::string plot;    // the chart to this .png or .svg file
  bool noCache = false;  // solve best play afresh, reading and keeping no plan
};

// How best play's plan is read and kept for `noCache`: a plan that cannot be
// kept, or a kept one that fails its check, is told in one line on `err`,
// after `command` ("korvane-sim lab").
plans::PlanCacheOptions PlanCacheFor(bool noCache, std::ostream& err, const std::string& command);

// Best play's plans, read and kept as PlanCacheFor says.
lab::PlanSource PlansFor(bool noCache, std::ostream& err, const std::string& command);

// Why the lab refuses these options together; nothing when it takes them.
std::optional<std::string> LabRefusal(const LabRequest& request);

// Runs the request: refused options and a run that would take more than an
// hour (unless forced) end in Usage, writing nothing. Output files are
// written only after the report and replace what was there whole or not at
// all; one that cannot be written, or a chart with nothing to draw, ends in
// Failure with the reason on `err`, leaving the old file as it was. A run
// stopped by Ctrl-C reports the weapons finished so far, marked partial,
// and ends in Failure.
ExitStatus RunLab(const LabRequest& request, const LabStreams& streams);

}  // namespace korvane
