// korvane-sim: the simulator without a window.

#include <CLI/CLI.hpp>

#include "sim/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"korvane-sim: the weapon star-enhancement simulator, scripted"};
  app.require_subcommand(1);
  int exitCode = 0;
  korvane::RegisterPlayCommand(app, exitCode);
  korvane::RegisterOddsCommand(app, exitCode);
  korvane::RegisterLabCommand(app, exitCode);
  korvane::RegisterAdviseCommand(app, exitCode);
  CLI11_PARSE(app, argc, argv);
  return exitCode;
}
