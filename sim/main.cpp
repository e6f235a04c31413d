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
#include "sim/exit_status.h"

namespace {

constexpr int kUsageError = korvane::ExitCode(korvane::ExitStatus::Usage);

// The options korvane-sim itself takes before a subcommand.
bool TopLevelOption(const std::string& word) {
  return word == "-h" || word == "--help" || word == "--version";
}

// The first word that is not an option names the subcommand; CLI11 would only
// say that a subcommand is required when it names none of them, or an option
// it does not know comes first.
std::optional<std::string> UnknownSubcommand(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.starts_with('-') && !TopLevelOption(word)) return "unknown option '" + word + "'";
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

// "korvane-sim help [SUBCOMMAND]": the help of the program or of one
// subcommand; nothing when the words ask for something else.
std::optional<int> Help(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "help") return std::nullopt;
  if (argc == 2) {
    std::cout << app.help();
    return 0;
  }
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (argc == 3 && sub->get_name() == argv[2]) {
      std::cout << sub->help();
      return 0;
    }
  }
  std::cerr << "korvane-sim: help takes one subcommand: play, odds, lab or advise\n";
  return kUsageError;
}

int Run(CLI::App& app, int argc, char** argv, const int& exitCode) {
  if (const auto help = Help(app, argc, argv)) return *help;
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
  int status = korvane::ExitCode(korvane::ExitStatus::Failure);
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
    if (status == 0) status = korvane::ExitCode(korvane::ExitStatus::Failure);
  }
  return status;
}
