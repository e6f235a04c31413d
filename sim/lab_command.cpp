// korvane-sim lab: many simulated weapons following a strategy to a goal.

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "lab/cost_table.h"
#include "lab/distribution.h"
#include "lab/exact.h"
#include "lab/money_text.h"
#include "lab/monte_carlo.h"
#include "lab/plot/cost_chart.h"
#include "lab/run_pace.h"
#include "lab/statistics.h"
#include "lab/strategies.h"
#include "sim/commands.h"
#include "sim/lab_compare.h"

namespace korvane {

namespace {

using namespace lab;
using Clock = std::chrono::steady_clock;

constexpr int kUsageError = 2;
constexpr int kFailure = 1;
constexpr int kHistogramBins = 60;
// Points of an exact cumulative curve on the chart: smooth at any size.
constexpr std::size_t kExactCurvePoints = 1500;
constexpr std::int64_t kMaxTrials = 20'000'000;
constexpr double kMoneyAxisScale = 10'000.0;  // the chart's money axis counts 万两
// The run is judged from this long after its start until every thread has
// finished a weapon, and refused as soon as it would take longer than
// kLongRun without --force.
constexpr double kProbeSeconds = 2.0;
constexpr double kLongRun = 3600.0;
constexpr auto kTick = std::chrono::milliseconds(100);
constexpr double kBarDelay = 1.0;  // a run shorter than this shows no bar

// The cores the machine offers, at least 1.
int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

struct LabOptions {
  std::string goal;
  std::string keep = "none";
  std::int64_t trials = 100'000;
  std::uint64_t seed = 1;
  int threads = Cores();
  std::string budget;  // as typed; empty: none
  std::int64_t maxAttempts = 100'000'000;
  bool exact = false;
  double chance = 0;  // 0: not asked
  bool compare = false;
  bool json = false;
  bool quiet = false;
  bool force = false;
  std::string csv;
  std::string plot;
};

// The first Ctrl-C of a run. A signal handler can reach nothing but a
// process-wide flag; InterruptGuard sets it up and reads it.
constinit std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted.store(true); }

// Turns the first Ctrl-C during a run into a request to stop; the handler
// then resets itself, so a second Ctrl-C ends the process at once as usual.
// A Ctrl-C the caller set to be ignored stays ignored. The earlier
// disposition is put back when the guard goes.
class InterruptGuard {
 public:
  InterruptGuard() {
    interrupted.store(false);
    sigaction(SIGINT, nullptr, &previous_);
    if (previous_.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
  }
  ~InterruptGuard() { sigaction(SIGINT, &previous_, nullptr); }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  bool Interrupted() const { return interrupted.load(); }

 private:
  struct sigaction previous_ {};
};

enum class StopReason { None, Interrupted, TooLong };

// What the workers and the watcher of a run share.
struct RunStatus {
  std::atomic<std::int64_t> done{0};
  std::atomic<bool> stop{false};
  StopReason reason = StopReason::None;  // written by the watcher only
  double estimate = 0;                   // seconds, once judged
};

// Watches a run on a thread of its own: stops it on Ctrl-C, judges its length
// after its first seconds (stopping it when too long, unless forced), and
// draws a progress bar on a terminal.
class RunWatcher {
 public:
  RunWatcher(RunStatus& status, const InterruptGuard& interrupt, std::int64_t total, int threads,
             bool force, bool bar)
      : status_(status),
        interrupt_(interrupt),
        total_(total),
        threads_(threads),
        force_(force),
        bar_(bar),
        start_(Clock::now()) {
    thread_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
  }
  // Stops watching once the run has returned; ends the bar's line.
  ~RunWatcher() {
    thread_.request_stop();
    thread_.join();
    if (shown_)
      std::cerr << '\r' << ProgressLine(status_.done.load(), total_, Elapsed()) << "\x1b[K\n";
  }
  RunWatcher(const RunWatcher&) = delete;
  RunWatcher& operator=(const RunWatcher&) = delete;

