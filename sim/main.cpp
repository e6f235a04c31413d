// korvane-sim: the simulator without a window.

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "sim/commands.h"

namespace {

std::string ErrnoText() { return errno != 0 ? std::strerror(errno) : "write error"; }

// Why standard output lost data, or nothing when all of it was written.
std::optional<std::string> StandardOutputFailure() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return std::nullopt;
  return ErrnoText();
}

int Run(CLI::App& app, int argc, char** argv, const int& exitCode) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"korvane-sim: the weapon star-enhancement simulator, scripted"};
  app.require_subcommand(1);
  int exitCode = 0;
  korvane::RegisterPlayCommand(app, exitCode);
  korvane::RegisterOddsCommand(app, exitCode);
  korvane::RegisterLabCommand(app, exitCode);
  korvane::RegisterAdviseCommand(app, exitCode);
  // A write that fails (a full disk, a closed pipe) stops the command at
  // once, while errno still tells why; it must not pass for success.
  std::cout.exceptions(std::ios::badbit);
  int status = 1;
  std::optional<std::string> outputFailure;
  std::optional<std::string> error;
  try {
    status = Run(app, argc, argv, exitCode);
    std::cout.flush();
  } catch (const std::ios_base::failure&) {
    outputFailure = ErrnoText();
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Standard error is tied to standard output: writing to it flushes it.
  std::cout.exceptions(std::ios::goodbit);
  if (error) std::cerr << "korvane-sim: " << *error << '\n';
  if (!outputFailure) outputFailure = StandardOutputFailure();
  if (outputFailure) {
    std::cerr << "korvane-sim: cannot write standard output: " << *outputFailure << '\n';
    if (status == 0) status = 1;
  }
  return status;
}
