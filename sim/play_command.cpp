// korvane-sim play: its options and the script they name.

#include <iostream>
#include <memory>

#include "sim/commands.h"
#include "sim/play_script.h"

namespace korvane {

namespace {

// The limits and wording here are written out by hand, while other code enforces them:
// ScriptRunner the seed range, the slots and the line length, PlayScript the exit statuses. A
// change there must be repeated here.
constexpr const char* kPlayHelp =
    R"(Play a script of dialog commands, one a line, from SCRIPT or standard input.
Blank lines and lines starting with # are skipped. A script is UTF-8 text
(a byte-order mark is skipped; lines end in LF, CR LF or CR); a line that is
not UTF-8, holds a control character or is longer than 65536 bytes is refused.

  roll [SEED]       roll a new weapon; SEED (0 to 4294967295) stands in for the clock
  enhance           one enhancement attempt
  revert [SLOT ...] revert, keeping the stars in these slots (at most four);
                    slots count from 0: slot 0 is the window's first star
  stats             the statistics text, in "message"
  state             print the state, change nothing
  export DIR        write the two pictures, as composed and before stretching,
                    to DIR/panel.png and DIR/property.png, both or neither
                    (pictures already there are kept when it fails); DIR (a
                    path without blanks, never passed to a shell) is created
                    when missing

A roll reads the nine image assets from the --assets folder, by default the
current directory when it holds them, else the assets folder beside the
program, else ../share/korvane/assets beside it. A missing "ZEP_PROPSHOW.jpg"
shows "ERROR" in "message", as the dialog does.

Each command prints one JSON line:
  {"cmd", "ok", "error", "state", "moneyBox", "message", "enabled"}
In "state", each star's grade: 0 Iron (铁), 1 Copper (铜), 2 Silver (银), 3 Gold (金).
A command the dialog would not offer at that moment, or bad input, gets
"ok": false with an "error" and changes nothing; the script goes on.
Exit status: 0 when every command succeeded, 1 when any failed or standard
output cannot be written, 2 when the script is a folder or cannot be read.)";

// Hands PlayScript a sink that prints each answer and a finish that passes the script's status on
// unchanged.
int Play(const std::string& scriptPath, const std::string& assetDir) {
  const ScriptRunner::AnswerSink print = [](const ScriptRunner::Json& answer) {
    // One object a line, flushed at once, so a program that feeds commands through a pipe can read
    // each answer before it sends the next command.
    std::cout << answer.dump() << '\n' << std::flush;
    // False would end the script. Since main makes std::cout throw on badbit, a write that fails
    // that way leaves through the exception instead, up to main, which reports it.
    return static_cast<bool>(std::cout);
  };
  return PlayScript(scriptPath, assetDir, print,
                    [](const ScriptRunner&, int status) { return status; });
}

}  // namespace

void RegisterPlayCommand(CLI::App& app, int& exitCode) {
  CLI::App* play = app.add_subcommand("play", "Play a script of dialog commands");
  play->footer(kPlayHelp);
  // Shared because CLI11 writes to these strings while parsing, when this function has already
  // returned.
  auto path = std::make_shared<std::string>();
  auto assets = std::make_shared<std::string>();
  // Left out, SCRIPT stays empty, which PlayScript takes as standard input, just like "-".
  play->add_option("SCRIPT", *path, "Script file (default: standard input)");
  // The folder is checked only when the option is given; an empty one makes PlayScript search for
  // the assets.
  play->add_option("--assets", *assets, "Folder of the nine image assets")
      ->check(CLI::ExistingDirectory);
  // A parse that succeeds can still end in 1 or 2: main returns this exitCode once app.parse is
  // done.
  play->callback([path, assets, &exitCode] { exitCode = Play(*path, *assets); });
}

}  // namespace korvane
