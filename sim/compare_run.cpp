#include "sim/compare_run.h"

#include <algorithm>

#include "lab/statistics.h"
#include "lab/strategies.h"
#include "report/advice_report.h"
#include "report/compare_report.h"
#include "sim/run_control.h"

namespace korvane {

namespace {

using namespace lab;

// Attempts all of one strategy's weapons may take before its simulation is
// skipped: about a minute at the lab's pace.
constexpr double kMostSimulatedAttempts = 6e8;

// One strategy's weapons, kept as 16-byte records; nothing when Ctrl-C
// stopped them.
std::optional<LabSummary> Simulate(const CompareRequest& o, const Strategy& st,
                                   const InterruptGuard& interrupt, const LabStreams& io) {
  std::vector<TrialRecord> records(static_cast<std::size_t>(o.trials));
  RunStatus status;
  {
    // Too-long runs are skipped before they start, so this one is forced.
    const WatchOptions watch{o.trials, std::min(o.threads, Cores()), true, io.progress, "lab --compare"};
    const RunWatcher watcher(status, interrupt, watch, io.err);
    RunTrialsTo(
        st, o.seed, o.trials, o.threads,
        [&](std::int64_t i, const TrialResult& r) {
          records[static_cast<std::size_t>(i)] = TrialRecord(r);
          status.done.fetch_add(1, std::memory_order_relaxed);
        },
        Effort(&status.stop));
  }
  if (status.reason == StopReason::Interrupted) return std::nullopt;
  return SummarizeTrials(records);
}

}  // namespace

ExitStatus RunCompare(const CompareRequest& o, const LabStreams& io) {
  if (!DependsOnGradesOnly(o.goal)) {
    io.err << "korvane-sim lab: " << report::GradeGoalsOnlyText(o.goal) << '\n';
    return ExitStatus::Usage;
  }
  if (o.trials < 0 || o.trials > kMostLabTrials) {
    io.err << "korvane-sim lab: --compare takes at most 20,000,000 weapons each\n";
    return ExitStatus::Usage;
  }
  report::Comparison comparison{o.goal, o.trials, o.seed, false, {}};
  const InterruptGuard interrupt;
  const PlanSource plans = PlansFor(o.noCache, io.err, "korvane-sim lab");
  for (const StrategyChoice& choice : StrategyChoices()) {
    // An effort with no stop flag always ends with the strategy.
    const PlannedStrategy planned = *PlanStrategy(o.goal, choice, true, plans);
    if ((comparison.partial = interrupt.Interrupted())) break;
    report::ComparedStrategy row{StrategyChoiceName(choice), *planned.exact, std::nullopt, false};
    row.tooLong = planned.exact->attempts * static_cast<double>(o.trials) > kMostSimulatedAttempts;
    if (o.trials > 0 && !row.tooLong) {
      row.simulated = Simulate(o, planned.strategy, interrupt, io);
      comparison.partial = !row.simulated;
    }
    if (comparison.partial) break;
    comparison.strategies.push_back(std::move(row));
  }
  if (o.json) {
    io.out << report::CompareJson(comparison).dump() << '\n';
  } else {
    io.out << report::CompareText(comparison);
  }
  return comparison.partial ? ExitStatus::Failure : ExitStatus::Success;
}

}  // namespace korvane
