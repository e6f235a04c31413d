#include "lab/statistics.h"

#include <algorithm>
#include <cmath>

namespace korvane::lab {

namespace {

// Nearest rank: the smallest value with at least p of the values at or below it.
std::int64_t Percentile(const std::vector<std::int64_t>& sorted, double p) {
  const auto n = static_cast<double>(sorted.size());
  const auto rank = static_cast<std::size_t>(std::ceil(p * n - 1e-9));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

Summary Summarize(std::vector<std::int64_t> values) {
  Summary s;
  if (values.empty()) return s;
  s.count = static_cast<std::int64_t>(values.size());
  const auto n = static_cast<double>(values.size());
  double sum = 0;
  for (std::int64_t v : values) sum += static_cast<double>(v);
  s.mean = sum / n;
  double squares = 0;
  for (std::int64_t v : values) squares += std::pow(static_cast<double>(v) - s.mean, 2);
  const double halfWidth = values.size() > 1 ? 1.96 * std::sqrt(squares / (n - 1) / n) : 0.0;
  s.ciLow = s.mean - halfWidth;
  s.ciHigh = s.mean + halfWidth;
  std::sort(values.begin(), values.end());
  s.p50 = Percentile(values, 0.5);
  s.p90 = Percentile(values, 0.9);
  s.p99 = Percentile(values, 0.99);
  s.max = values.back();
  return s;
}

Histogram MakeHistogram(const std::vector<std::int64_t>& values, int bins) {
  Histogram h;
  if (values.empty() || bins < 1) return h;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  const double low = static_cast<double>(*lo);
  const double width = std::max(1.0, static_cast<double>(*hi - *lo)) / bins;
  for (int i = 0; i <= bins; ++i) h.edges.push_back(low + width * i);
  h.counts.assign(static_cast<std::size_t>(bins), 0);
  for (std::int64_t v : values) {
    const auto bin = static_cast<int>((static_cast<double>(v) - low) / width);
    ++h.counts[static_cast<std::size_t>(std::clamp(bin, 0, bins - 1))];
  }
  return h;
}

std::vector<std::int64_t> MoneyOfReached(const std::vector<TrialResult>& results) {
  std::vector<std::int64_t> money;
  for (const TrialResult& r : results) {
    if (r.end == TrialResult::End::Reached) money.push_back(r.money);
  }
  return money;
}

LabSummary SummarizeTrials(const std::vector<TrialResult>& results) {
  LabSummary s;
  s.trials = static_cast<std::int64_t>(results.size());
  std::vector<std::int64_t> attempts, reverts;
  for (const TrialResult& r : results) {
    if (r.end == TrialResult::End::OverBudget) ++s.overBudget;
    if (r.end == TrialResult::End::AttemptCap) ++s.attemptCap;
    if (r.end != TrialResult::End::Reached) continue;
    attempts.push_back(r.attempts);
    reverts.push_back(r.reverts);
  }
  s.reached = static_cast<std::int64_t>(attempts.size());
  s.successRate = s.trials ? static_cast<double>(s.reached) / static_cast<double>(s.trials) : 0.0;
  s.money = Summarize(MoneyOfReached(results));
  s.attempts = Summarize(std::move(attempts));
  s.reverts = Summarize(std::move(reverts));
  return s;
}

}  // namespace korvane::lab
