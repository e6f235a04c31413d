/*
 * Turns the results of a run into counts, means, percentiles, intervals and histograms. The
 * templates take their values through a callback, so a plain vector and one figure of the packed
 * records go through the same code without being copied out. MomentsOf() goes first: its least and
 * greatest values set the digits SelectRanks() has to search and the bin width in HistogramOf().
 * The values are walked several times for one summary, so they must stay unchanged until it
 * returns.
 */
#include "lab/statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace korvane::lab {

namespace {

constexpr double kZ95 = 1.96;  // two-sided 95 % point of the normal law
constexpr std::int64_t kHundred = 100;

// Percentiles are found a 16-bit digit at a time: one pass over the values
// per digit, with a count per digit value, so memory does not grow with the
// number of values.
constexpr int kDigitBits = 16;
constexpr std::size_t kDigitValues = std::size_t{1} << kDigitBits;
constexpr int kValueBits = 64;

// A ForEach is called with a function and calls it with every value, always
// in the same order.

struct Moments {
  // The bounds start at the opposite extremes so that the first value replaces both; with a count
  // of 0 they mean nothing.
  std::int64_t count = 0;
  std::int64_t low = std::numeric_limits<std::int64_t>::max();
  std::int64_t high = std::numeric_limits<std::int64_t>::min();
  double mean = 0;
  double squares = 0;  // sum of squared distances from the mean
};

// Needs two passes, since the squared distances can only be summed once the mean is known. No
// values leave the mean at 0 and skip the division.
template <class ForEach>
Moments MomentsOf(const ForEach& forEach) {
  Moments m;
  double sum = 0;
  forEach([&](std::int64_t v) {
    ++m.count;
    sum += static_cast<double>(v);
    m.low = std::min(m.low, v);
    m.high = std::max(m.high, v);
  });
  if (m.count == 0) return m;
  m.mean = sum / static_cast<double>(m.count);
  forEach([&](std::int64_t v) { m.squares += std::pow(static_cast<double>(v) - m.mean, 2); });
  return m;
}

// The distance of v above the least value, as an unsigned number.
std::uint64_t Offset(std::int64_t v, std::int64_t low) {
  // Unsigned subtraction wraps, so the distance is right even where the signed one would overflow:
  // from -3 to 5 it is 8, and from the least to the greatest 64-bit value it still fits.
  return static_cast<std::uint64_t>(v) - static_cast<std::uint64_t>(low);
}

// The digit whose values hold rank `left` (1 = least) of the counted values;
// `left` becomes the rank within that digit's values.
std::uint64_t PickDigit(const std::int64_t* counts, std::int64_t& left) {
  // Needs 1 <= left <= the sum of the counts, or the loop runs past the last digit. With counts 2,
  // 0, 3 and rank 3, it steps over the first two digits and returns digit 2 with rank 1 left.
  std::uint64_t digit = 0;
  while (counts[digit] < left) left -= counts[digit++];
  return digit;
}

// The values at the given ranks (1 = least) among the values between `low`
// and `high`, by narrowing one digit per pass.
template <class ForEach>
std::vector<std::int64_t> SelectRanks(const ForEach& forEach, std::int64_t low, std::int64_t high,
                                      std::vector<std::int64_t> left) {
  // Starts at the highest digit the span uses, to save passes: a span of 70000 starts at shift 16
  // and takes two, one below 65536 takes one. The first test ends the loop at shift 48, since
  // shifting a 64-bit number by 64 is undefined.
  const std::uint64_t span = Offset(high, low);
  int shift = 0;
  while (shift + kDigitBits < kValueBits && (span >> (shift + kDigitBits)) != 0)
    shift += kDigitBits;
  std::vector<std::uint64_t> prefix(left.size(), 0);  // the digits above `shift` found so far
  // One block of 65536 counts per rank, 512 KiB each, so that all ranks are narrowed in the same
  // pass.
  std::vector<std::int64_t> counts(left.size() * kDigitValues);
  for (;; shift -= kDigitBits) {
    std::fill(counts.begin(), counts.end(), 0);
    forEach([&](std::int64_t v) {
      const std::uint64_t u = Offset(v, low);
      // The top digit has nothing above it, and the shift by 64 it would need is undefined. In the
      // first pass this is 0 for every value, which matches the empty prefixes.
      const std::uint64_t above = shift + kDigitBits >= kValueBits ? 0 : u >> (shift + kDigitBits);
      const std::size_t digit = (u >> shift) & (kDigitValues - 1);
      for (std::size_t t = 0; t < left.size(); ++t) {
        if (above == prefix[t]) ++counts[t * kDigitValues + digit];
      }
    });
    // Each rank now counts only among the values that share its longer prefix, which are the ones
    // the next pass counts for it.
    for (std::size_t t = 0; t < left.size(); ++t) {
      prefix[t] = (prefix[t] << kDigitBits) | PickDigit(&counts[t * kDigitValues], left[t]);
    }
    if (shift == 0) break;
  }
  std::vector<std::int64_t> values;
  for (std::uint64_t p : prefix) {
    // Undoes Offset() with the same wrapping arithmetic, so a negative least value comes back
    // right.
    values.push_back(static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + p));
  }
  return values;
}