 private:
  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  void Watch(std::stop_token stop) {
    bool settled = false;  // every thread has finished a weapon: the pace is known
    std::mutex mutex;      // only for the wait, which ends early when the run returns
    std::unique_lock lock(mutex);
    std::condition_variable_any wake;
    while (!status_.stop.load()) {
      if (wake.wait_for(lock, stop, kTick, [&stop] { return stop.stop_requested(); })) return;
      const double elapsed = Elapsed();
      if (interrupt_.Interrupted()) return Stop(StopReason::Interrupted);
      if (!settled && elapsed >= kProbeSeconds) {
        settled = status_.done.load() >= std::min<std::int64_t>(threads_, total_);
        status_.estimate = EstimateRunSeconds(elapsed, status_.done.load(), total_, threads_);
        if (status_.estimate > kLongRun && !force_) return Stop(StopReason::TooLong);
      }
      if (bar_ && elapsed >= kBarDelay) {
        shown_ = true;
        std::cerr << '\r' << ProgressLine(status_.done.load(), total_, elapsed) << "\x1b[K"
                  << std::flush;
      }
    }
  }

  void Stop(StopReason reason) {
    status_.reason = reason;
    status_.stop.store(true);
    if (reason == StopReason::Interrupted) {
      std::cerr << (shown_ ? "\n" : "")
                << "korvane-sim lab: stopping; the weapons finished so far will be reported "
                   "(Ctrl-C again to quit at once)\n";
      shown_ = false;
    }
  }

