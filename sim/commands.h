#pragma once

// Each korvane-sim subcommand registers itself on the application; its
// callback stores the process exit status in `exitCode`.

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <string>

#include "sim/script_runner.h"

namespace korvane {

void RegisterPlayCommand(CLI::App& app, int& exitCode);
void RegisterOddsCommand(CLI::App& app, int& exitCode);
void RegisterLabCommand(CLI::App& app, int& exitCode);
void RegisterAdviseCommand(CLI::App& app, int& exitCode);

// Called once a play script has run, with the runner and the script's status
// (0, or 1 when a command failed); returns the exit status.
using PlayFinish = std::function<int(const ScriptRunner& runner, int status)>;

// Runs a play script from `scriptPath` (empty or "-": standard input) with
// the pictures from `assetDir` (empty: found beside the program), writing one
// JSON line per command to `lines`, then `finish`. Returns 2, without
// `finish`, when the script is a folder or cannot be read.
int PlayScript(const std::string& scriptPath, const std::string& assetDir, std::ostream& lines,
               const PlayFinish& finish);

}  // namespace korvane
