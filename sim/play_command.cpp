#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "imaging/image_assets.h"
#include "imaging/picture_export.h"
#include "sim/commands.h"
#include "sim/script_runner.h"
#include "ui/pictures/imaging_pictures.h"

namespace korvane {

namespace {

constexpr const char* kPlayHelp =
    R"(Play a script of dialog commands, one a line, from SCRIPT or standard input.
Blank lines and lines starting with # are skipped. A script is UTF-8 text
(a byte-order mark is skipped; lines end in LF, CR LF or CR); a line that is
not UTF-8, holds a control character or is longer than 65536 bytes is refused.

  roll [SEED]       roll a new weapon; SEED (0 to 4294967295) stands in for the clock
  enhance           one enhancement attempt
  revert [SLOT ...] revert, keeping the stars in these slots (at most four)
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
A command the dialog would not offer at that moment, or bad input, gets
"ok": false with an "error" and changes nothing; the script goes on.
Exit status: 0 when every command succeeded, 1 when any failed or standard
output cannot be written, 2 when the script is a folder or cannot be read.)";

// The folder of the running program, for finding the assets installed beside it.
std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  return std::filesystem::current_path(ec);
}

ScriptRunner::Action ExportCommand(const ImagingPictures& pictures) {
  return [&pictures](const ScriptRunner::Args& args) -> std::optional<std::string> {
    if (args.size() != 1) return "export takes one DIR, a path without blanks";
    if (!pictures.Loaded()) return "export needs a rolled weapon: roll first";
    return ExportPictures(pictures.Panel(), pictures.Property(), args[0]);
  };
}

// Runs `in` and tells a read error apart from the end of the script: 2 on a
// read error, else the failure count.
int RunStream(ScriptRunner& runner, std::istream& in, bool standardInput, const std::string& name,
              std::ostream& lines, int& failures) {
  failures = runner.RunScript(in, lines);
  if (in.bad() || (standardInput && std::ferror(stdin))) {
    std::cerr << "korvane-sim: cannot read script '" << name << "'\n";
    return 2;
  }
  return 0;
}

}  // namespace

int PlayScript(const std::string& scriptPath, const std::string& assetDir, std::ostream& lines,
               const PlayFinish& finish) {
  std::error_code ec;
  if (std::filesystem::is_directory(scriptPath, ec)) {
    std::cerr << "korvane-sim: '" << scriptPath << "' is a folder, not a script\n";
    return 2;
  }
  ImagingPictures pictures(assetDir.empty() ? FindAssetDirectory(ExecutableDir())
                                            : std::filesystem::path(assetDir));
  ScriptRunner runner(pictures);
  runner.AddCommand("export", ExportCommand(pictures));
  int failures = 0;
  int readStatus = 0;
  if (scriptPath.empty() || scriptPath == "-") {
    readStatus = RunStream(runner, std::cin, true, "-", lines, failures);
  } else {
    std::ifstream script(scriptPath);
    if (!script) {
      std::cerr << "korvane-sim: cannot read script '" << scriptPath << "'\n";
      return 2;
    }
    readStatus = RunStream(runner, script, false, scriptPath, lines, failures);
  }
  if (readStatus != 0) return readStatus;
  return finish(runner, failures ? 1 : 0);
}

namespace {

int Play(const std::string& scriptPath, const std::string& assetDir) {
  return PlayScript(scriptPath, assetDir, std::cout,
                    [](const ScriptRunner&, int status) { return status; });
}

}  // namespace

void RegisterPlayCommand(CLI::App& app, int& exitCode) {
  CLI::App* play = app.add_subcommand("play", "Play a script of dialog commands");
  play->footer(kPlayHelp);
  auto path = std::make_shared<std::string>();
  auto assets = std::make_shared<std::string>();
  play->add_option("SCRIPT", *path, "Script file (default: standard input)");
  play->add_option("--assets", *assets, "Folder of the nine image assets")
      ->check(CLI::ExistingDirectory);
  play->callback([path, assets, &exitCode] { exitCode = Play(*path, *assets); });
}

}  // namespace korvane
