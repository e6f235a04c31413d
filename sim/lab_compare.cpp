/*
 * Prices every named strategy exactly for one goal, simulates those whose expected work stays
 * under a limit, and writes them as a table or one JSON object. All rows are gathered before
 * anything is written, because the table measures each against the last. A simulation that was not
 * run travels as an empty optional, and each writer puts its own mark in its place.
 */
#include "sim/lab_compare.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "lab/statistics.h"
#include "lab/strategies.h"

namespace korvane {

namespace {

using namespace lab;
using Json = nlohmann::ordered_json;

// Attempts all of one strategy's weapons may take before its simulation is
// skipped: about a minute at the lab's pace.
constexpr double kMostSimulatedAttempts = 6e8;

struct Compared {
  std::string name;
  ExactResult exact;
  std::optional<LabSummary> simulated;
};

std::vector<Compared> Run(const Goal& goal, const CompareOptions& o) {
  std::vector<Compared> rows;
  for (const std::string& name : StrategyNames()) {
    const PlannedStrategy planned = PlanStrategy(goal, name, true);
    Compared row{name, *planned.exact, std::nullopt};
    // The expected total, not a measured one: with 100,000 weapons a strategy is simulated up to a
    // mean of 6,000 attempts each, since 6,000 times 100,000 is 6e8.
    const double attempts = planned.exact->attempts * static_cast<double>(o.trials);
    if (o.trials > 0 && attempts <= kMostSimulatedAttempts)
      row.simulated = SummarizeTrials(RunTrials(planned.strategy, o.seed, o.trials, o.threads));
    rows.push_back(std::move(row));
  }
  return rows;
}

Json SimulatedJson(const std::optional<LabSummary>& s) {
  // The means below are dereferenced unchecked, so a simulation in which no weapon reached the
  // goal has to leave here as null too.
  if (!s || s->reached == 0) return nullptr;
  return {{"successRate", *s->successRate},
          {"money", {{"mean", s->money->mean}, {"ci95", {s->money->ci95.low, s->money->ci95.high}}}},
          {"attempts", {{"mean", s->attempts->mean}, {"ci95", {s->attempts->ci95.low, s->attempts->ci95.high}}}}};
}

void WriteJson(const Goal& goal, const CompareOptions& o, const std::vector<Compared>& rows,
               std::ostream& out) {
  Json j{{"goal", GoalName(goal)}, {"trials", o.trials}, {"seed", o.seed}, {"strategies", Json::array()}};
  for (const Compared& r : rows) {
    j["strategies"].push_back(
        {{"keep", r.name},
         {"exact", {{"money", r.exact.money}, {"attempts", r.exact.attempts}, {"reverts", r.exact.reverts}}},
         {"simulated", SimulatedJson(r.simulated)}});
  }
  out << j.dump() << '\n';
}

void WriteTable(const Goal& goal, const CompareOptions& o, const std::vector<Compared>& rows,
                std::ostream& out) {
  char line[256];
  out << GoalName(goal) << ": every keep rule and best play, money in 两";
  if (o.trials > 0) out << ", " << o.trials << " simulated weapons each (seed " << o.seed << ")";
  out << "\n\n";
  std::snprintf(line, sizeof line, "%-9s %18s %16s %12s %20s %14s\n", "keep", "exact money",
                "exact attempts", "vs optimal", "simulated money", "sim. attempts");
  out << line;
  // Rows keep the order of StrategyNames, so "vs optimal" holds only while that list is not empty
  // and ends with best play. A row costing twice as much shows 2.00x.
  const double best = rows.back().exact.money;
  for (const Compared& r : rows) {
    // This print leaves the line open; the simulated columns and the newline come from one of the
    // two prints below.
    std::snprintf(line, sizeof line, "%-9s %18.0f %16.1f %11.2fx", r.name.c_str(), r.exact.money,
                  r.exact.attempts, r.exact.money / best);
    out << line;
    if (r.simulated && r.simulated->reached > 0) {
      std::snprintf(line, sizeof line, " %20.0f %14.1f\n", r.simulated->money->mean,
                    r.simulated->attempts->mean);
    } else {
      std::snprintf(line, sizeof line, " %20s %14s\n", o.trials > 0 ? "(too long)" : "-", "-");
    }
    out << line;
  }
}

}  // namespace

int CompareStrategies(const Goal& goal, const CompareOptions& options, std::ostream& out) {
  const std::vector<Compared> rows = Run(goal, options);
  if (options.json) {
    WriteJson(goal, options, rows, out);
  } else {
    WriteTable(goal, options, rows, out);
  }
  return 0;
}

}  // namespace korvane
