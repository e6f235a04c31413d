// korvane-sim odds: the exact grade odds of the next star.

#include <iostream>
#include <memory>

#include "lab/grade_odds.h"
#include "report/odds_report.h"
#include "sim/commands.h"
#include "sim/exit_status.h"

namespace korvane {

namespace {

struct OddsOptions {
  int luck = -1;  // -1: the table over luck
  int gold = 0;
  bool json = false;
};

void Run(const OddsOptions& o, std::ostream& out) {
  // The option's check refuses anything below 0, so a negative luck here means --luck was not
  // given.
  if (o.luck >= 0) {
    const lab::GradeOdds odds = lab::ComputeGradeOdds(o.luck, o.gold);
    out << (o.json ? report::OddsJson(o.luck, o.gold, odds).dump() + "\n"
                   : report::OddsText(o.luck, o.gold, odds));
    return;
  }
  const auto spans = lab::OddsByLuck(o.gold);
  out << (o.json ? report::OddsTableJson(o.gold, spans).dump() + "\n"
                 : report::OddsTableText(o.gold, spans));
}

}  // namespace

void RegisterOddsCommand(CLI::App& app, int& exitCode) {
  CLI::App* odds =
      app.add_subcommand("odds", "Exact odds of Iron, Copper, Silver and Gold for the next star");
  // CLI11 keeps references to these fields and fills them during app.parse, after this function
  // has returned; the callback's copy of the pointer keeps them alive until then.
  auto o = std::make_shared<OddsOptions>();
  odds->add_option("--luck", o->luck, "Luck before the attempt; without it, a table over luck")
      ->check(CLI::Range(0, 1'000'000));
  // The range ends one below kMaxStars, since a full weapon has no next star to give odds for.
  odds->add_option("--gold", o->gold, "Gold stars the weapon holds")
      ->check(CLI::Range(0, kMaxStars - 1))
      ->capture_default_str();
  odds->add_flag("--json", o->json, "One JSON object on standard output");
  odds->footer(
      "Odds are exact: counted over all 32768 x 32768 pairs of 15-bit draws.\n"
      "Example: korvane-sim odds --luck 1000 --gold 2");
  odds->callback([o, &exitCode] {
    Run(*o, std::cout);
    // Set last: when Run throws, exitCode stays as it was and main keeps its Failure status.
    exitCode = ExitCode(ExitStatus::Success);
  });
}

}  // namespace korvane
