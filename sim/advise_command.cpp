// korvane-sim advise: its options and the advice they ask for.

#include <iostream>
#include <memory>

#include "sim/advise_run.h"
#include "sim/commands.h"
#include "sim/options.h"

namespace korvane {

// Declares the advise subcommand and binds its options to one AdviseRequest, which the callback
// hands to RunAdvise once parsing has filled it. The result comes back through `exitCode`, held by
// reference, so that variable must live until the parsing is over.
void RegisterAdviseCommand(CLI::App& app, int& exitCode) {
  CLI::App* advise =
      app.add_subcommand("advise", "The cheapest next move for the weapon a play script leaves");
  // Shared because the options and the callback use the request after this function has returned;
  // the callback's copy of the pointer keeps it alive.
  auto o = std::make_shared<AdviseRequest>();
  AddGoalOption(*advise, o->goal, "gold:K (K 1 to 8) or silver:N (N 1 to 8; silver8)",
                "gold:K (K 1 to 8) or silver:N (N 1 to 8)");
  advise->add_option("SCRIPT", o->script, "Play script (default: standard input)");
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
  advise->footer(
      "Plays the script as 'play' does (same commands, errors and exit status), then\n"
      "prints one JSON line: the goal, the best action (enhance, revert or done), the\n"
      "slots to keep when reverting (counted from 0, as 'revert SLOT' counts them),\n"
      "the expected remaining money and attempts under best play, and the\n"
      "alternatives (going on and the best revert).\n"
      "Example:\n"
      "  printf 'roll 42\\nenhance\\nenhance\\n' | korvane-sim advise --goal gold:2");
  // An exception from the run ends here as a message and the Failure status and doesn't travel on
  // through the parser. The answer goes to standard output and messages to standard error, so the
  // JSON line can be piped.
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
