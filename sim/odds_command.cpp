// korvane-sim odds: the exact grade odds of the next star.

#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "lab/grade_odds.h"
#include "sim/commands.h"

namespace korvane {

namespace {

using lab::GradeOdds;

struct OddsOptions {
  int luck = -1;  // -1: the table over luck
  int gold = 0;
  bool json = false;
};

constexpr std::array<StarGrade, 4> kGrades{StarGrade::Iron, StarGrade::Copper, StarGrade::Silver,
                                           StarGrade::Gold};
constexpr std::array<const char*, 4> kGradeNames{"Iron", "Copper", "Silver", "Gold"};

nlohmann::json OddsJson(const GradeOdds& odds) {
  nlohmann::json grades = nlohmann::json::object();
  for (std::size_t g = 0; g < kGrades.size(); ++g) {
    grades[kGradeNames[g]] = {{"probability", odds.Probability(kGrades[g])},
                              {"pairs", odds.pairs[g]},
                              {"luckAfter", odds.luckAfter[g]}};
  }
  return grades;
}

std::string Percent(const GradeOdds& odds, StarGrade g) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f %%", 100.0 * odds.Probability(g));
  return text;
}

void PrintOne(const OddsOptions& o, std::ostream& out) {
  const GradeOdds odds = lab::ComputeGradeOdds(o.luck, o.gold);
  if (o.json) {
    out << nlohmann::json{{"luck", o.luck},
                          {"goldStars", o.gold},
                          {"drawPairs", lab::kDrawPairs},
                          {"grades", OddsJson(odds)}}
               .dump()
        << '\n';
    return;
  }
  out << "luck " << o.luck << ", " << o.gold << " Gold stars held:";
  for (std::size_t g = 0; g < kGrades.size(); ++g) {
    out << (g ? ", " : " ") << kGradeNames[g] << ' ' << Percent(odds, kGrades[g]) << " (luck "
        << odds.luckAfter[g] << ')';
  }
  out << '\n';
}

void PrintTable(const OddsOptions& o, std::ostream& out) {
  const auto spans = lab::OddsByLuck(o.gold);
  if (o.json) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& s : spans) {
      rows.push_back(
          {{"luckFrom", s.firstLuck}, {"luckTo", s.lastLuck}, {"grades", OddsJson(s.odds)}});
    }
    out << nlohmann::json{{"goldStars", o.gold}, {"drawPairs", lab::kDrawPairs}, {"rows", rows}}
               .dump()
        << '\n';
    return;
  }
  out << "Exact grade odds of the next star with " << o.gold << " Gold stars held\n"
      << "(an ordinary result adds " << OrdinaryLuckGain(o.gold)
      << " luck, Silver spends 100, Gold spends all)\n\n"
      << "luck                 Iron       Copper       Silver         Gold\n";
  for (const auto& s : spans) {
    char range[32];
    std::snprintf(range, sizeof range, "%d-%d", s.firstLuck, s.lastLuck);
    out << range << std::string(12 - std::string(range).size(), ' ');
    for (StarGrade g : kGrades) {
      const std::string p = Percent(s.odds, g);
      out << std::string(13 - p.size(), ' ') << p;
    }
    out << '\n';
  }
}

}  // namespace

void RegisterOddsCommand(CLI::App& app, int& exitCode) {
  CLI::App* odds =
      app.add_subcommand("odds", "Exact odds of Iron, Copper, Silver and Gold for the next star");
  auto o = std::make_shared<OddsOptions>();
  odds->add_option("--luck", o->luck, "Luck before the attempt; without it, a table over luck")
      ->check(CLI::Range(0, 1'000'000));
  odds->add_option("--gold", o->gold, "Gold stars the weapon holds")
      ->check(CLI::Range(0, kMaxStars - 1))
      ->capture_default_str();
  odds->add_flag("--json", o->json, "One JSON object on standard output");
  odds->footer(
      "Odds are exact: counted over all 32768 x 32768 pairs of 15-bit draws.\n"
      "Example: korvane-sim odds --luck 1000 --gold 2");
  odds->callback([o, &exitCode] {
    if (o->luck >= 0) {
      PrintOne(*o, std::cout);
    } else {
      PrintTable(*o, std::cout);
    }
    exitCode = 0;
  });
}

}  // namespace korvane
