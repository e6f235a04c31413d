/*
 * Turns sampled summaries, and exact results where given, into a plain text table of money,
 * attempts and reverts. CostRows builds the rows as numbers and leaves a figure unset where its
 * source has none. RenderCostTable then passes them through Cells, which writes each figure as
 * text, and Align, which pads the text into columns. The kind on each row decides how its numbers
 * are written, and kQuantities fixes the order of the columns.
 */
#include "lab/cost_table.h"

#include <algorithm>
#include <cmath>

#include "lab/money_text.h"

namespace korvane::lab {

namespace {

constexpr int kDecimals = 1;
constexpr std::size_t kGap = 2;          // blanks between columns
constexpr char32_t kFirstWide = 0x1100;  // from here on, treated as two cells wide

using Line = std::vector<std::string>;

// Screen cells a UTF-8 text takes: two for a Chinese character, one otherwise.
std::size_t DisplayWidth(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence's length and its own low bits: 0xC2 means two bytes and
    // leaves 2, so "±" (C2 B1) becomes 0xB1, one cell.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The size check stops a sequence cut off at the end of the text from being read past it.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    width += code >= kFirstWide ? 2 : 1;
    i += length;
  }
  return width;
}

std::string MoneyCell(FigureKind kind, double value) {
  switch (kind) {
    case FigureKind::Mean:
      return MoneyMeanFigure(value);
    case FigureKind::Margin:
      return "±" + MoneyMeanFigure(value);
    case FigureKind::Whole:
      break;
  }
  // Whole figures are rounded to the nearest integer, halves away from zero.
  return MoneyFigure(std::llround(value));
}

std::string CountCell(FigureKind kind, double value) {
  switch (kind) {
    case FigureKind::Mean:
      return GroupedDecimal(value, kDecimals);
    case FigureKind::Margin:
      return "±" + GroupedDecimal(value, kDecimals);
    case FigureKind::Whole:
      break;
  }
  return GroupedNumber(std::llround(value));
}

// Pairs a column's heading with the member it reads and its writer, so one loop in Cells serves
// all three quantities.
struct Quantity {
  const char* name;
  FigureCell FigureRow::*cell;
  std::string (*write)(FigureKind, double);
};

constexpr Quantity kQuantities[] = {{"money", &FigureRow::money, MoneyCell},
                                    {"attempts", &FigureRow::attempts, CountCell},
                                    {"reverts", &FigureRow::reverts, CountCell}};

// One row with an exact figure is enough to give the quantity a second column.
bool HasExact(const std::vector<FigureRow>& rows, const Quantity& q) {
  return std::any_of(rows.begin(), rows.end(),
                     [&q](const FigureRow& r) { return (r.*q.cell).exact.has_value(); });
}

// The header and one line per row, cell by cell.
std::vector<Line> Cells(const std::vector<FigureRow>& rows) {
  // The header starts with an empty cell above the labels, so row r is written to line r + 1.
  std::vector<Line> lines{{""}};
  for (const FigureRow& row : rows) lines.push_back({row.label});
  for (const Quantity& q : kQuantities) {
    const bool exact = HasExact(rows, q);
    lines[0].push_back(q.name);
    if (exact) lines[0].push_back("exact");
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const FigureCell& cell = rows[r].*q.cell;
      lines[r + 1].push_back(cell.sampled ? q.write(rows[r].kind, *cell.sampled) : "none");
      // A row without an exact figure still gets an empty cell, which keeps every line as long as
      // the header; Align sizes its widths from the header alone.
      if (exact) lines[r + 1].push_back(cell.exact ? q.write(rows[r].kind, *cell.exact) : "");
    }
  }
  return lines;
}

// The label column on the left, every other column to the right.
std::string Align(const std::vector<Line>& lines) {
  std::vector<std::size_t> widths(lines[0].size(), 0);
  for (const Line& line : lines) {
    for (std::size_t c = 0; c < line.size(); ++c) {
      widths[c] = std::max(widths[c], DisplayWidth(line[c]));
    }
  }
  std::string text;
  for (const Line& line : lines) {
    std::string out = line[0] + std::string(widths[0] - DisplayWidth(line[0]), ' ');
    for (std::size_t c = 1; c < line.size(); ++c) {
      // The subtraction cannot wrap below zero, since widths[c] is the largest width in that
      // column.
      out += std::string(kGap + widths[c] - DisplayWidth(line[c]), ' ') + line[c];
    }
    // Empty cells at the end leave only padding. On a wholly blank line the search gives npos, and
    // npos + 1 is 0, so everything is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    text += out + '\n';
  }
  return text;
}

// One row of figures picked from the three summaries.
template <class Pick>
FigureRow Row(std::string label, FigureKind kind, const LabSummary& s, Pick pick) {
  auto cell = [&pick](const std::optional<Summary>& summary) {
    FigureCell c;
    if (summary) c.sampled = pick(*summary);
    return c;
  };
  return {std::move(label), kind, cell(s.money), cell(s.attempts), cell(s.reverts)};
}

// Half the interval's width: 90 to 110 gives 10, shown as ±10 around the mean.
double Margin(const Summary& s) { return (s.ci95.high - s.ci95.low) / 2; }

}  // namespace

std::vector<FigureRow> CostRows(const LabSummary& s, const ExactResult* exact,
                                const ExactDistributions* distributions) {
  using K = FigureKind;
  // Percentiles travel as doubles like the means; whole numbers up to 2^53 survive this and the
  // later rounding unchanged.
  auto whole = [](std::int64_t v) { return static_cast<double>(v); };
  std::vector<FigureRow> rows{
      Row("mean", K::Mean, s, [](const Summary& x) { return x.mean; }),
      Row("± (95 % confidence)", K::Margin, s, Margin),
      Row("median (p50)", K::Whole, s, [&](const Summary& x) { return whole(x.p50); }),
      Row("p75", K::Whole, s, [&](const Summary& x) { return whole(x.p75); }),
      Row("p90", K::Whole, s, [&](const Summary& x) { return whole(x.p90); }),
      Row("p95", K::Whole, s, [&](const Summary& x) { return whole(x.p95); }),
      Row("p99", K::Whole, s, [&](const Summary& x) { return whole(x.p99); }),
      Row("max", K::Whole, s, [&](const Summary& x) { return whole(x.max); })};
  if (exact) {
    rows[0].money.exact = exact->money;
    rows[0].attempts.exact = exact->attempts;
    rows[0].reverts.exact = exact->reverts;
  }
  if (distributions) {
    // Row 2 is the median, so the rows from there on must follow the order of
    // kReportedPercentiles. Reverts get no exact percentile here, only the exact mean above.
    for (std::size_t i = 0; i < kReportedPercentiles.size(); ++i) {
      rows[2 + i].money.exact = distributions->money.Percentile(kReportedPercentiles[i]);
      rows[2 + i].attempts.exact = distributions->attempts.Percentile(kReportedPercentiles[i]);
    }
  }
  return rows;
}

std::string RenderCostTable(const std::vector<FigureRow>& rows) { return Align(Cells(rows)); }

}  // namespace korvane::lab
