// korvane-sim lab: many simulated weapons following a strategy to a goal.

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "lab/exact.h"
#include "lab/monte_carlo.h"
#include "lab/plot/cost_chart.h"
#include "lab/statistics.h"
#include "lab/strategies.h"
#include "sim/commands.h"
#include "sim/lab_compare.h"

namespace korvane {

namespace {

using namespace lab;

struct LabOptions {
  std::string goal;
  std::string keep = "none";
  std::int64_t trials = 100'000;
  std::uint64_t seed = 1;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::int64_t budget = 0;  // 0: none
  std::int64_t maxAttempts = 100'000'000;
  bool exact = false;
  bool compare = false;
  bool json = false;
  bool quiet = false;
  std::string csv;
  std::string plot;
};

constexpr int kHistogramBins = 60;

// A bar on standard error, drawn only once the run has taken a second.
class ProgressBar {
 public:
  ProgressBar(const std::atomic<std::int64_t>& done, std::int64_t total, bool enabled)
      : done_(done), total_(total) {
    if (enabled) thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  }
  ~ProgressBar() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    if (shown_) Draw(), std::cerr << '\n';
  }

 private:
  void Run(std::stop_token stop) {
    const auto start = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) continue;
      shown_ = true;
      Draw();
    }
  }
  void Draw() const {
    const std::int64_t done = done_.load();
    const int width = 40;
    const auto filled = static_cast<int>(width * done / std::max<std::int64_t>(total_, 1));
    std::cerr << "\r[" << std::string(filled, '#') << std::string(width - filled, '.') << "] "
              << done << '/' << total_ << " weapons" << std::flush;
  }

  const std::atomic<std::int64_t>& done_;
  std::int64_t total_;
  bool shown_ = false;
  std::jthread thread_;
};

nlohmann::json SummaryJson(const Summary& s) {
  return {{"mean", s.mean}, {"ci95", {s.ciLow, s.ciHigh}},
          {"p50", s.p50},   {"p90", s.p90},
          {"p99", s.p99},   {"max", s.max}};
}

nlohmann::json ReportJson(const LabOptions& o, const Strategy& st, const LabSummary& s,
                          const ExactResult* exact) {
  nlohmann::json j{{"goal", GoalName(st.goal)},
                   {"keep", StrategyName(st)},
                   {"trials", s.trials},
                   {"seed", o.seed},
                   {"threads", o.threads},
                   {"reached", s.reached},
                   {"overBudget", s.overBudget},
                   {"attemptCap", s.attemptCap},
                   {"successRate", s.successRate},
                   {"money", SummaryJson(s.money)},
                   {"attempts", SummaryJson(s.attempts)},
                   {"reverts", SummaryJson(s.reverts)}};
  j["budget"] = st.budget ? nlohmann::json(*st.budget) : nlohmann::json(nullptr);
  if (exact) {
    j["exact"] = {
        {"money", exact->money}, {"attempts", exact->attempts}, {"reverts", exact->reverts}};
  }
  return j;
}

void PrintSummaryLine(std::ostream& out, const char* name, const Summary& s, double exact) {
  char line[256];
  std::snprintf(line, sizeof line, "%-9s %16.1f  [%.1f, %.1f]  %12lld %12lld %12lld %12lld", name,
                s.mean, s.ciLow, s.ciHigh, static_cast<long long>(s.p50),
                static_cast<long long>(s.p90), static_cast<long long>(s.p99),
                static_cast<long long>(s.max));
  out << line;
  if (exact >= 0) {
    std::snprintf(line, sizeof line, "   exact %.1f", exact);
    out << line;
  }
  out << '\n';
}

void PrintReport(std::ostream& out, const LabOptions& o, const Strategy& st, const LabSummary& s,
                 const ExactResult* exact, double seconds) {
  char line[256];
  std::snprintf(line, sizeof line, "%s, keep %s: %lld weapons, seed %llu, %d threads, %.2f s\n",
                GoalName(st.goal).c_str(), StrategyName(st).c_str(),
                static_cast<long long>(s.trials), static_cast<unsigned long long>(o.seed),
                o.threads, seconds);
  out << line;
  if (st.budget) out << "budget: " << *st.budget << " 两 per weapon\n";
  std::snprintf(line, sizeof line, "reached the goal: %lld (%.3f %%)",
                static_cast<long long>(s.reached), 100.0 * s.successRate);
  out << line;
  if (s.overBudget) out << ", stopped by the budget: " << s.overBudget;
  if (s.attemptCap) out << ", stopped at " << st.maxAttempts << " attempts: " << s.attemptCap;
  out << "\n\nover the weapons that reached it:\n"
      << "                     mean  [95 % confidence]          median          p90          p99"
         "          max\n";
  PrintSummaryLine(out, "money", s.money, exact ? exact->money : -1);
  PrintSummaryLine(out, "attempts", s.attempts, exact ? exact->attempts : -1);
  PrintSummaryLine(out, "reverts", s.reverts, exact ? exact->reverts : -1);
  if (exact && st.budget) out << "(the exact figures are without the budget)\n";
}

void WriteCsv(const std::string& path, std::uint64_t seed,
              const std::vector<TrialResult>& results) {
  std::ofstream csv(path);
  if (!csv) throw std::runtime_error("cannot write '" + path + "'");
  csv << "trial,generatorSeed,end,money,attempts,reverts\n";
  static constexpr const char* kEnds[] = {"reached", "budget", "cap"};
  for (std::size_t i = 0; i < results.size(); ++i) {
    const TrialResult& r = results[i];
    csv << i << ',' << TrialSeed(seed, i) << ',' << kEnds[static_cast<int>(r.end)] << ',' << r.money
        << ',' << r.attempts << ',' << r.reverts << '\n';
  }
  if (!csv.flush()) throw std::runtime_error("cannot write '" + path + "'");
}

