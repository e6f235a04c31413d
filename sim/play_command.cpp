#include <fstream>
#include <iostream>
#include <memory>

#include "sim/commands.h"
#include "sim/script_runner.h"

namespace korvane {

namespace {

constexpr const char* kPlayHelp = R"(Play a script of dialog commands, one a line, from SCRIPT or standard input.
Blank lines and lines starting with # are skipped.

  roll [SEED]       roll a new weapon; SEED (0 to 4294967295) stands in for the clock
  enhance           one enhancement attempt
  revert [SLOT ...] revert, keeping the stars in these slots (at most four)
  stats             the statistics text, in "message"
  state             print the state, change nothing

Each command prints one JSON line:
  {"cmd", "ok", "error", "state", "moneyBox", "message", "enabled"}
A command the dialog would not offer at that moment, or bad input, gets
"ok": false with an "error" and changes nothing; the script goes on.
Exit status: 0 when every command succeeded, 1 when any failed, 2 when the
script cannot be read.)";

int Play(const std::string& scriptPath) {
  NoPictures pictures;
  ScriptRunner runner(pictures);
  if (scriptPath.empty() || scriptPath == "-") return runner.RunScript(std::cin, std::cout) ? 1 : 0;
  std::ifstream script(scriptPath);
  if (!script) {
    std::cerr << "korvane-sim play: cannot read script '" << scriptPath << "'\n";
    return 2;
  }
  return runner.RunScript(script, std::cout) ? 1 : 0;
}

}  // namespace

void RegisterPlayCommand(CLI::App& app, int& exitCode) {
  CLI::App* play = app.add_subcommand("play", "Play a script of dialog commands");
  play->footer(kPlayHelp);
  auto path = std::make_shared<std::string>();
  play->add_option("SCRIPT", *path, "Script file (default: standard input)");
  play->callback([path, &exitCode] { exitCode = Play(*path); });
}

}  // namespace korvane
