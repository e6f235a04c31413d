// Fuzzes korvane-sim play scripts: any bytes, read line by line and run
// through the dialog's handlers, as korvane-sim plays them. Every answer must
// be valid UTF-8 JSON, a refused command must change nothing, and the weapon
// must keep its invariants after every command.
//
// The script runs once. Each answer line is checked as the runner prints it,
// against the runner's own state at that moment; only the last line is
// parsed back as JSON, since parsing every line would cost most of the run.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "model/weapon_state.h"
#include "sim/script_runner.h"
#include "sim/utf8_text.h"

namespace {

using korvane::ScriptRunner;
using korvane::fuzz::Require;

// How an answer's fields show in printed JSON. A key's quotes are never
// escaped and every quote inside a string is, so each text appears only where
// the field is.
constexpr std::string_view kOkKey = "\"ok\":true";
constexpr std::string_view kRefusedKey = "\"ok\":false";
constexpr std::string_view kNoError = "\"error\":null";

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

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The runner's output: checks each answer line as it ends, while the runner
// holds the state that answer reports.
class AnswerChecker final : public std::streambuf {
 public:
  explicit AnswerChecker(ScriptRunner& runner) : runner_(runner), last_(Observe(runner)) {}

  int Refused() const { return refused_; }
  const std::string& LastAnswer() const { return lastAnswer_; }
  bool Pending() const { return !line_.empty(); }

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    if (traits_type::to_char_type(ch) == '\n') {
      EndOfAnswer();
    } else {
      line_.push_back(traits_type::to_char_type(ch));
    }
    return ch;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    std::string_view rest(text, static_cast<std::size_t>(count));
    for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
      line_ += rest.substr(0, end);
      EndOfAnswer();
      rest.remove_prefix(end + 1);
    }
    line_ += rest;
    return count;
  }

 private:
  void EndOfAnswer() {
    Require(!korvane::FirstNonUtf8Byte(line_), "answer is not UTF-8");
    const std::size_t okCount = Count(line_, kOkKey);
    const std::size_t refusedCount = Count(line_, kRefusedKey);
    Require(okCount + refusedCount == 1, "answer without exactly one ok");
    Require((okCount == 1) == (Count(line_, kNoError) == 1), "ok and error disagree");
    Observable now = Observe(runner_);
    if (refusedCount == 1) {
      ++refused_;
      if (!(now == last_)) Require(false, "refused command changed something: " + line_);
    }
    rolled_ = rolled_ || runner_.Handlers().IsEnabled(korvane::Command::Enhance);
    if (const auto broken = korvane::CheckInvariants(now.weapon, rolled_)) {
      Require(false, "weapon invariant: " + *broken);
    }
    last_ = std::move(now);
    lastAnswer_.swap(line_);
    line_.clear();
  }

  ScriptRunner& runner_;
  Observable last_;
  std::string line_;
  std::string lastAnswer_;
  int refused_ = 0;
  bool rolled_ = false;
};

// The reader alone: no line it gives is over the limit.
void ReadLines(const std::string& script) {
  std::istringstream in(script);
  korvane::ScriptLineReader reader(in);
  while (const auto line = reader.Next()) {
    Require(line->text.size() <= korvane::kMaxScriptLineBytes, "line over the limit");
  }
}

// The last answer parses back to an object with ok and error that agree.
void CheckParses(const std::string& answer) {
  const ScriptRunner::Json parsed = ScriptRunner::Json::parse(answer);
  const auto ok = parsed.find("ok");
  const auto error = parsed.find("error");
  Require(ok != parsed.end() && ok->is_boolean(), "parsed answer without ok");
  Require(error != parsed.end() && ok->get<bool>() == error->is_null(), "parsed ok and error disagree");
}

void Play(const std::string& script) {
  std::istringstream in(script);
  korvane::NoPictures pictures;
  ScriptRunner runner(pictures);
  AnswerChecker checker(runner);
  std::ostream out(&checker);
  const int failures = runner.RunScript(in, out);
  Require(!checker.Pending(), "last answer line unterminated");
  Require(checker.Refused() == failures, "failure count differs from the refused answers");
  if (!checker.LastAnswer().empty()) CheckParses(checker.LastAnswer());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  ReadLines(script);
  Play(script);
  return 0;
}
