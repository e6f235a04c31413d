#include "report/lab_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>

#include "lab/monte_carlo.h"
#include "lab/optimal.h"
#include "report/cost_table.h"
#include "report/money_text.h"
#include "report/percentiles.h"

namespace korvane::report {

namespace {

using lab::LabSummary;
using lab::Summary;

Json SummaryJson(const std::optional<Summary>& s) {
  Json j;
  j["mean"] = s ? Json(s->mean) : Json(nullptr);
  j["ci95"] = s ? Json::array({s->ci95.low, s->ci95.high}) : Json(nullptr);
  for (std::size_t i = 0; i < lab::kReportedCount; ++i)
    j[PercentileKey(lab::kReportedPercentiles[i])] = s ? Json(s->percentiles[i]) : Json(nullptr);
  j["max"] = s ? Json(s->max) : Json(nullptr);
  return j;
}

// A whole amount read off an exact distribution, or null beyond it.
Json Rounded(const std::optional<double>& value) {
  return value ? Json(std::llround(*value)) : Json(nullptr);
}

// Where each reported money percentile is proven to lie, the clock's error
// included, in whole 两 rounded outwards: [low, high], or null where it is not.
Json PercentileBoundsJson(const lab::PaidDistribution& money) {
  Json j;
  for (const double q : lab::kReportedPercentiles) {
    const auto proven = money.CertainPercentile(q, lab::kMoneyTickError);
    j[PercentileKey(q)] = proven ? Json::array({static_cast<std::int64_t>(std::floor(proven->low)),
                                                static_cast<std::int64_t>(std::ceil(proven->high))})
                                 : Json(nullptr);
  }
  return j;
}

// The farthest a proven money percentile reaches from the exact one, as a
// share of it; nothing where a percentile worked out is not proven.
std::optional<double> ProvenWithin(const lab::PaidDistribution& money) {
  double widest = 0;
  for (const double q : lab::kReportedPercentiles) {
    const auto exact = money.Percentile(q);
    if (!exact || *exact <= 0) continue;
    const auto proven = money.CertainPercentile(q, lab::kMoneyTickError);
    if (!proven) return std::nullopt;
    widest = std::max({widest, (*exact - proven->low) / *exact, (proven->high - *exact) / *exact});
  }
  return widest;
}

Json ExactJson(const LabRun& run) {
  const lab::Cost& e = *run.exact;
  Json j{{"money", e.money}, {"attempts", e.attempts}, {"reverts", e.reverts}};
  const lab::ExactDistributions* d = run.distributions;
  if (!d) return j;
  j["moneyRelativeError"] = lab::kMoneyTickError;
  j["percentiles"] = {{"money", PercentilesJson(d->money)}, {"attempts", PercentilesJson(d->attempts)}};
  j["percentileBounds"] = {{"money", PercentileBoundsJson(d->money)}};
  if (run.budget) {
    const double budget = static_cast<double>(*run.budget);
    j["withinBudget"] = OrNull(d->money.KnownWithin(budget));
    j["withinBudgetRange"] = ChanceRangeJson(d->money.WithinRange(budget));
    const lab::ChanceRange proven = d->money.CertainWithin(budget, lab::kMoneyTickError);
    j["withinBudgetBounds"] = Json::array({proven.low, proven.high});
  }
  if (run.chance)
    j["budgetForChance"] = {{"chance", *run.chance}, {"money", Rounded(d->money.Percentile(*run.chance))}};
  return j;
}

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f %%", kPercent * share);
  return text;
}

void OutcomeLines(std::ostream& out, const LabRun& run) {
  const LabSummary& s = run.summary;
  out << "reached the goal: " << GroupedNumber(s.reached) << " of " << GroupedNumber(s.trials)
      << " weapons";
  if (s.successRate && s.successRate95) {
    out << ", " << Percent(*s.successRate) << " (95 % confidence: " << Percent(s.successRate95->low)
        << " to " << Percent(s.successRate95->high) << ')';
  }
  out << '\n';
  if (s.overBudget) out << "stopped by the budget: " << GroupedNumber(s.overBudget) << '\n';
  if (s.attemptCap) {
    out << "stopped at " << GroupedNumber(run.maxAttempts)
        << " attempts: " << GroupedNumber(s.attemptCap) << '\n';
  }
}

// A chance as far as it is known: itself, or the two ends it lies between
// where it was not worked out that far.
std::string RangeText(const lab::ChanceRange& range) {
  const std::string low = Percent(range.low), high = Percent(range.high);
  if (low == high) return low;
  return "between " + low + " and " + high + " (not worked out that far)";
}

// Whether a figure the run reads lies beyond what was worked out. The money
// is carried as far as the run reads; only Ctrl-C leaves it short of that.
bool AnyBlank(const LabRun& run) {
  const lab::Needed read = FiguresRead(run.budget, run.chance);
  const lab::ExactDistributions& d = *run.distributions;
  return !d.money.Answers(read) || !d.attempts.Answers({read.chance, 0});
}

// Where a figure was not worked out, how far the money was: exact figures
// beyond it are left blank.
void WorkedOutLine(std::ostream& out, const LabRun& run) {
  const lab::PaidDistribution& money = run.distributions->money;
  if (money.Complete() || !AnyBlank(run)) return;
  const double end = money.KnownUpTo();
  out << "exact money figures worked out up to " << MoneyText(end) << ", within which "
      << Percent(money.Within(end)) << " of weapons reach the goal; blank ones lie beyond\n";
}

// How closely the money percentiles are proven: the clock's error where they
// were carried to, more where they lie in a repeating tail.
void ProvenLine(std::ostream& out, const lab::PaidDistribution& money) {
  const auto within = ProvenWithin(money);
  if (!within) {
    out << "exact money percentiles within " << lab::kMoneyTickError * kPercent
        << " % of the clock's figures; some lie in a tail not proven\n";
    return;
  }
  char share[32];
  std::snprintf(share, sizeof share, "%.2g", *within * kPercent);
  out << "exact money percentiles certified within " << share << " %\n";
}

// The chances the run asked about, from the exact money distribution.
void ExactChanceLines(std::ostream& out, const LabRun& run) {
  const lab::PaidDistribution& money = run.distributions->money;
  if (run.budget) {
    const lab::ChanceRange within = money.WithinRange(static_cast<double>(*run.budget));
    out << "exact chance of reaching the goal within " << MoneyText(static_cast<double>(*run.budget))
        << ": " << RangeText(within) << '\n';
  }
  if (run.chance) {
    // Not reached where it was worked out: it lies further on.
    const auto budget = money.Percentile(*run.chance);
    const std::string beyond = "more than " + MoneyText(money.KnownUpTo()) + " (not worked out that far)";
    out << "exact budget that reaches the goal with a " << Percent(*run.chance)
        << " chance: " << (budget ? MoneyText(*budget) : beyond) << '\n';
  }
}

void HeaderLines(std::ostream& out, const LabRun& run) {
  if (run.partial && run.summary.trials < run.requestedTrials) {
    out << "partial: stopped by Ctrl-C after " << GroupedNumber(run.summary.trials) << " of "
        << GroupedNumber(run.requestedTrials) << " weapons; the figures cover those only\n";
  } else if (run.partial) {
    out << "partial: stopped by Ctrl-C during the exact work; exact figures beyond what was "
           "worked out are left blank\n";
  }
  out << lab::GoalName(run.goal) << ", keep " << run.strategy << ": ";
  if (run.requestedTrials == 0) {
    out << "no weapon simulated, the exact figures alone (--trials N simulates some besides)\n";
  } else {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", run.seconds);
    out << GroupedNumber(run.summary.trials) << " weapons, seed " << run.seed << ", " << run.threads
        << " threads, " << seconds << '\n';
  }
  if (run.budget) out << "budget: " << MoneyText(static_cast<double>(*run.budget)) << " per weapon\n";
}

}  // namespace

