#pragma once

// Options more than one subcommand takes, each read once into its typed
// value, with one message for a bad value.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "lab/goal.h"

namespace korvane {

// --goal, read straight into `goal`; required. `forms` names the goals the
// command takes, for the message on a bad one.
CLI::Option* AddGoalOption(CLI::App& command, lab::Goal& goal, const std::string& help,
                           const std::string& forms);

// --budget, an amount of 两 in any form a player writes it, read as every
// budget is (report::ReadBudget) straight into `budget`; anything else is a
// usage error saying why.
CLI::Option* AddBudgetOption(CLI::App& command, std::optional<std::int64_t>& budget,
                             const std::string& help);

// --no-cache: best play solved afresh, no kept plan read or written.
CLI::Option* AddNoCacheOption(CLI::App& command, bool& noCache);

}  // namespace korvane