template <class ForEach>
std::optional<Summary> SummaryOf(const ForEach& forEach) {
  const Moments m = MomentsOf(forEach);
  if (m.count == 0) return std::nullopt;
  Summary s;
  s.count = m.count;
  s.mean = m.mean;
  const auto n = static_cast<double>(m.count);
  // The sample variance divides by n - 1, so a single value would divide by zero; its interval is
  // the mean alone.
  const double halfWidth = m.count > 1 ? kZ95 * std::sqrt(m.squares / (n - 1) / n) : 0.0;
  s.ci95 = {s.mean - halfWidth, s.mean + halfWidth};
  std::vector<std::int64_t> ranks;
  // Rounds p % of the count up to a whole rank: the median of 5 values is (250 + 99) / 100 = rank
  // 3. For p from 1 to 100 the rank stays within 1 and the count, as PickDigit() needs.
  for (std::int64_t p : kReportedPercent) ranks.push_back((p * m.count + kHundred - 1) / kHundred);
  const auto v = SelectRanks(forEach, m.low, m.high, ranks);
  std::copy(v.begin(), v.end(), s.percentiles.begin());
  s.max = m.high;
  return s;
}

template <class ForEach>
Histogram HistogramOf(const ForEach& forEach, int bins) {
  Histogram h;
  const Moments m = MomentsOf(forEach);
  if (m.count == 0 || bins < 1) return h;
  const auto low = static_cast<double>(m.low);
  // The floor of 1 keeps the width above zero when all values are equal. From 10 to 30 in 4 bins
  // the width is 5.
  const double width = std::max(1.0, static_cast<double>(m.high) - low) / bins;
  for (int i = 0; i <= bins; ++i) h.edges.push_back(low + width * i);
  h.counts.assign(static_cast<std::size_t>(bins), 0);
  forEach([&](std::int64_t v) {
    const auto bin = static_cast<int>((static_cast<double>(v) - low) / width);
    // The greatest value lands one past the end, as 30 does above with (30 - 10) / 5 = 4, and is
    // pulled back into the last bin.
    ++h.counts[static_cast<std::size_t>(std::clamp(bin, 0, bins - 1))];
  });
  return h;
}

// Calls a function with every value in a vector.
auto EachValue(const std::vector<std::int64_t>& values) {
  // Holds the vector by reference, so the vector must outlive the returned function.
  return [&values](const auto& f) {
    for (std::int64_t v : values) f(v);
  };
}

// Calls a function with one figure of every weapon that reached the goal.
template <class Figure>
auto EachReached(const std::vector<TrialRecord>& records, Figure figure) {
  return [&records, figure](const auto& f) {
    for (const TrialRecord& r : records) {
      if (r.Reached()) f((r.*figure)());
    }
  };
}

}  // namespace

std::int64_t Summary::Percentile(std::int64_t percent) const {
  for (std::size_t i = 0; i < kReportedCount; ++i) {
    if (kReportedPercent[i] == percent) return percentiles[i];
  }
  throw std::out_of_range("p" + std::to_string(percent) + " is not a reported percentile");
}

