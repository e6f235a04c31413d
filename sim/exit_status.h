#pragma once

// What every korvane-sim command ends with.

namespace korvane {

enum class ExitStatus : int {
  Success = 0,
  Failure = 1,  // a file it could not write, a refused play command, a run stopped by Ctrl-C
  Usage = 2,    // an unknown subcommand or option, a bad value, a run refused as too long
};

// The process exit code.
constexpr int ExitCode(ExitStatus status) { return static_cast<int>(status); }

}  // namespace korvane
