// korvane-sim advise: its options and the advice they ask for.

#include <iostream>
#include <memory>

#include "report/grade_names.h"
#include "sim/advise_run.h"
#include "sim/commands.h"
#include "sim/options.h"

namespace korvane {

void RegisterAdviseCommand(CLI::App& app, int& exitCode) {
  CLI::App* advise = app.add_subcommand(
      "advise", "The cheapest next move for a weapon: one a play script leaves, or one described by --luck and --stars");
  auto o = std::make_shared<AdviseRequest>();
  AddGoalOption(*advise, o->goal, "gold:K (K 1 to 8) or silver:N (N 1 to 8; silver8)",
                "gold:K (K 1 to 8) or silver:N (N 1 to 8)");
  advise->add_option("SCRIPT", o->script, "Play script (default: standard input)");
  advise->add_option("--luck", o->luck, "The weapon's luck, as the game shows it (0 to 1959): describe a weapon instead of playing a script");
  advise->add_option("--stars", o->stars,
                     "With --luck: the held stars' grades in slot order, iron, copper, silver or gold "
                     "(铁, 铜, 银, 金), comma-separated; empty for a fresh weapon");
  advise->add_option("--assets", o->assets, "Folder of the nine image assets")
      ->check(CLI::ExistingDirectory);
  advise->add_flag("--echo", o->echo, "Also write each command's JSON line to standard error");
  AddNoCacheOption(*advise, o->noCache);
  advise->add_flag("--risk", o->risk,
                   "Also the exact percentiles of the money and attempts still to pay under best "
                   "play (\"percentiles\")");
  AddBudgetOption(*advise, o->budget,
                  "With the percentiles, the exact chance of reaching the goal paying at most "
                  "this much more (\"withinBudget\"): 2000万, 20M, 2e7 …");
  advise->add_flag("--json", o->json, "One JSON line instead of the text answer");
  advise->footer(
      "Plays the script as 'play' does (same commands, errors and exit status), or takes\n"
      "the weapon --luck and --stars describe, then answers: the best move (enhance,\n"
      "revert or done), the stars a revert keeps, the money and attempts still expected\n"
      "under best play, and what the move saves against the other choice. The text\n"
      "counts stars from 1, as the window's star list does; --json counts slots from 0,\n"
      "as 'revert SLOT' does, and holds the alternatives (going on, the best revert).\n"
      "In a play answer's JSON each star's " + std::string(report::kGradeLegend) + ".\n"
      "Examples:\n"
      "  korvane-sim advise --goal gold:3 --luck 340 --stars gold,copper,iron --risk\n"
      "  printf 'roll 42\\nenhance\\nenhance\\n' | korvane-sim advise --goal gold:2 --json");
  advise->callback([o, &exitCode] {
    try {
      exitCode = ExitCode(RunAdvise(*o, std::cout, std::cerr));
    } catch (const std::exception& e) {
      std::cerr << "korvane-sim advise: " << e.what() << '\n';
      exitCode = ExitCode(ExitStatus::Failure);
    }
  });
}

}  // namespace korvane
