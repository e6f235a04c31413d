// Fuzzes korvane-sim play scripts: any bytes, read line by line and run
// through the dialog's handlers. Every answer must be valid UTF-8 JSON, a
// refused command must change nothing, and the weapon must keep its
// invariants after every command.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "model/weapon_state.h"
#include "sim/script_runner.h"
#include "sim/utf8_text.h"

namespace {

using korvane::ScriptRunner;
using korvane::fuzz::Require;

// What a command may change: the weapon, the money box and the offered commands.
struct Observable {
  korvane::WeaponState weapon;
  korvane::ControlStates states;
  std::string moneyBox;
  bool operator==(const Observable&) const = default;
};

Observable Observe(ScriptRunner& runner) {
  return {runner.Handlers().Weapon(), runner.Handlers().States(), runner.View().MoneyText()};
}

void CheckAnswer(const ScriptRunner::Json& answer) {
  const std::string dumped = answer.dump();
  Require(!korvane::FirstNonUtf8Byte(dumped), "answer is not UTF-8: " + dumped);
  Require(answer["ok"].is_boolean(), "answer without ok");
  Require(answer["ok"].get<bool>() == answer["error"].is_null(), "ok and error disagree");
}

void RunLines(const std::string& script) {
  std::istringstream in(script);
  korvane::NoPictures pictures;
  ScriptRunner runner(pictures);
  korvane::ScriptLineReader reader(in);
  bool rolled = false;
  while (const auto line = reader.Next()) {
    Require(line->text.size() <= korvane::kMaxScriptLineBytes, "line over the limit");
    const Observable before = Observe(runner);
    const ScriptRunner::Json answer = runner.RunLine(line->text);
    CheckAnswer(answer);
    if (!answer["ok"].get<bool>()) {
      Require(Observe(runner) == before, "refused command changed something: " + answer.dump());
    }
    rolled = rolled || runner.Handlers().IsEnabled(korvane::Command::Enhance);
    const auto broken = korvane::CheckInvariants(runner.Handlers().Weapon(), rolled);
    Require(!broken, "weapon invariant: " + broken.value_or(""));
  }
}

// The whole script at once: one parsable answer line per command line.
void RunWhole(const std::string& script) {
  std::istringstream in(script);
  korvane::NoPictures pictures;
  ScriptRunner runner(pictures);
  std::ostringstream out;
  const int failures = runner.RunScript(in, out);
  std::istringstream answers(out.str());
  int refused = 0;
  for (std::string line; std::getline(answers, line);) {
    refused += ScriptRunner::Json::parse(line)["ok"].get<bool>() ? 0 : 1;
  }
  Require(refused == failures, "failure count differs from the refused answers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  RunLines(script);
  RunWhole(script);
  return 0;
}