Json ChanceRangeJson(const lab::ChanceRange& range) {
  return {{"low", range.low}, {"high", range.high}};
}

lab::Needed FiguresRead(const std::optional<std::int64_t>& budget,
                        const std::optional<double>& chance) {
  const double highest = lab::kReportedPercentiles.back();
  return {chance ? std::max(highest, *chance) : highest,
          budget ? static_cast<double>(*budget) : 0.0};
}

Json PercentilesJson(const lab::PaidDistribution& d) {
  Json j;
  for (double q : lab::kReportedPercentiles) j[PercentileKey(q)] = Rounded(d.Percentile(q));
  return j;
}

Json LabJson(const LabRun& run) {
  const LabSummary& s = run.summary;
  Json j{{"goal", lab::GoalName(run.goal)},
         {"keep", run.strategy},
         {"trials", s.trials},
         {"requestedTrials", run.requestedTrials},
         {"partial", run.partial},
         {"seed", run.seed},
         {"threads", run.threads},
         {"budget", OrNull(run.budget)},
         {"reached", s.reached},
         {"overBudget", s.overBudget},
         {"attemptCap", s.attemptCap},
         {"successRate", OrNull(s.successRate)}};
  j["successRateCi95"] = s.successRate95
                             ? Json::array({s.successRate95->low, s.successRate95->high})
                             : Json(nullptr);
  j["money"] = SummaryJson(s.money);
  j["attempts"] = SummaryJson(s.attempts);
  j["reverts"] = SummaryJson(s.reverts);
  if (run.exact) j["exact"] = ExactJson(run);
  return j;
}

