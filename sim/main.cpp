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

constexpr int kUsageError = 2;

// The first word that is not an option names the subcommand; CLI11 would only
// say that a subcommand is required when it names none of them.
std::optional<std::string> UnknownSubcommand(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.starts_with('-')) continue;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
      if (sub->get_name() == word) return std::nullopt;
    }
    std::string known;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
      known += (known.empty() ? "" : ", ") + sub->get_name();
    }
    return "unknown subcommand '" + word + "' (the subcommands are " + known + ")";
  }
  return std::nullopt;
}

std::string ErrnoText() { return errno != 0 ? std::strerror(errno) : "write error"; }

// Why standard output lost data, or nothing when all of it was written.
std::optional<std::string> StandardOutputFailure() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return std::nullopt;
  return ErrnoText();
}

int Run(CLI::App& app, int argc, char** argv, const int& exitCode) {
  if (const auto unknown = UnknownSubcommand(app, argc, argv)) {
    std::cerr << "korvane-sim: " << *unknown << "\nRun with --help for more information.\n";
    return kUsageError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11's own codes (105, 106, 109...) all mean a usage error; help and
    // --version exit 0.
    return app.exit(e) == 0 ? 0 : kUsageError;
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"korvane-sim: the weapon star-enhancement simulator, scripted"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "korvane-sim " KORVANE_VERSION);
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
