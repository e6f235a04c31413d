/*
 * Plays one script from a file or standard input and turns the outcome into an exit status.
 * PlayScript sets up the pictures, then a runner that works on them, and adds the export command
 * to it. RunStream feeds the script through the runner and separates a read error from a normal
 * end. Only after a normal end does the caller's finish see the runner, with the weapon as the
 * script left it.
 */
#include "sim/play_script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "imaging/image_assets.h"
#include "imaging/picture_export.h"
#include "ui/pictures/imaging_pictures.h"

namespace korvane {

namespace {

// The folder of the running program, for finding the assets installed beside it.
std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  // Without a readable /proc/self/exe the search starts from the current folder; ec keeps either
  // failure from throwing.
  return std::filesystem::current_path(ec);
}

ScriptRunner::Action ExportCommand(const ImagingPictures& pictures) {
  // The action refers to the pictures without owning them, so they must outlive the runner that
  // stores it.
  return [&pictures](const ScriptRunner::Args& args) -> std::optional<std::string> {
    if (args.size() != 1) return "export takes one DIR, a path without blanks";
    if (!pictures.Loaded()) return "export needs a rolled weapon: roll first";
    return ExportPictures(pictures.Panel(), pictures.Property(), args[0]);
  };
}

std::string ReadErrorText() { return errno != 0 ? std::strerror(errno) : "read error"; }

// Runs `in` and tells a read error apart from the end of the script: 2 on a
// read error, else the failure count.
int RunStream(ScriptRunner& runner, std::istream& in, bool standardInput, const std::string& name,
              const ScriptRunner::AnswerSink& answers, int& failures) {
  // Cleared first, so that an older, unrelated error is not given as the reason.
  errno = 0;
  failures = runner.RunScript(in, answers);
  // A read error on standard input can reach std::cin as a plain end of input, so the C stream's
  // error flag is asked too.
  if (in.bad() || (standardInput && std::ferror(stdin))) {
    std::cerr << "korvane-sim: cannot read script '" << name << "': " << ReadErrorText() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int PlayScript(const std::string& scriptPath, const std::string& assetDir,
               const ScriptRunner::AnswerSink& answers, const PlayFinish& finish) {
  std::error_code ec;
  // Opening a folder as a file can succeed on Linux and fail only at the first read, so it is
  // refused up front.
  if (std::filesystem::is_directory(scriptPath, ec)) {
    std::cerr << "korvane-sim: '" << scriptPath << "' is a folder, not a script\n";
    return 2;
  }
  ImagingPictures pictures(assetDir.empty() ? FindAssetDirectory(ExecutableDir())
                                            : std::filesystem::path(assetDir));
  // Declared after the pictures and so destroyed before them, as the export action needs.
  ScriptRunner runner(pictures);
  runner.AddCommand("export", ExportCommand(pictures));
  int failures = 0;
  int readStatus = 0;
  if (scriptPath.empty() || scriptPath == "-") {
    readStatus = RunStream(runner, std::cin, true, "-", answers, failures);
  } else {
    errno = 0;
    std::ifstream script(scriptPath);
    if (!script) {
      std::cerr << "korvane-sim: cannot read script '" << scriptPath << "': " << ReadErrorText() << "\n";
      return 2;
    }
    readStatus = RunStream(runner, script, false, scriptPath, answers, failures);
  }
  // A read error outranks failed commands: the answers given so far stand, but finish is not
  // called.
  if (readStatus != 0) return readStatus;
  // The count is reduced to a flag: three failed commands give 1, not 3.
  return finish(runner, failures ? 1 : 0);
}

}  // namespace korvane
