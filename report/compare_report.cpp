/*
 * Renders a comparison of strategies as JSON or as an aligned text table. Both forms walk the
 * strategies in their given order and measure exact money against the entry carrying best play's
 * name. Simulated figures are optional: the JSON puts null for them, while the table fills its
 * cells with a short word. CompareText and Line both decide on the extra columns, so change them
 * together.
 */
#include "report/compare_report.h"

#include <cstdio>
#include <map>
#include <vector>
#include <sstream>

#include "lab/strategies.h"
#include "report/money_text.h"
#include "report/text_table.h"

namespace korvane::report {

namespace {

// Best play's expected money, found by its name.
std::optional<double> OptimalMoney(const Comparison& c) {
  // A comparison stopped early may not contain best play yet; the ratio then becomes null in the
  // JSON and "-" in the table.
  for (const ComparedStrategy& s : c.strategies) {
    if (s.name == lab::kOptimalName) return s.exact.money;
  }
  return std::nullopt;
}

std::optional<double> VsOptimal(const Comparison& c, const ComparedStrategy& s) {
  const auto best = OptimalMoney(c);
  // The negated test turns away zero, negative and not-a-number alike before the division. Money
  // of 30 million against 20 million gives 1.5, shown as "1.50×".
  if (!best || !(*best > 0)) return std::nullopt;
  return s.exact.money / *best;
}

Json MeanJson(const lab::Summary& s) {
  return {{"mean", s.mean}, {"ci95", Json::array({s.ci95.low, s.ci95.high})}};
}

Json SimulatedJson(const std::optional<lab::LabSummary>& s) {
  // Money and attempts are needed together: if either is missing, the whole simulated entry is
  // null.
  if (!s || !s->money || !s->attempts) return nullptr;
  return {{"successRate", OrNull(s->successRate)},
          {"money", MeanJson(*s->money)},
          {"attempts", MeanJson(*s->attempts)}};
}

std::string Ratio(std::optional<double> ratio) {
  if (!ratio) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f×", *ratio);
  return text;
}

TableLine Line(const Comparison& c, const ComparedStrategy& s) {
  TableLine line{s.name, MoneyText(s.exact.money), CountText(s.exact.attempts, kMeanDecimals),
                 Ratio(VsOptimal(c, s))};
  if (s.simulated && s.simulated->money && s.simulated->attempts) {
    line.push_back(MoneyText(s.simulated->money->mean, kMeanDecimals));
    line.push_back(CountText(s.simulated->attempts->mean, kMeanDecimals));
  } else if (c.trials > 0) {
    line.push_back(s.tooLong ? "(too long)" : "none");
    line.push_back("-");
  }
  return line;
}

}  // namespace

Json CompareJson(const Comparison& c) {
  Json j{{"goal", lab::GoalName(c.goal)}, {"trials", c.trials}, {"seed", c.seed},
         {"partial", c.partial}, {"strategies", Json::array()}};
  for (const ComparedStrategy& s : c.strategies) {
    j["strategies"].push_back(
        {{"keep", s.name},
         {"exact", {{"money", s.exact.money}, {"attempts", s.exact.attempts}, {"reverts", s.exact.reverts}}},
         {"vsOptimal", OrNull(VsOptimal(c, s))},
         {"simulated", SimulatedJson(s.simulated)}});
  }
  return j;
}

namespace {

// Why several strategies need the same attempts to a Gold goal, when they do.
std::string SameAttemptsNote(const Comparison& c) {
  if (c.goal.kind != lab::Goal::Kind::GoldStars) return {};
  // Grouping by printed text puts 180.91 and 180.94 together, as a reader of the table sees them.
  // The map sorts its keys as text, so "1,200.0" comes before "180.9".
  std::map<std::string, std::vector<std::string>> byAttempts;  // as the table prints them
  for (const ComparedStrategy& s : c.strategies) byAttempts[CountText(s.exact.attempts, kMeanDecimals)].push_back(s.name);
  std::string note;
  for (const auto& [attempts, names] : byAttempts) {
    if (names.size() < 2) continue;
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i)
      joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    note += joined + " need the same " + attempts +
            " attempts: each keeps every Gold star, and only the Gold stars held and the luck decide when a "
            "Gold goal is reached; they differ in what the reverts and the dearer attempts at more stars cost\n";
  }
  // The leading newline sets the note apart from the table; an empty note stays empty, so the
  // caller can append it unconditionally.
  return note.empty() ? note : "\n" + note;
}

}  // namespace

std::string CompareText(const Comparison& c) {
  std::ostringstream out;
  if (c.partial) out << "partial: stopped by Ctrl-C; the strategies below are those finished\n";
  out << lab::GoalName(c.goal) << ": every keep rule and best play";
  if (c.trials > 0) out << ", " << GroupedNumber(c.trials) << " simulated weapons each (seed " << c.seed << ")";
  out << "\n\n";
  std::vector<TableLine> lines{{"keep", "exact money", "exact attempts", "vs optimal"}};
  // The heading gains its two columns on trials alone, while Line adds simulated cells whenever
  // they exist, so simulated results must come with a trial count above zero for rows to match.
  if (c.trials > 0) {
    lines.front().push_back("simulated money");
    lines.front().push_back("sim. attempts");
  }
  for (const ComparedStrategy& s : c.strategies) lines.push_back(Line(c, s));
  out << AlignColumns(lines);
  out << SameAttemptsNote(c);
  return out.str();
}

}  // namespace korvane::report
