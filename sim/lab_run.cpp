#include "sim/lab_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "common/same_file.h"
#include "common/staged_file.h"
#include "lab/distribution.h"
#include "lab/monte_carlo.h"
#include "lab/statistics.h"
#include "lab/strategies.h"
#include "report/advice_report.h"
#include "report/lab_report.h"
#include "report/money_text.h"
#include "report/plot/cost_chart.h"
#include "report/plot/lab_chart.h"
#include "report/run_pace.h"
#include "sim/exact_progress.h"
#include "sim/run_control.h"

namespace korvane {

namespace {

using namespace lab;
using Clock = std::chrono::steady_clock;

constexpr const char* kStandardOutput = "-";

struct RunOutcome {
  std::vector<TrialRecord> records;  // unfinished ones when stopped early
  StopReason reason = StopReason::None;
  double estimate = 0;
  double seconds = 0;
};

RunOutcome RunWeapons(const LabRequest& o, const Strategy& st, const InterruptGuard& interrupt,
                      const LabStreams& io) {
  RunOutcome out;
  out.records.resize(static_cast<std::size_t>(o.trials));
  RunStatus status;
  const auto start = Clock::now();
  {
    // Threads beyond the cores do not make the run faster.
    const WatchOptions watch{o.trials, std::min(o.threads, Cores()), o.force, io.progress};
    const RunWatcher watcher(status, interrupt, watch, io.err);
    RunTrialsTo(
        st, o.seed, o.trials, o.threads,
        [&](std::int64_t i, const TrialResult& r) {
          out.records[static_cast<std::size_t>(i)] = TrialRecord(r);
          status.done.fetch_add(1, std::memory_order_relaxed);
        },
        Effort(&status.stop));
  }
  out.reason = status.reason;
  out.estimate = status.estimate;
  out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return out;
}

ExitStatus RefuseLongRun(const LabRequest& o, const RunOutcome& run, std::ostream& err) {
  err << "korvane-sim lab: this run would take about " << report::DurationText(run.estimate) << " ("
      << report::GroupedNumber(o.trials) << " weapons on " << o.threads
      << " threads, judged from its first " << report::DurationText(run.seconds)
      << "); ask for fewer --trials or a lower --max-attempts, or add --force to run it anyway";
  if (DependsOnGradesOnly(o.goal)) {
    err << ". The exact figures need no simulated weapons and take seconds: --trials 0 --exact with this "
           "--keep, or leave out --keep for best play";
  }
  err << '\n';
  return ExitStatus::Usage;
}

// Why an output file cannot be written, judged before the run so that a long
// run does not fail at its end. Nothing is created.
std::optional<std::string> OutputRefusal(const LabRequest& o) {
  for (const std::string& path : {o.csv, o.plot}) {
    if (path.empty() || path == kStandardOutput) continue;
    if (auto refusal = CheckReplaceable(path)) return refusal;
  }
  return std::nullopt;
}

std::optional<std::string> WriteCsv(const LabRequest& o, const std::vector<TrialRecord>& records,
                                    std::ostream& out) {
  const FileWriter write = [&](std::ostream& csv) { report::WriteTrialsCsv(csv, o.seed, records); };
  if (o.csv != kStandardOutput) return ReplaceFile(o.csv, write);
  write(out);
  return std::nullopt;
}

// What the run reads off the exact distributions, so that the carry need go
// no further: every reported percentile, the chance asked about, the budget,
// and what the chart needs, when one is drawn.
Needed NeededBy(const LabRequest& o, const std::optional<report::LabChart>& chart) {
  const Needed figures = report::FiguresRead(o.budget, o.chance);
  return chart ? chart->Needs(figures) : figures;
}

std::optional<std::string> WritePlot(const LabRequest& o, const report::LabChart& chart,
                                     const report::LabChartRun& run) {
  const auto bytes = chart.Render(run, *report::ChartFormatOf(o.plot));
  if (!bytes) return report::NothingToPlotText(o.plot);
  return ReplaceFile(o.plot, *bytes);
}

// The exact distributions, unless the goal is out of reach under this
// strategy (they would take ages and every figure is beyond a player). Ctrl-C
// ends them where they are and sets `interrupted`.
std::optional<ExactDistributions> Distributions(const LabRequest& o, const PlannedStrategy& planned,
                                                const InterruptGuard& interrupt,
                                                const LabStreams& io, const Needed& needed,
                                                bool& interrupted) {
  std::ostream& err = io.err;
  if (!o.exact) return std::nullopt;
  const std::string warning =
      report::OutOfReachLine(o.goal, planned.exact->money, StrategyName(planned.strategy));
  if (!warning.empty()) {
    err << "korvane-sim lab: " << warning << "; its exact percentiles are not worked out\n";
    return std::nullopt;
  }
  ExactProgress progress(err, io.progress,
                         "working out " + GoalName(o.goal) + ", keep " + StrategyName(planned.strategy));
  CarryUntil until;
  until.needed = needed;
  auto dists = DistributionsOf(o.goal, *PolicyOf(planned.strategy), until, Effort(interrupt.Flag(), progress.Sink()));
  if ((interrupted = interrupt.Interrupted()))
    err << "korvane-sim lab: stopped by Ctrl-C; the exact figures go as far as they were worked out\n";
  return dists;
}

// The strategy, with a progress line while best play is solved. Ctrl-C
// leaves the solve be: an effort with no stop flag always ends with one.
PlannedStrategy Plan(const LabRequest& o, const LabStreams& io) {
  ExactProgress progress(io.err, io.progress, "solving best play for " + GoalName(o.goal));
  return *PlanStrategy(o.goal, o.keep, o.exact, PlansFor(o.noCache, io.err, "korvane-sim lab"),
                       Effort(nullptr, progress.Sink()));
}

struct Finished {
  RunOutcome run;
  const PlannedStrategy* planned;
  const ExactDistributions* dists;
  bool exactCut = false;  // Ctrl-C ended the exact work early
  std::optional<report::LabChart> chart;  // when one is drawn
};

// The report, then the files: takes the run's records and lets go of them
// before the chart, whose drawing library would otherwise add its memory.
ExitStatus Report(const LabRequest& o, Finished f, const LabStreams& io) {
  report::LabRun view{o.goal, StrategyName(f.planned->strategy), o.trials, o.seed, o.threads,
                      f.run.seconds, f.run.reason == StopReason::Interrupted || f.exactCut, o.budget,
                      o.maxAttempts, o.chance, SummarizeTrials(f.run.records), f.planned->exact, f.dists};
  if (o.json) {
    io.out << report::LabJson(view).dump() << '\n';
  } else {
    io.out << report::LabText(view);
  }
  io.out.flush();
  std::optional<std::string> failure;
  if (!o.csv.empty()) failure = WriteCsv(o, f.run.records, io.out);
  if (!failure && !o.plot.empty()) {
    std::vector<TrialRecord>().swap(f.run.records);
    failure = WritePlot(o, *f.chart, {o.goal, view.strategy, view.summary, f.dists});
  }
  if (failure) {
    io.err << "korvane-sim lab: " << *failure << '\n';
    return ExitStatus::Failure;
  }
  return view.partial ? ExitStatus::Failure : ExitStatus::Success;
}

}  // namespace

std::optional<std::string> LabRefusal(const LabRequest& o) {
  if ((o.exact || o.keep == kBestPlay) && !DependsOnGradesOnly(o.goal)) {
    return report::GradeGoalsOnlyText(o.goal);
  }
  if (o.chance && !o.exact) return "--chance needs --exact";
  if (o.chance && !(*o.chance > 0 && *o.chance < 1)) return "--chance must lie between 0 and 1";
  if (o.trials == 0 && !o.exact) return "--trials 0 simulates nothing: add --exact or --compare";
  if (o.trials < 0 || o.trials > kMostLabTrials) return "--trials must be 0 to 20,000,000";
  // One output would silently take the other's place.
  if (o.csv == kStandardOutput && o.json) return "--csv - and --json both write to standard output: name a file for --csv";
  if (!o.csv.empty() && o.csv != kStandardOutput && !o.plot.empty() && SameFile(o.csv, o.plot))
    return "--csv and --plot name the same file '" + o.plot + "': name two files";
  return std::nullopt;
}

lab::PlanSource PlansFor(bool noCache, std::ostream& err, const std::string& command) {
  return [cache = PlanCacheFor(noCache, err, command)](const Goal& goal, const Effort& effort) {
    return plans::SolveOrLoad(goal, cache, effort);
  };
}

plans::PlanCacheOptions PlanCacheFor(bool noCache, std::ostream& err, const std::string& command) {
  return {!noCache, {}, [&err, command](const std::string& why) {
            err << command << ": " << why << '\n';
          }};
}

ExitStatus RunLab(const LabRequest& o, const LabStreams& io) {
  if (const auto refusal = LabRefusal(o)) {
    io.err << "korvane-sim lab: " << *refusal << '\n';
    return ExitStatus::Usage;
  }
  if (const auto refusal = OutputRefusal(o)) {
    io.err << "korvane-sim lab: " << *refusal << '\n';
    return ExitStatus::Failure;
  }
  // From here on Ctrl-C stops the work and the report says how far it got.
  const InterruptGuard interrupt;
  PlannedStrategy planned = Plan(o, io);
  planned.strategy.budget = o.budget;
  planned.strategy.maxAttempts = o.maxAttempts;
  RunOutcome run = RunWeapons(o, planned.strategy, interrupt, io);
  if (run.reason == StopReason::TooLong) return RefuseLongRun(o, run, io.err);
  std::optional<report::LabChart> chart;
  if (!o.plot.empty()) chart.emplace(run.records, o.budget);
  bool exactCut = false;
  const std::optional<ExactDistributions> dists =
      run.reason == StopReason::Interrupted
          ? std::nullopt
          : Distributions(o, planned, interrupt, io, NeededBy(o, chart), exactCut);
  return Report(o, {std::move(run), &planned, dists ? &*dists : nullptr, exactCut, std::move(chart)},
                io);
}

}  // namespace korvane
