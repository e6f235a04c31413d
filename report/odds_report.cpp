/*
 * Writes the grade odds of a single luck, or of a list of luck spans, as JSON or as text. The
 * single and table forms share two helpers, so a grade's JSON object and its percentage look the
 * same in both. Grades are matched by position: kGrades, kGradeNames and the pairs and luckAfter
 * arrays must keep one order, or figures land under the wrong name.
 */
#include "report/odds_report.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "model/grade_bounds.h"
#include "report/grade_names.h"
#include "report/money_text.h"
#include "report/text_table.h"

namespace korvane::report {

namespace {

Json GradesJson(const lab::GradeOdds& odds) {
  Json grades = Json::object();
  for (std::size_t g = 0; g < kGrades.size(); ++g) {
    grades[kGradeNames[g]] = {{"probability", odds.Probability(kGrades[g])},
                              {"pairs", odds.pairs[g]},
                              {"luckAfter", odds.luckAfter[g]}};
  }
  return grades;
}

std::string Percent(const lab::GradeOdds& odds, StarGrade g) {
  char text[32];
  // A share of 0.391418 prints as "39.14180 %".
  std::snprintf(text, sizeof text, "%.5f %%", kPercent * odds.Probability(g));
  return text;
}

}  // namespace

Json OddsJson(int luck, int goldStars, const lab::GradeOdds& odds) {
  return {{"luck", luck}, {"goldStars", goldStars}, {"drawPairs", lab::kDrawPairs}, {"grades", GradesJson(odds)}};
}

std::string OddsText(int luck, int goldStars, const lab::GradeOdds& odds) {
  std::ostringstream out;
  out << "luck " << luck << ", " << goldStars << " Gold stars held:";
  for (std::size_t g = 0; g < kGrades.size(); ++g) {
    out << (g ? ", " : " ") << kGradeNames[g] << ' ' << Percent(odds, kGrades[g]) << " (luck "
        << odds.luckAfter[g] << ')';
  }
  out << '\n';
  return out.str();
}

Json OddsTableJson(int goldStars, const std::vector<lab::OddsSpan>& spans) {
  Json rows = Json::array();
  for (const auto& s : spans)
    rows.push_back({{"luckFrom", s.firstLuck}, {"luckTo", s.lastLuck}, {"grades", GradesJson(s.odds)}});
  return {{"goldStars", goldStars}, {"drawPairs", lab::kDrawPairs}, {"rows", rows}};
}

std::string OddsTableText(int goldStars, const std::vector<lab::OddsSpan>& spans) {
  std::ostringstream out;
  // Only the ordinary gain is worked out from goldStars; the Silver and Gold parts are fixed
  // words, to be kept in step with the model by hand.
  out << "Exact grade odds of the next star with " << goldStars << " Gold stars held\n"
      << "(an ordinary result adds " << OrdinaryLuckGain(goldStars)
      << " luck, Silver spends 100, Gold spends all)\n\n";
  std::vector<TableLine> lines{{"luck"}};
  for (const char* name : kGradeNames) lines.front().emplace_back(name);
  for (const auto& s : spans) {
    // Both ends are written even when they are equal, so a span of luck 7 alone reads "7-7".
    TableLine line{std::to_string(s.firstLuck) + "-" + std::to_string(s.lastLuck)};
    for (StarGrade g : kGrades) line.push_back(Percent(s.odds, g));
    lines.push_back(std::move(line));
  }
  out << AlignColumns(lines);
  return out.str();
}

}  // namespace korvane::report
