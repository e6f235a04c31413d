#pragma once

// Each korvane-sim subcommand registers itself on the application; its
// callback stores the process exit status in `exitCode`.

#include <CLI/CLI.hpp>

namespace korvane {

void RegisterPlayCommand(CLI::App& app, int& exitCode);
void RegisterOddsCommand(CLI::App& app, int& exitCode);
void RegisterLabCommand(CLI::App& app, int& exitCode);
void RegisterAdviseCommand(CLI::App& app, int& exitCode);

}  // namespace korvane
