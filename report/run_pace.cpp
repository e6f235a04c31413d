/*
 * Estimates how long a run takes and words its progress. EstimateRunSeconds works on plain
 * seconds; ProgressLine and ShareLine draw a bar through Bar and add the time left through
 * DurationText. Nothing is kept between calls: the caller passes the elapsed time and the progress
 * each time.
 */
#include "report/run_pace.h"

#include <algorithm>
#include <cmath>

#include "report/money_text.h"

namespace korvane::report {

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kBarWidth = 40;

// "N unit" then "M subunit" unless M is 0.
std::string TwoUnits(std::int64_t seconds, std::int64_t unit, const char* unitName,
                     std::int64_t subunit, const char* subunitName) {
  std::string text = GroupedNumber(seconds / unit) + unitName;
  // What is left after whole units, in whole subunits, with the remainder dropped: 99,999 s is 27
  // h and 2,799 s, hence 46 min, and the last 39 s go unsaid.
  const std::int64_t rest = seconds % unit / subunit;
  if (rest > 0) text += " " + std::to_string(rest) + subunitName;
  return text;
}

}  // namespace

double EstimateRunSeconds(double elapsed, std::int64_t done, std::int64_t total, int threads) {
  const auto weapons = static_cast<double>(total);
  // 50 of 200 weapons in 10 s gives 40 s. The max holds the result at `elapsed` should `done`
  // exceed `total`.
  if (done > 0) return std::max(elapsed, elapsed * weapons / static_cast<double>(done));
  // The ceiling counts rounds of weapons per thread: 100 weapons on 8 threads need 13 rounds. A
  // thread count below 1 is taken as 1, which avoids dividing by zero.
  return std::max(elapsed, elapsed * std::ceil(weapons / std::max(threads, 1)));
}

std::string DurationText(double seconds) {
  // Rounding comes before the unit is chosen, so 59.6 s reads "1 min" and not "60 s".
  const auto s = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0)));
  if (s < kMinute) return std::to_string(s) + " s";
  if (s < kHour) return TwoUnits(s, kMinute, " min", 1, " s");
  if (s < kDay) return TwoUnits(s, kHour, " h", kMinute, " min");
  return TwoUnits(s, kDay, s < 2 * kDay ? " day" : " days", kHour, " h");
}

namespace {

std::string Bar(std::int64_t filled) {
  // Without the clamp a count outside the bar would turn into an enormous string length in the
  // unsigned casts.
  filled = std::clamp<std::int64_t>(filled, 0, kBarWidth);
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "]";
}

}  // namespace

std::string ProgressLine(std::int64_t done, std::int64_t total, double elapsed) {
  // Integer division rounds down, so the bar is full no sooner than the last weapon: 43,776 of
  // 100,000 fills 17 of 40.
  std::string line = Bar(kBarWidth * done / std::max<std::int64_t>(total, 1)) + "  " +
                     GroupedNumber(done) + "/" + GroupedNumber(total) + " weapons";
  if (done == 0 || elapsed <= 0) return line;
  const double rate = static_cast<double>(done) / elapsed;
  line += "  " + GroupedNumber(std::llround(rate)) + "/s";
  if (done < total) {
    line += "  about " + DurationText(static_cast<double>(total - done) / rate) + " left";
  }
  return line;
}

std::string ShareLine(const std::string& what, double share, double elapsed) {
  share = std::clamp(share, 0.0, 1.0);
  // The bar rounds but the percentage is cut down: a share of 0.996 fills all 40 marks beside 99
  // %.
  std::string line = what + ": " + Bar(std::llround(kBarWidth * share)) + " " +
                     std::to_string(static_cast<int>(kPercent * share)) + " %";
  // At 0.75 after 30 s, 10 s are left. A share of 0 would divide by zero.
  if (share > 0 && share < 1 && elapsed > 0) line += "  about " + DurationText(elapsed * (1 - share) / share) + " left";
  return line;
}

}  // namespace korvane::report