TrialRecord::TrialRecord(const TrialResult& result) {
  // Checked before packing, because the casts below would silently wrap a negative figure or cut
  // off a large one.
  if (result.end == TrialResult::End::Stopped || result.money < 0 || result.money > kMaxMoney ||
      result.attempts < 0 || result.attempts > kMaxAttempts || result.reverts < 0 ||
      result.reverts > kMaxReverts) {
    throw std::out_of_range("a weapon's figures do not fit its record");
  }
  // Money of at most 62 bits leaves the low two bits free for the end, so neither disturbs the
  // other: money 5 with end code 1 packs to 5 * 4 + 1 = 21.
  moneyAndEnd_ = static_cast<std::uint64_t>(result.money) << kEndBits |
                 static_cast<std::uint64_t>(result.end);
  attempts_ = static_cast<std::uint32_t>(result.attempts);
  reverts_ = static_cast<std::uint32_t>(result.reverts);
}

TrialResult TrialRecord::Result() const {
  return {static_cast<TrialResult::End>(EndCode()), Money(), Attempts(), Reverts()};
}

std::optional<Summary> Summarize(const std::vector<std::int64_t>& values) {
  return SummaryOf(EachValue(values));
}

Interval WilsonInterval(std::int64_t successes, std::int64_t trials) {
  if (trials < 1 || successes < 0 || successes > trials) {
    throw std::invalid_argument("a success rate needs 0 <= successes <= trials, trials >= 1");
  }
  const auto n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2 = kZ95 * kZ95;
  // The centre is pulled from p towards one half, more so for few trials. For 0 of 10, centre and
  // half are both about 0.139, giving 0 to about 0.277 rather than an empty interval.
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // At 0 or all successes an end falls exactly on 0 or 1, and rounding could carry it just
  // outside.
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Histogram MakeHistogram(const std::vector<std::int64_t>& values, int bins) {
  return HistogramOf(EachValue(values), bins);
}

Histogram MoneyHistogram(const std::vector<TrialRecord>& records, int bins) {
  return HistogramOf(EachReached(records, &TrialRecord::Money), bins);
}

std::vector<CumulativePoint> CumulativeShare(const Histogram& histogram, std::int64_t weapons) {
  std::vector<CumulativePoint> points;
  if (histogram.counts.empty()) return points;
  const std::int64_t counted =
      std::accumulate(histogram.counts.begin(), histogram.counts.end(), std::int64_t{0});
  if (weapons < counted) throw std::invalid_argument("a histogram of more weapons than the run");
  std::int64_t sum = 0;
  points.push_back({histogram.edges.front(), 0.0});
  for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
    sum += histogram.counts[i];
    // Divided by all weapons, not just those counted, so the curve need not end at 1: counts 3 and
    // 1 among 10 weapons give 0, 0.3 and 0.4.
    points.push_back(
        {histogram.edges[i + 1], static_cast<double>(sum) / static_cast<double>(weapons)});
  }
  return points;
}

LabSummary SummarizeTrials(const std::vector<TrialRecord>& records) {
  LabSummary s;
  for (const TrialRecord& r : records) {
    if (!r.Finished()) continue;
    ++s.trials;
    const TrialResult::End end = r.Result().end;
    if (end == TrialResult::End::Reached) ++s.reached;
    if (end == TrialResult::End::OverBudget) ++s.overBudget;
    if (end == TrialResult::End::AttemptCap) ++s.attemptCap;
  }
  // WilsonInterval() throws for zero trials, so without a finished weapon both rates stay unset.
  if (s.trials > 0) {
    s.successRate = static_cast<double>(s.reached) / static_cast<double>(s.trials);
    s.successRate95 = WilsonInterval(s.reached, s.trials);
  }
  s.money = SummaryOf(EachReached(records, &TrialRecord::Money));
  s.attempts = SummaryOf(EachReached(records, &TrialRecord::Attempts));
  s.reverts = SummaryOf(EachReached(records, &TrialRecord::Reverts));
  return s;
}

LabSummary SummarizeTrials(const std::vector<TrialResult>& results) {
  std::vector<TrialRecord> records;
  records.reserve(results.size());
  // Packing throws for a stopped weapon, so one such result makes the whole call fail instead of
  // being left out.
  for (const TrialResult& r : results) records.emplace_back(r);
  return SummarizeTrials(records);
}

}  // namespace korvane::lab