  RunStatus& status_;
  const InterruptGuard& interrupt_;
  std::int64_t total_;
  int threads_;
  bool force_;
  bool bar_;
  Clock::time_point start_;
  bool shown_ = false;
  std::jthread thread_;
};

struct RunOutcome {
  std::vector<TrialRecord> records;  // unfinished ones when stopped early
  StopReason reason = StopReason::None;
  double estimate = 0;
  double seconds = 0;
};

RunOutcome RunWeapons(const LabOptions& o, const Strategy& st) {
  RunOutcome out;
  out.records.resize(static_cast<std::size_t>(o.trials));
  RunStatus status;
  const auto start = Clock::now();
  {
    const InterruptGuard interrupt;
    const bool bar = !o.quiet && isatty(STDERR_FILENO);
    // Threads beyond the cores do not make the run faster.
    const RunWatcher watcher(status, interrupt, o.trials, std::min(o.threads, Cores()), o.force,
                             bar);
    RunTrialsTo(
        st, o.seed, o.trials, o.threads,
        [&](std::int64_t i, const TrialResult& r) {
          out.records[static_cast<std::size_t>(i)] = TrialRecord(r);
          status.done.fetch_add(1, std::memory_order_relaxed);
        },
        &status.stop);
  }
  out.reason = status.reason;
  out.estimate = status.estimate;
  out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return out;
}

// --- The report ---

nlohmann::json OrNull(bool present, const nlohmann::json& value) {
  return present ? value : nlohmann::json(nullptr);
}

nlohmann::json SummaryJson(const std::optional<Summary>& s) {
  nlohmann::json j;
  const Summary x = s.value_or(Summary{});
  j["mean"] = OrNull(s.has_value(), x.mean);
  j["ci95"] = OrNull(s.has_value(), {x.ci95.low, x.ci95.high});
  for (const auto& [name, value] : {std::pair{"p50", x.p50},
                                    {"p75", x.p75},
                                    {"p90", x.p90},
                                    {"p95", x.p95},
                                    {"p99", x.p99},
                                    {"max", x.max}}) {
    j[name] = OrNull(s.has_value(), value);
  }
  return j;
}

// The exact distributions' figures: percentiles, and the chances the options ask about.
void AddExactDistributions(nlohmann::json& exact, const LabOptions& o, const Strategy& st,
                           const ExactDistributions& d) {
  nlohmann::json money, attempts;
  for (double q : kReportedPercentiles) {
    const std::string name = "p" + std::to_string(static_cast<int>(std::lround(q * 100)));
    const auto m = d.money.Percentile(q);
    const auto a = d.attempts.Percentile(q);
    money[name] = m ? nlohmann::json(std::llround(*m)) : nlohmann::json(nullptr);
    attempts[name] = a ? nlohmann::json(std::llround(*a)) : nlohmann::json(nullptr);
  }
  exact["percentiles"] = {{"money", money}, {"attempts", attempts}};
  exact["moneyRelativeError"] = kMoneyTickError;
  if (st.budget) {
    const auto within = d.money.KnownWithin(static_cast<double>(*st.budget));
    exact["withinBudget"] = within ? nlohmann::json(*within) : nlohmann::json(nullptr);
  }
  if (o.chance > 0) {
    const auto budget = d.money.Percentile(o.chance);
    exact["budgetForChance"] = {{"chance", o.chance},
                                {"money", budget ? nlohmann::json(std::llround(*budget)) : nlohmann::json(nullptr)}};
  }
}

nlohmann::json ReportJson(const LabOptions& o, const Strategy& st, const LabSummary& s,
                          const ExactResult* exact, const ExactDistributions* dists, bool partial) {
  const Interval rate95 = s.successRate95.value_or(Interval{});
  nlohmann::json j{
      {"goal", GoalName(st.goal)},
      {"keep", StrategyName(st)},
      {"trials", s.trials},
      {"requestedTrials", o.trials},
      {"partial", partial},
      {"seed", o.seed},
      {"threads", o.threads},
      {"reached", s.reached},
      {"overBudget", s.overBudget},
      {"attemptCap", s.attemptCap},
      {"successRate", OrNull(s.successRate.has_value(), s.successRate.value_or(0))},
      {"successRateCi95", OrNull(s.successRate95.has_value(), {rate95.low, rate95.high})},
      {"money", SummaryJson(s.money)},
      {"attempts", SummaryJson(s.attempts)},
      {"reverts", SummaryJson(s.reverts)}};
  j["budget"] = st.budget ? nlohmann::json(*st.budget) : nlohmann::json(nullptr);
  if (exact) {
    j["exact"] = {
        {"money", exact->money}, {"attempts", exact->attempts}, {"reverts", exact->reverts}};
    if (dists) AddExactDistributions(j["exact"], o, st, *dists);
  }
  return j;
}

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f %%", 100.0 * share);
  return text;
}

void PrintOutcomeLines(std::ostream& out, const Strategy& st, const LabSummary& s) {
  out << "reached the goal: " << GroupedNumber(s.reached) << " of " << GroupedNumber(s.trials)
      << " weapons";
  if (s.successRate && s.successRate95) {
    out << ", " << Percent(*s.successRate) << " (95 % confidence: " << Percent(s.successRate95->low)
        << " to " << Percent(s.successRate95->high) << ')';
  }
  out << '\n';
  if (s.overBudget) out << "stopped by the budget: " << GroupedNumber(s.overBudget) << '\n';
  if (s.attemptCap) {
    out << "stopped at " << GroupedNumber(st.maxAttempts)
        << " attempts: " << GroupedNumber(s.attemptCap) << '\n';
  }
}

// The chances the options ask about, from the exact money distribution.
void PrintExactChances(std::ostream& out, const LabOptions& o, const Strategy& st,
                       const ExactDistributions& d) {
  if (st.budget) {
    const auto within = d.money.KnownWithin(static_cast<double>(*st.budget));
    out << "exact chance of reaching the goal within " << MoneyFigure(*st.budget) << ": "
        << (within ? Percent(*within) : std::string("beyond what was worked out")) << '\n';
  }
  if (o.chance > 0) {
    const auto budget = d.money.Percentile(o.chance);
    out << "exact budget that reaches the goal with a " << Percent(o.chance) << " chance: "
        << (budget ? MoneyFigure(std::llround(*budget)) : std::string("beyond what was worked out"))
        << '\n';
  }
}

void PrintReport(std::ostream& out, const LabOptions& o, const Strategy& st, const LabSummary& s,
                 const ExactResult* exact, const ExactDistributions* dists, const RunOutcome& run) {
  if (run.reason == StopReason::Interrupted) {
    out << "partial: stopped by Ctrl-C after " << GroupedNumber(s.trials) << " of "
        << GroupedNumber(o.trials) << " weapons; the figures cover those only\n";
  }
  char line[256];
  std::snprintf(line, sizeof line, "%s, keep %s: %s weapons, seed %llu, %d threads, %.2f s\n",
                GoalName(st.goal).c_str(), StrategyName(st).c_str(),
                GroupedNumber(s.trials).c_str(), static_cast<unsigned long long>(o.seed), o.threads,
                run.seconds);
  out << line;
  if (st.budget) out << "budget: " << MoneyFigure(*st.budget) << " per weapon\n";
  if (o.trials == 0) {
    out << "no weapon simulated (--trials 0): the exact figures alone\n";
  } else {
    PrintOutcomeLines(out, st, s);
  }
  if (!s.money && !exact) {
    out << "\nwhat reaching the goal cost: none, as no weapon reached it\n";
    return;
  }
  out << "\nwhat reaching the goal cost:\n" << RenderCostTable(CostRows(s, exact, dists));
  if (exact) {
    out << "exact: the exact engine's figures for this goal and keep rule"
        << (st.budget ? ", without the budget" : "");
    if (dists) out << "; exact money percentiles within " << kMoneyTickError * 100 << " %";
    out << '\n';
  }
  if (dists) PrintExactChances(out, o, st, *dists);
}

void WriteCsv(const std::string& path, std::uint64_t seed,
              const std::vector<TrialRecord>& records) {
  std::ofstream csv(path);
  if (!csv) throw std::runtime_error("cannot write '" + path + "'");
  csv << "trial,generatorSeed,end,money,attempts,reverts\n";
  static constexpr const char* kEnds[] = {"reached", "budget", "cap"};
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!records[i].Finished()) continue;
    const TrialResult r = records[i].Result();
    csv << i << ',' << TrialSeed(seed, i) << ',' << kEnds[static_cast<int>(r.end)] << ',' << r.money
        << ',' << r.attempts << ',' << r.reverts << '\n';
  }
  if (!csv.flush()) throw std::runtime_error("cannot write '" + path + "'");
}

