#pragma once

// Runs korvane-sim play scripts: one command a line, each answered with one
// JSON object. Commands go through the same handlers and control states as
// the dialog, so a command the dialog would not offer is refused here too.

#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/script_view.h"
#include "ui/frontend/dialog_handlers.h"

namespace korvane {

// The longest script line read; a longer one is refused and not echoed whole.
inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;

// One line of a script, without its line end.
struct ScriptLine {
  std::string text;      // at most kMaxScriptLineBytes bytes
  bool tooLong = false;  // the line went on past kMaxScriptLineBytes
};

// Reads a script line by line: a line ends at "\n", "\r\n" or a lone "\r", and
// a UTF-8 byte-order mark before the first line is skipped. Memory stays
// bounded by kMaxScriptLineBytes whatever the input: the part of a line beyond
// it is skipped, without being kept, on the next call.
class ScriptLineReader {
 public:
  // `in` must outlive the reader.
  explicit ScriptLineReader(std::istream& in) : in_(in) {}

  // The next line, or nothing at the end of the input.
  std::optional<ScriptLine> Next();

 private:
  void SkipRestOfLine();
  bool AtLineEnd(int ch);

  std::istream& in_;
  bool firstLine_ = true;
  bool skipping_ = false;
};

class ScriptRunner {
 public:
  using Json = nlohmann::ordered_json;
  using Args = std::vector<std::string>;
  // A command's own work; returns an error text, or nothing on success.
  using Action = std::function<std::optional<std::string>(const Args&)>;

  explicit ScriptRunner(WeaponPictures& pictures);

  // Adds or replaces a command, for front ends that offer more (export).
  void AddCommand(const std::string& name, Action action);

  // Runs one non-blank, non-comment line and returns its JSON answer. A line
  // that is not UTF-8 text, or holds a control byte other than a tab, is
  // refused and changes nothing. Every text in the answer is valid UTF-8:
  // bytes that are not are replaced by U+FFFD.
  Json RunLine(const std::string& line);
  // Runs a whole script, writing one JSON line per command, a refusal for
  // each line longer than kMaxScriptLineBytes included. Stops early when
  // `out` fails, since nothing more can be reported. Returns the number of
  // commands that failed.
  int RunScript(std::istream& in, std::ostream& out);
  // Receives each command's answer as it comes; returning false stops the
  // script.
  using AnswerSink = std::function<bool(const Json& answer)>;
  // The same, handing each answer to `sink` instead of writing it.
  int RunScript(std::istream& in, const AnswerSink& sink);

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