std::string LabText(const LabRun& run) {
  std::ostringstream out;
  HeaderLines(out, run);
  if (run.requestedTrials > 0) OutcomeLines(out, run);
  if (!run.summary.money && !run.exact) {
    out << "\nwhat reaching the goal cost: none, as no weapon reached it\n";
    return out.str();
  }
  const lab::Cost* exact = run.exact ? &*run.exact : nullptr;
  const auto rows = CostRows(run.summary, exact, run.distributions);
  if (exact && run.budget && run.requestedTrials > 0) {
    // The simulated weapons stopped at the budget; the exact figures do not:
    // two questions, two tables.
    out << "\nwhat reaching the goal within the budget cost (simulated):\n"
        << RenderCostTable(CostRows(run.summary, nullptr)) << "\nexact, without the budget (every "
        << "weapon goes on until it reaches the goal):\n" << RenderExactTable(rows);
  } else if (run.requestedTrials == 0) {
    // Nothing was simulated: columns of "none" would only hide the figures.
    out << "\nwhat reaching the goal costs, exactly:\n" << RenderExactTable(rows);
  } else {
    out << "\nwhat reaching the goal cost:\n" << RenderCostTable(rows);
    if (exact) out << "exact: the exact engine's figures for this goal and keep rule\n";
  }
  if (run.distributions) {
    ProvenLine(out, run.distributions->money);
    WorkedOutLine(out, run);
    ExactChanceLines(out, run);
  }
  return out.str();
}

void WriteTrialsCsv(std::ostream& csv, std::uint64_t seed,
                    const std::vector<lab::TrialRecord>& records) {
  static constexpr const char* kEnds[] = {"reached", "budget", "cap"};
  csv << "trial,generatorSeed,end,money,attempts,reverts\n";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!records[i].Finished()) continue;
    const lab::TrialResult r = records[i].Result();
    csv << i << ',' << lab::TrialSeed(seed, i) << ',' << kEnds[static_cast<int>(r.end)] << ','
        << r.money << ',' << r.attempts << ',' << r.reverts << '\n';
  }
}

std::string OutOfReachLine(const lab::Goal& goal, double expectedMoney, const std::string& strategy) {
  if (!(expectedMoney > lab::kOutOfReachMoney)) return {};
  return lab::GoalName(goal) + " costs about " + MoneyText(expectedMoney) + " on average under " +
         strategy + ": practically out of reach (more than " + MoneyText(lab::kOutOfReachMoney) + ")";
}

}  // namespace korvane::report