// A run where no weapon reached the goal has nothing to draw: say so and
// leave no empty file behind.
void WritePlot(const std::string& path, const Strategy& st, const CostChartData& data,
               const LabSummary& s) {
  if (data.histogram.counts.empty()) {
    std::filesystem::remove(path);
    std::cerr << "korvane-sim lab: no weapon reached the goal, no plot written\n";
    return;
  }
  ChartText text;
  text.title = "Money to reach " + GoalName(st.goal) + " (keep " + StrategyName(st) +
               "): " + GroupedNumber(s.reached) + " of " + GroupedNumber(s.trials) +
               " weapons reached it";
  text.xTitle = "money spent (万两)";
  text.xScale = kMoneyAxisScale;
  WriteCostChart(data, text, path);
}

// Takes the run's records and lets go of them before the chart, whose
// drawing library would otherwise add its memory on top of theirs.
void Report(const LabOptions& o, const Strategy& st, RunOutcome run, const ExactResult* exact,
            const ExactDistributions* dists) {
  const LabSummary summary = SummarizeTrials(run.records);
  const bool partial = run.reason == StopReason::Interrupted;
  if (o.json) {
    std::cout << ReportJson(o, st, summary, exact, dists, partial).dump() << '\n';
  } else {
    PrintReport(std::cout, o, st, summary, exact, dists, run);
  }
  std::cout.flush();
  if (!o.csv.empty()) WriteCsv(o.csv, o.seed, run.records);
  if (o.plot.empty()) return;
  CostChartData chart{MoneyHistogram(run.records, kHistogramBins), summary.trials, st.budget, {}};
  if (dists) {
    const int step = std::max<int>(1, static_cast<int>(dists->money.ByTick().size() / kExactCurvePoints));
    for (const auto& [money, chance] : CumulativeMoney(dists->money, step))
      chart.exact.push_back({money, chance});
  }
  std::vector<TrialRecord>().swap(run.records);
  WritePlot(o.plot, st, chart, summary);
}

