#pragma once

// What a lab run found, in the lab's three forms: the text table, one JSON
// object, and a CSV row per weapon.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lab/distribution.h"
#include "lab/exact.h"
#include "lab/statistics.h"
#include "report/json.h"

namespace korvane::report {

// One run's figures and the few facts about it that its reports state.
struct LabRun {
  lab::Goal goal;
  std::string strategy;                 // as reports name it: "gold", "optimal"…
  std::int64_t requestedTrials = 0;     // weapons asked for
  std::uint64_t seed = 1;
  int threads = 1;
  double seconds = 0;                   // wall time of the simulation
  bool partial = false;                 // stopped by Ctrl-C before the end
  std::optional<std::int64_t> budget;   // 两 per weapon
  std::int64_t maxAttempts = 0;         // attempts per weapon at most
  std::optional<double> chance;         // asked: the budget for this chance
  lab::LabSummary summary;
  std::optional<lab::Cost> exact;  // the exact means, when asked for
  const lab::ExactDistributions* distributions = nullptr;  // when asked for
};

// One JSON object, keys in this order: goal, keep, trials, requestedTrials,
// partial, seed, threads, budget, reached, overBudget, attemptCap,
// successRate, successRateCi95, money, attempts, reverts (each mean, ci95,
// p50 … p99, max; null when no weapon reached the goal) and, when asked
// for, exact (money, attempts, reverts, moneyRelativeError, percentiles,
// percentileBounds (where each money percentile is proven to lie, [low,
// high] in 两, or null), withinBudget (null where not worked out exactly),
// withinBudgetRange, withinBudgetBounds (the chance within the budget as
// proven, [low, high]), budgetForChance).
Json LabJson(const LabRun& run);

// The text report: what was run, how many weapons reached the goal, the
// table of what reaching it cost and, with the exact distributions, the
// chances asked about.
std::string LabText(const LabRun& run);

// A row per finished weapon: trial, generatorSeed, end (reached, budget or
// cap), money, attempts, reverts; after a header line.
void WriteTrialsCsv(std::ostream& csv, std::uint64_t seed,
                    const std::vector<lab::TrialRecord>& records);

// The chance of reaching the goal within a budget as far as it is known:
// {low, high}, equal where it was worked out exactly.
Json ChanceRangeJson(const lab::ChanceRange& range);

// The exact percentiles of one distribution: {p50, p75, p90, p95, p99}, each a
// whole amount or null beyond what was worked out.
Json PercentilesJson(const lab::PaidDistribution& distribution);

// What a report reads off the money: every reported percentile, the
// percentile of `chance` and the chance within `budget` where asked. Of the
// attempts it reads the same chance and no amount.
lab::Needed FiguresRead(const std::optional<std::int64_t>& budget,
                        const std::optional<double>& chance);

// The warning for a goal whose expected cost under a strategy is out of any
// player's reach ("gold:8 costs about 1.177×10^16两 under best play …"),
// stated once for every command; empty when the money is within reach.
std::string OutOfReachLine(const lab::Goal& goal, double expectedMoney, const std::string& strategy);

}  // namespace korvane::report
