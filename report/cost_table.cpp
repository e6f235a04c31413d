/*
 * Turns the lab's summaries into rows of optional figures, and those rows into aligned text.
 * CostRows takes the sampled figures from the three summaries, then adds exact means and
 * percentiles to the same rows where the caller has them. Both renderers pass the rows through
 * Cells, which works quantity by quantity and appends one cell to each line, so the lines stay
 * equally long for AlignColumns.
 */
#include "report/cost_table.h"

#include <algorithm>
#include <cmath>

#include "report/money_text.h"
#include "report/percentiles.h"
#include "report/text_table.h"

namespace korvane::report {

using namespace lab;

namespace {

std::string MoneyCell(FigureKind kind, double value) {
  switch (kind) {
    case FigureKind::Mean:
      return MoneyText(value, kMeanDecimals);
    case FigureKind::Margin:
      return MarginText(value, kMeanDecimals);
    case FigureKind::Whole:
      break;
  }
  return MoneyText(value);
}

std::string CountCell(FigureKind kind, double value) {
  switch (kind) {
    case FigureKind::Mean:
      return CountText(value, kMeanDecimals);
    case FigureKind::Margin:
      return "±" + CountText(value, kMeanDecimals);
    case FigureKind::Whole:
      break;
  }
  return CountText(value);
}

// Pairs a column's name with the FigureRow member it reads and the function that writes it, so
// Cells handles money and plain counts in one loop.
struct Quantity {
  const char* name;
  FigureCell FigureRow::*cell;
  std::string (*write)(FigureKind, double);
};

constexpr Quantity kQuantities[] = {{"money", &FigureRow::money, MoneyCell},
                                    {"attempts", &FigureRow::attempts, CountCell},
                                    {"reverts", &FigureRow::reverts, CountCell}};

bool HasExact(const std::vector<FigureRow>& rows, const Quantity& q) {
  return std::any_of(rows.begin(), rows.end(),
                     [&q](const FigureRow& r) { return (r.*q.cell).exact.has_value(); });
}

// The header and one line per row, cell by cell; rows without any exact
// figure are left out of an exact-only table.
std::vector<TableLine> Cells(const std::vector<FigureRow>& rows, bool exactOnly) {
  std::vector<TableLine> lines{{""}};
  for (const FigureRow& row : rows) lines.push_back({row.label});
  for (const Quantity& q : kQuantities) {
    const bool exact = HasExact(rows, q);
    if (exactOnly && !exact) continue;
    if (!exactOnly) lines[0].push_back(q.name);
    // With money and attempts exact, the full table's header reads money, exact, attempts, exact,
    // reverts; the exact-only one reads money, attempts.
    if (exact) lines[0].push_back(exactOnly ? q.name : "exact");
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const FigureCell& cell = rows[r].*q.cell;
      if (!exactOnly) lines[r + 1].push_back(cell.sampled ? q.write(rows[r].kind, *cell.sampled) : "none");
      // A row without an exact figure still gets an empty cell, or its later cells would slide one
      // column left.
      if (exact) lines[r + 1].push_back(cell.exact ? q.write(rows[r].kind, *cell.exact) : "");
    }
  }
  if (!exactOnly) return lines;
  // The label is skipped in the test. When no quantity has an exact figure, the header has no
  // further cells either, so it goes too and no lines remain.
  std::erase_if(lines, [](const TableLine& line) {
    return std::all_of(line.begin() + 1, line.end(), [](const std::string& c) { return c.empty(); });
  });
  return lines;
}

// One row of figures picked from the three summaries.
template <class Pick>
FigureRow Row(std::string label, FigureKind kind, const LabSummary& s, Pick pick) {
  // A missing summary leaves the cell empty without calling pick; the full table then shows
  // "none".
  auto cell = [&pick](const std::optional<Summary>& summary) {
    FigureCell c;
    if (summary) c.sampled = pick(*summary);
    return c;
  };
  return {std::move(label), kind, cell(s.money), cell(s.attempts), cell(s.reverts)};
}

// Half the interval's width: 990 to 1000 gives 5, written "±5.0" for a count.
double Margin(const Summary& s) { return (s.ci95.high - s.ci95.low) / 2; }

}  // namespace

std::vector<FigureRow> CostRows(const LabSummary& s, const Cost* exact,
                                const ExactDistributions* distributions) {
  using K = FigureKind;
  std::vector<FigureRow> rows{Row("mean", K::Mean, s, [](const Summary& x) { return x.mean; }),
                              Row("± (95 % confidence)", K::Margin, s, Margin)};
  // The same index must select the label, the sampled percentile and the exact one.
  for (std::size_t i = 0; i < kReportedCount; ++i) {
    FigureRow row = Row(PercentileLabel(kReportedPercentiles[i]), K::Whole, s,
                        [i](const Summary& x) { return static_cast<double>(x.percentiles[i]); });
    if (distributions) {
      row.money.exact = distributions->money.Percentile(kReportedPercentiles[i]);
      row.attempts.exact = distributions->attempts.Percentile(kReportedPercentiles[i]);
    }
    rows.push_back(std::move(row));
  }
  rows.push_back(Row("max", K::Whole, s, [](const Summary& x) { return static_cast<double>(x.max); }));
  // The exact means go into the first row, so "mean" has to stay in front.
  if (exact) {
    rows.front().money.exact = exact->money;
    rows.front().attempts.exact = exact->attempts;
    rows.front().reverts.exact = exact->reverts;
  }
  return rows;
}

std::string RenderCostTable(const std::vector<FigureRow>& rows) {
  return AlignColumns(Cells(rows, false));
}

std::string RenderExactTable(const std::vector<FigureRow>& rows) {
  return AlignColumns(Cells(rows, true));
}

}  // namespace korvane::report