// An output file checked before the run, so that a long run does not fail at
// its end; one the check made is removed again when the run is refused.
struct OutputFile {
  std::string path;
  bool made = false;

  static OutputFile Probe(const std::string& path) {
    if (path.empty()) return {};
    const bool existed = std::filesystem::exists(path);
    std::ofstream probe(path, std::ios::app);
    if (!probe) throw std::runtime_error("cannot write '" + path + "'");
    return {path, !existed};
  }
  void Discard() const {
    if (made) std::filesystem::remove(path);
  }
};

PlannedStrategy MakeStrategy(const LabOptions& o) {
  PlannedStrategy planned = PlanStrategy(*ParseGoal(o.goal), o.keep, o.exact);
  if (!o.budget.empty()) planned.strategy.budget = *ParseMoney(o.budget);
  planned.strategy.maxAttempts = o.maxAttempts;
  return planned;
}

int RefuseLongRun(const LabOptions& o, const RunOutcome& run) {
  std::cerr << "korvane-sim lab: this run would take about " << DurationText(run.estimate) << " ("
            << GroupedNumber(o.trials) << " weapons on " << o.threads
            << " threads, judged from its first " << DurationText(run.seconds)
            << "); ask for fewer --trials or a lower --max-attempts, or add --force to run it "
               "anyway\n";
  return kUsageError;
}

// The option combinations the lab refuses, with the reason; nothing when
// the options make sense together.
std::optional<std::string> Refusal(const LabOptions& o, const Goal& goal) {
  if ((o.exact || o.keep == kOptimalName || o.compare) && !DependsOnGradesOnly(goal)) {
    return "--exact, --compare and --keep optimal cover the goals gold:K and silver:N; " + o.goal +
           " depends on bonuses";
  }
  if (o.chance > 0 && !o.exact) return "--chance needs --exact";
  if (o.trials == 0 && !o.exact && !o.compare) {
    return "--trials 0 simulates nothing: add --exact or --compare";
  }
  return std::nullopt;
}

int RunLab(const LabOptions& o) {
  const Goal goal = *ParseGoal(o.goal);
  if (const auto refusal = Refusal(o, goal)) {
    std::cerr << "korvane-sim lab: " << *refusal << '\n';
    return kUsageError;
  }
  if (o.compare) return CompareStrategies(goal, {o.trials, o.seed, o.threads, o.json}, std::cout);
  const OutputFile csv = OutputFile::Probe(o.csv);
  const OutputFile plot = OutputFile::Probe(o.plot);
  const PlannedStrategy planned = MakeStrategy(o);
  const Strategy& st = planned.strategy;
  RunOutcome run = RunWeapons(o, st);
  if (run.reason == StopReason::TooLong) {
    csv.Discard();
    plot.Discard();
    return RefuseLongRun(o, run);
  }
  const bool partial = run.reason == StopReason::Interrupted;
  std::optional<ExactDistributions> dists;
  if (o.exact) {
    const double budget = st.budget ? static_cast<double>(*st.budget) : 0.0;
    dists = DistributionsOf(st.goal, *PolicyOf(st), {std::max(0.99, o.chance), budget});
  }
  Report(o, st, std::move(run), planned.exact ? &*planned.exact : nullptr, dists ? &*dists : nullptr);
  return partial ? kFailure : 0;
}

// --- The options ---

// Accepts what ParseGoal accepts; CLI11 shows the message on a mismatch.
CLI::Validator GoalValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (ParseGoal(text)) return {};
        return "goal must be gold:K (K 1 to 8), silver:N (N 1 to 8), silver8 or bonus:S (S 1 to "
               "312), not '" +
               text + "'";
      },
      "GOAL");
}

// CLI11 would wrap "-1" round to the largest seed.
CLI::Validator SeedValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t seed = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
        if (!text.empty() && ec == std::errc{} && ptr == end) return {};
        return "seed must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
      },
      "SEED");
}

CLI::Validator BudgetValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto amount = ParseMoney(text);
        if (amount && *amount >= 1) return {};
        return "budget must be an amount of at least 1 两, such as " + std::string(kMoneyForms) +
               "; not '" + text + "'";
      },
      "MONEY");
}

