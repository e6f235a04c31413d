#pragma once

// Playing a script of dialog commands, shared by `play` and `advise`.

#include <functional>
#include <string>

#include "sim/script_runner.h"

namespace korvane {

// Called once a play script has run, with the runner and the script's status
// (0, or 1 when a command failed); returns the exit status.
using PlayFinish = std::function<int(const ScriptRunner& runner, int status)>;

// Runs a play script from `scriptPath` (empty or "-": standard input) with
// the pictures from `assetDir` (empty: found beside the program), handing
// each command's answer to `answers` as it comes, then calls `finish`.
// Returns 2, without `finish`, when the script is a folder or cannot be
// read, saying why (with the system's reason) on standard error.
int PlayScript(const std::string& scriptPath, const std::string& assetDir,
               const ScriptRunner::AnswerSink& answers, const PlayFinish& finish);

}  // namespace korvane