// A run where no weapon reached the goal has nothing to draw: say so and
// leave no empty file behind.
void WritePlot(const std::string& path, const Strategy& st,
               const std::vector<TrialResult>& results) {
  const auto money = MoneyOfReached(results);
  if (money.empty()) {
    std::filesystem::remove(path);
    std::cerr << "korvane-sim lab: no weapon reached the goal, no plot written\n";
    return;
  }
  ChartText text;
  text.title = "Money to reach " + GoalName(st.goal) + " (keep " + StrategyName(st) + "), " +
               std::to_string(money.size()) + " weapons";
  text.xTitle = "money spent (万两)";
  text.xScale = 10000.0;
  WriteCostChart(MakeHistogram(money, kHistogramBins), text, path);
}

void Report(const LabOptions& o, const Strategy& st, const std::vector<TrialResult>& results,
            const ExactResult* exact, double seconds) {
  const LabSummary summary = SummarizeTrials(results);
  if (o.json) {
    std::cout << ReportJson(o, st, summary, exact).dump() << '\n';
  } else {
    PrintReport(std::cout, o, st, summary, exact, seconds);
  }
  if (!o.csv.empty()) WriteCsv(o.csv, o.seed, results);
  if (!o.plot.empty()) WritePlot(o.plot, st, results);
}

// Fails before a long run, not after it, when an output file cannot be made.
void CheckWritable(const std::string& path) {
  if (path.empty()) return;
  std::ofstream probe(path, std::ios::app);
  if (!probe) throw std::runtime_error("cannot write '" + path + "'");
}

PlannedStrategy MakeStrategy(const LabOptions& o) {
  PlannedStrategy planned = PlanStrategy(*ParseGoal(o.goal), o.keep, o.exact);
  if (o.budget > 0) planned.strategy.budget = o.budget;
  planned.strategy.maxAttempts = o.maxAttempts;
  return planned;
}

int RunLab(const LabOptions& o) {
  const Goal goal = *ParseGoal(o.goal);
  if ((o.exact || o.keep == kOptimalName || o.compare) && !DependsOnGradesOnly(goal)) {
    std::cerr << "korvane-sim lab: --exact, --compare and --keep optimal cover the goals gold:K "
                 "and silver:N; "
              << o.goal << " depends on bonuses\n";
    return 2;
  }
  if (o.trials == 0 && !o.exact && !o.compare) {
    std::cerr << "korvane-sim lab: --trials 0 simulates nothing: add --exact or --compare\n";
    return 2;
  }
  if (o.compare) return CompareStrategies(goal, {o.trials, o.seed, o.threads, o.json}, std::cout);
  CheckWritable(o.csv);
  CheckWritable(o.plot);
  const PlannedStrategy planned = MakeStrategy(o);
  const Strategy& st = planned.strategy;
  const ExactResult* exact = planned.exact ? &*planned.exact : nullptr;
  const auto start = std::chrono::steady_clock::now();
  std::atomic<std::int64_t> done{0};
  std::vector<TrialResult> results;
  {
    ProgressBar bar(done, o.trials, !o.quiet);
    results = RunTrials(st, o.seed, o.trials, o.threads, &done);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Report(o, st, results, exact, seconds);
  return 0;
}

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

void AddOptions(CLI::App& lab, LabOptions& o) {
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
      ->check(CLI::Range(std::int64_t{0}, std::int64_t{20'000'000}))
      ->capture_default_str();
  lab.add_option("--seed", o.seed, "Run seed; the same seed gives the same result on any threads")
      ->check(SeedValidator())
      ->capture_default_str();
  lab.add_option("--threads", o.threads, "Worker threads (default: every core)")
      ->check(CLI::Range(1, 1024));
  lab.add_option("--budget", o.budget, "Stop a weapon that would spend more 两 than this")
      ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()));
  lab.add_option("--max-attempts", o.maxAttempts, "Stop a weapon after this many attempts")
      ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()))
      ->capture_default_str();
  lab.add_flag("--exact", o.exact, "Also the exact expected money, attempts and reverts");
  lab.add_flag("--compare", o.compare,
               "Every keep rule and best play side by side (exact, and simulated when --trials > 0)");
  lab.add_flag("--json", o.json, "One JSON object on standard output");
  lab.add_flag("--quiet", o.quiet, "No progress bar");
  lab.add_option("--csv", o.csv, "Write one row per weapon to this CSV file");
  lab.add_option("--plot", o.plot,
                 "Write a histogram of the money with its cumulative curve (PNG)");
}

}  // namespace

void RegisterLabCommand(CLI::App& app, int& exitCode) {
  CLI::App* lab = app.add_subcommand("lab", "Simulate many weapons following a strategy to a goal");
  auto o = std::make_shared<LabOptions>();
  AddOptions(*lab, *o);
  lab->footer(
      "Each weapon is rolled fresh and enhanced until the goal holds; at eight stars it\n"
      "reverts, keeping what --keep picks (at most four), and goes on.\n"
      "Examples:\n"
      "  korvane-sim lab --goal gold:3 --keep gold --exact\n"
      "  korvane-sim lab --goal bonus:150 --keep best --budget 5000000 --plot cost.png");
  lab->callback([o, &exitCode] {
    try {
      exitCode = RunLab(*o);
    } catch (const std::exception& e) {
      std::cerr << "korvane-sim lab: " << e.what() << '\n';
      exitCode = 1;
    }
  });
}

}  // namespace korvane