CLI::Validator PlotNameValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (ChartFormatOf(text)) return {};
        return "plot file name must end in .png or .svg, not '" + text + "'";
      },
      "FILE");
}

void AddRunOptions(CLI::App& lab, LabOptions& o) {
  lab.add_option("--goal", o.goal,
                 "gold:K (hold K Gold stars), silver:N (N Silver-or-Gold stars; silver8 all eight) "
                 "or bonus:S (the stars' attack bonuses sum to S %)")
      ->required()
      ->check(GoalValidator());
  lab.add_option("--keep", o.keep,
                 "Stars kept at a revert: none, gold, silver+ or best (at eight stars), or "
                 "optimal (best play, grade goals)")
      ->check(CLI::IsMember(StrategyNames()))
      ->capture_default_str();
  lab.add_option("--trials", o.trials, "Simulated weapons")
      ->check(CLI::Range(std::int64_t{0}, kMaxTrials))
      ->capture_default_str();
  lab.add_option("--seed", o.seed, "Run seed; the same seed gives the same result on any threads")
      ->check(SeedValidator())
      ->capture_default_str();
  lab.add_option("--threads", o.threads, "Worker threads (default: every core)")
      ->check(CLI::Range(1, 1024));
  lab.add_option("--budget", o.budget,
                 "Stop a weapon that would spend more 两 than this: 20000000, 20,000,000, 2e7, "
                 "20M or 2000万")
      ->check(BudgetValidator());
  lab.add_option("--max-attempts", o.maxAttempts, "Stop a weapon after this many attempts")
      ->check(CLI::Range(std::int64_t{1}, TrialRecord::kMaxAttempts))
      ->capture_default_str();
  lab.add_flag("--force", o.force, "Run even when the run would take more than an hour");
}

void AddOutputOptions(CLI::App& lab, LabOptions& o) {
  lab.add_flag("--exact", o.exact,
               "Also the exact expected money, attempts and reverts, their percentiles and, with "
               "--budget, the exact chance within it");
  lab.add_option("--chance", o.chance,
                 "With --exact: the budget that reaches the goal with this chance (e.g. 0.9)")
      ->check(CLI::Range(1e-9, 1.0 - 1e-9));
  lab.add_flag(
      "--compare", o.compare,
      "Every keep rule and best play side by side (exact, and simulated when --trials > 0)");
  lab.add_flag("--json", o.json, "One JSON object on standard output");
  lab.add_flag("--quiet", o.quiet,
               "No progress bar (there is none unless standard error is a "
               "terminal)");
  lab.add_option("--csv", o.csv, "Write one row per weapon to this CSV file");
  lab.add_option("--plot", o.plot,
                 "Write a histogram of the money with the chance of reaching the goal within "
                 "each amount (.png or .svg)")
      ->check(PlotNameValidator());
}

}  // namespace

void RegisterLabCommand(CLI::App& app, int& exitCode) {
  CLI::App* lab = app.add_subcommand("lab", "Simulate many weapons following a strategy to a goal");
  auto o = std::make_shared<LabOptions>();
  AddRunOptions(*lab, *o);
  AddOutputOptions(*lab, *o);
  lab->footer(
      "Each weapon is rolled fresh and enhanced until the goal holds; at eight stars it\n"
      "reverts, keeping what --keep picks (at most four), and goes on. A run that would\n"
      "take more than an hour is refused unless --force is given; Ctrl-C stops a run and\n"
      "reports the weapons finished so far, marked partial (exit status 1).\n"
      "Examples:\n"
      "  korvane-sim lab --goal gold:3 --keep gold --exact\n"
      "  korvane-sim lab --goal bonus:150 --keep best --budget 2000万 --plot cost.png");
  lab->callback([o, &exitCode] {
    try {
      exitCode = RunLab(*o);
    } catch (const std::exception& e) {
      std::cerr << "korvane-sim lab: " << e.what() << '\n';
      exitCode = kFailure;
    }
  });
}

}  // namespace korvane
