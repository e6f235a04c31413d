#pragma once

// Summaries of what the simulated weapons paid: mean with its 95 % confidence
// interval, percentiles by nearest rank, the success rate with its 95 % Wilson
// interval, and a histogram. Weapons are kept as compact records, and the
// summaries read them in place: no copy of the run is made.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "lab/monte_carlo.h"
#include "lab/percentiles.h"

namespace korvane::lab {

// One weapon's outcome in 16 bytes, so that 20 million weapons take 320 MB.
// A default record stands for a weapon that never finished (a run stopped
// early).
class TrialRecord {
 public:
  // The most attempts a record holds. A weapon reverts at most once after
  // each attempt (never twice in a row, never before its first attempt), and
  // best play reverts after nearly every one, so a record holds as many
  // reverts as attempts.
  static constexpr std::int64_t kMaxAttempts = 0xFFFF'FFFF;
  static constexpr std::int64_t kMaxReverts = kMaxAttempts;
  // The most money a record holds: far above what kMaxAttempts attempts and
  // as many reverts can cost.
  static constexpr std::int64_t kMaxMoney = (std::int64_t{1} << 62) - 1;

  TrialRecord() = default;
  // Throws std::out_of_range for a negative figure, more than kMaxAttempts
  // attempts, kMaxReverts reverts or kMaxMoney 两, or a weapon that was
  // stopped.
  explicit TrialRecord(const TrialResult& result);

  bool Finished() const { return EndCode() != kNotRun; }
  // A finished weapon that reached the goal.
  bool Reached() const {
    return EndCode() == static_cast<std::uint64_t>(TrialResult::End::Reached);
  }
  // What the weapon got to; Stopped with no figures for an unfinished record.
  TrialResult Result() const;
  std::int64_t Money() const { return static_cast<std::int64_t>(moneyAndEnd_ >> kEndBits); }
  std::int64_t Attempts() const { return attempts_; }
  std::int64_t Reverts() const { return reverts_; }

 private:
  static constexpr int kEndBits = 2;
  // An unfinished record reads as a stopped weapon, which a record never holds.
  static constexpr auto kNotRun = static_cast<std::uint64_t>(TrialResult::End::Stopped);
  std::uint64_t EndCode() const { return moneyAndEnd_ & ((std::uint64_t{1} << kEndBits) - 1); }

  std::uint64_t moneyAndEnd_ = kNotRun;  // money above the two bits of the end
  std::uint32_t attempts_ = 0;
  std::uint32_t reverts_ = 0;
};

// A 95 % interval [low, high].
struct Interval {
  double low = 0;
  double high = 0;
};

struct Summary {
  std::int64_t count = 0;
  double mean = 0;
  Interval ci95;  // mean -/+ 1.96 standard errors; just the mean for one value
  // By kReportedPercent: pN is the smallest value with at least N % of the
  // values at or below it.
  std::array<std::int64_t, kReportedCount> percentiles{};

  // The percentile pN for N in kReportedPercent; throws std::out_of_range
  // for any other N.
  std::int64_t Percentile(std::int64_t percent) const;
  std::int64_t max = 0;
};

// Nothing for no values. A percentile pN is the smallest value with at least
// N % of the values at or below it.
std::optional<Summary> Summarize(const std::vector<std::int64_t>& values);

// The 95 % Wilson score interval of a success rate of `successes` in
// `trials`: inside [0, 1] and never empty, even at 0 or all successes.
// Throws std::invalid_argument unless 0 <= successes <= trials and trials >= 1.
Interval WilsonInterval(std::int64_t successes, std::int64_t trials);

struct Histogram {
  std::vector<double> edges;         // bins + 1 ascending bin edges
  std::vector<std::int64_t> counts;  // values in [edges[i], edges[i+1]), the last bin closed
};

// `bins` equal bins from the least to the greatest value; empty for no values.
Histogram MakeHistogram(const std::vector<std::int64_t>& values, int bins);

// MakeHistogram of the money of the weapons that reached the goal.
Histogram MoneyHistogram(const std::vector<TrialRecord>& records, int bins);

// A point of a cumulative distribution: the chance of having reached the goal
// having spent at most `money` 两.
struct CumulativePoint {
  double money = 0;
  double probability = 0;
};

// The share of all `weapons` weapons of a run, reached or not, that reached
// the goal within each edge of the histogram of their money: 0 at the first
// edge, the success rate at the last. Empty for an empty histogram. Throws
// std::invalid_argument when the histogram counts more than `weapons`.
std::vector<CumulativePoint> CumulativeShare(const Histogram& histogram, std::int64_t weapons);

struct LabSummary {
  std::int64_t trials = 0;  // finished weapons; unfinished records are left out
  std::int64_t reached = 0;
  std::int64_t overBudget = 0;
  std::int64_t attemptCap = 0;
  // Nothing without a finished weapon.
  std::optional<double> successRate;
  std::optional<Interval> successRate95;
  // Over the weapons that reached the goal: what reaching it cost. Nothing
  // when none did.
  std::optional<Summary> money;
  std::optional<Summary> attempts;
  std::optional<Summary> reverts;
};

LabSummary SummarizeTrials(const std::vector<TrialRecord>& records);
// The same for full results, every one finished.
LabSummary SummarizeTrials(const std::vector<TrialResult>& results);

}  // namespace korvane::lab
