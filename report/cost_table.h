#pragma once

// The table of what reaching the goal cost, as the lab prints it: a row per
// figure (mean, its 95 % margin, percentiles, maximum), a column per quantity
// (money, attempts, reverts) for the simulated weapons and, where the exact
// engine gives a figure, a labelled "exact" column beside it.

#include <optional>
#include <string>
#include <vector>

#include "lab/distribution.h"
#include "lab/exact.h"
#include "lab/statistics.h"

namespace korvane::report {

// How a row's figures are written.
enum class FigureKind {
  Mean,    // one decimal: 1956万9365.1两, 994.7
  Margin,  // a mean's 95 % margin, one decimal: ±2万9947.3两, ±1.7
  Whole,   // a percentile or maximum: 1956万9365两, 995
};

struct FigureCell {
  std::optional<double> sampled;  // nothing: "none" (no weapon reached the goal)
  std::optional<double> exact;    // nothing: left blank
};

struct FigureRow {
  std::string label;
  FigureKind kind = FigureKind::Whole;
  FigureCell money;
  FigureCell attempts;
  FigureCell reverts;
};

// The rows for a run: mean, 95 % margin, p50, p75, p90, p95, p99 and maximum
// of the weapons that reached the goal, with the exact means from `exact`
// and the exact percentiles of money and attempts from `distributions`, each
// where given.
std::vector<FigureRow> CostRows(const lab::LabSummary& summary, const lab::Cost* exact,
                                const lab::ExactDistributions* distributions = nullptr);

// The rows as text, one line each after a header line, every column lined up
// on screen (a Chinese character takes two cells). A quantity gets its exact
// column when some row has an exact figure for it.
std::string RenderCostTable(const std::vector<FigureRow>& rows);

// The exact figures of the rows alone, as a table of their own: a column per
// quantity that has one, a line per row that has one.
std::string RenderExactTable(const std::vector<FigureRow>& rows);

}  // namespace korvane::report
