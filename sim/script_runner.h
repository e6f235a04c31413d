#pragma once

// Runs korvane-sim play scripts: one command a line, each answered with one
// JSON object. Commands go through the same handlers and control states as
// the dialog, so a command the dialog would not offer is refused here too.

#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "sim/script_view.h"
#include "ui/frontend/dialog_handlers.h"

namespace korvane {

class ScriptRunner {
 public:
  using Json = nlohmann::ordered_json;
  using Args = std::vector<std::string>;
  // A command's own work; returns an error text, or nothing on success.
  using Action = std::function<std::optional<std::string>(const Args&)>;

  explicit ScriptRunner(WeaponPictures& pictures);

  // Adds or replaces a command, for front ends that offer more (export).
  void AddCommand(const std::string& name, Action action);

  // Runs one non-blank, non-comment line and returns its JSON answer.
  Json RunLine(const std::string& line);
  // Runs a whole script, writing one JSON line per command. Returns the number
  // of commands that failed.
  int RunScript(std::istream& in, std::ostream& out);

  const DialogHandlers& Handlers() const { return handlers_; }
  ScriptView& View() { return view_; }

 private:
  std::optional<std::string> Roll(const Args& args);
  std::optional<std::string> Enhance(const Args& args);
  std::optional<std::string> Revert(const Args& args);
  std::optional<std::string> Stats(const Args& args);
  Json Answer(const std::string& line, const std::optional<std::string>& error);

  ScriptView view_;
  DialogHandlers handlers_;
  std::map<std::string, Action> commands_;
};

// The weapon as JSON: counters, the twelve attribute arrays and the held stars.
nlohmann::ordered_json WeaponJson(const WeaponState& state);

}  // namespace korvane
