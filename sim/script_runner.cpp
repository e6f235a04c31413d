/*
 * Drives the dialog's handlers from script text and describes each result as JSON. RunScript takes
 * lines from ScriptLineReader, drops blank lines and comments, and passes the rest to RunLine,
 * which checks the text, looks up the first word in commands_ and runs its action with the
 * remaining words. An action returns nothing on success or the reason for refusal. Answer then
 * combines that with the weapon, the view's texts and the enabled buttons, so a refused command
 * reports the current state as well.
 */
#include "sim/script_runner.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "sim/utf8_text.h"

namespace korvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How much of a refused overlong line its answer shows.
constexpr std::size_t kLongLineEchoBytes = 60;
constexpr unsigned char kFirstPrintableByte = 0x20;
constexpr unsigned char kDeleteByte = 0x7F;

// Going through unsigned char matters where char is signed: byte 0xE9 would otherwise widen to
// 0xFFFFFFE9.
std::string HexByte(char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X",
                static_cast<unsigned>(static_cast<unsigned char>(byte)));
  return text;
}

// Why a line cannot be a command, or nothing when it is plain UTF-8 text.
std::optional<std::string> TextProblem(const std::string& line) {
  if (const auto at = FirstNonUtf8Byte(line)) {
    // Columns count bytes from 1, not characters, in the line as RunLine trimmed it: after one
    // three-byte character the next column is 4.
    return "not UTF-8 text: byte " + HexByte(line[*at]) + " at column " + std::to_string(*at + 1) +
           "; save the script as UTF-8";
  }
  for (std::size_t at = 0; at < line.size(); ++at) {
    const auto byte = static_cast<unsigned char>(line[at]);
    // Tab is let through because SplitWords treats it as a blank. Bytes from 0x80 up pass too, as
    // the check above has found them to be valid UTF-8.
    if ((byte < kFirstPrintableByte && byte != '\t') || byte == kDeleteByte) {
      return "control byte " + HexByte(line[at]) + " at column " + std::to_string(at + 1) +
             "; a script is UTF-8 text";
    }
  }
  return std::nullopt;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A whole decimal number within [0, max], or nothing.
std::optional<std::uint64_t> ParseNumber(const std::string& text, std::uint64_t max) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Each test refuses a different input: ec an empty text, a sign as in "-1" or a number beyond 64
  // bits; ptr a tail, as in "12a", where reading stops at the a; the last a number above max.
  if (ec != std::errc() || ptr != end || value > max) return std::nullopt;
  return value;
}

std::optional<std::string> NoArguments(const std::string& name, const ScriptRunner::Args& args) {
  if (args.empty()) return std::nullopt;
  return name + " takes no arguments";
}

}  // namespace

// The actions capture this, so a runner must stay at the address where it was built.
ScriptRunner::ScriptRunner(WeaponPictures& pictures) : handlers_(view_, pictures) {
  handlers_.OnInitDialog();
  commands_["roll"] = [this](const Args& a) { return Roll(a); };
  commands_["enhance"] = [this](const Args& a) { return Enhance(a); };
  commands_["revert"] = [this](const Args& a) { return Revert(a); };
  commands_["stats"] = [this](const Args& a) { return Stats(a); };
  // Does no work of its own, since each answer carries the state anyway.
  commands_["state"] = [](const Args& a) { return NoArguments("state", a); };
}

void ScriptRunner::AddCommand(const std::string& name, Action action) {
  // A name already in the table gets the new action in place of the old one.
  commands_[name] = std::move(action);
}

std::optional<std::string> ScriptRunner::Roll(const Args& args) {
  if (args.size() > 1) return "roll takes at most one SEED";
  std::optional<std::uint32_t> seed;
  if (!args.empty()) {
    const auto parsed = ParseNumber(args[0], 4294967295u);
    if (!parsed) return "SEED must be a whole number from 0 to 4294967295, not '" + args[0] + "'";
    seed = static_cast<std::uint32_t>(*parsed);
  }
  if (auto refused = handlers_.Refusal(Command::Roll)) return refused;
  // Must come before OnRoll, which makes the roll; the seed is empty when the script gave none.
  view_.SetNextSeed(seed);
  handlers_.OnRoll();
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::Enhance(const Args& args) {
  if (auto e = NoArguments("enhance", args)) return e;
  if (auto refused = handlers_.Refusal(Command::Enhance)) return refused;
  handlers_.OnEnhance();
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::Revert(const Args& args) {
  // Asked before the slots are looked at, so when revert is not on offer that is the error given,
  // whatever the arguments.
  if (auto refused = handlers_.Refusal(Command::Revert)) return refused;
  if (args.size() > kMaxKeptStars) return "at most four stars can be kept";
  const int level = handlers_.Weapon().starLevel;
  std::set<int> slots;
  for (const std::string& arg : args) {
    const auto slot = ParseNumber(arg, kMaxStars - 1);
    if (!slot) return "SLOT must be a whole number from 0 to 7, not '" + arg + "'";
    // Slots count from 0, so a weapon with 3 stars accepts 0, 1 and 2, and 3 is refused.
    if (static_cast<int>(*slot) >= level) {
      return "slot " + arg + " holds no star (the weapon has " + std::to_string(level) + ")";
    }
    // Compared as numbers, so "1" and "01" name the same slot twice.
    if (!slots.insert(static_cast<int>(*slot)).second) return "slot " + arg + " is named twice";
  }
  // Reached only when every slot has passed, so a refused revert changes no box. Boxes not named
  // are cleared as well: "revert 0 2" ticks 0 and 2 and wipes ticks left from before.
  for (int box = 0; box < kStarBoxCount; ++box) view_.SetStarBoxTicked(box, slots.count(box) > 0);
  handlers_.OnRevert();
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::Stats(const Args& args) {
  if (auto e = NoArguments("stats", args)) return e;
  if (auto refused = handlers_.Refusal(Command::Statistics)) return refused;
  handlers_.OnStatistics();
  return std::nullopt;
}

std::optional<ScriptLine> ScriptLineReader::Next() {
  // The rest of an overlong line is skipped only on the next call, so its refusal can be answered
  // without waiting for the line to end.
  if (skipping_) SkipRestOfLine();
  ScriptLine line;
  bool readAny = false;
  for (int ch = in_.get(); ch != std::istream::traits_type::eof(); ch = in_.get()) {
    readAny = true;
    if (AtLineEnd(ch)) break;
    // Tested after the line end and before the byte is added: a line of exactly
    // kMaxScriptLineBytes is accepted, and one more byte makes it too long. That byte is dropped,
    // and memory stays bounded however long the line is.
    if (line.text.size() == kMaxScriptLineBytes) {
      line.tooLong = true;
      skipping_ = true;
      break;
    }
    line.text.push_back(static_cast<char>(ch));
  }
  // Separates the end of input from an empty line: a lone "\n" yields an empty line, and a last
  // line without a line end is still returned.
  if (!readAny) return std::nullopt;
  // The exchange clears firstLine_ whether or not a mark is found, so only a mark at the very
  // start of the script is removed.
  if (std::exchange(firstLine_, false) && line.text.starts_with(kByteOrderMark)) {
    line.text.erase(0, kByteOrderMark.size());
  }
  return line;
}

// Takes "\r\n" as one line end.
bool ScriptLineReader::AtLineEnd(int ch) {
  if (ch == '\n') return true;
  if (ch != '\r') return false;
  // Without this, "\r\n" would count as two line ends and yield an extra empty line.
  if (in_.peek() == '\n') in_.get();
  return true;
}

void ScriptLineReader::SkipRestOfLine() {
  // AtLineEnd consumes the whole line end, so the next read starts on a fresh line.
  for (int ch = in_.get(); ch != std::istream::traits_type::eof() && !AtLineEnd(ch);
       ch = in_.get()) {
  }
  skipping_ = false;
}

ScriptRunner::Json ScriptRunner::RunLine(const std::string& rawLine) {
  const std::string line = Trim(rawLine);
  if (auto problem = TextProblem(line)) return Answer(line, problem);
  std::vector<std::string> words = SplitWords(line);
  // A line with no words has no words[0] to look up and goes straight to the unknown-command
  // answer.
  const auto found = words.empty() ? commands_.end() : commands_.find(words[0]);
  if (found == commands_.end()) {
    std::string known;
    for (const auto& [name, action] : commands_) known += (known.empty() ? "" : ", ") + name;
    return Answer(line,
                  "unknown command '" + (words.empty() ? line : words[0]) + "' (" + known + ")");
  }
  words.erase(words.begin());
  std::optional<std::string> error;
  // An exception becomes this command's error, so the script goes on with the next line.
  try {
    error = found->second(words);
  } catch (const std::exception& e) {
    error = e.what();
  }
  return Answer(line, error);
}

ScriptRunner::Json ScriptRunner::Answer(const std::string& line,
                                        const std::optional<std::string>& error) {
  Json answer;
  // dump() throws on text that is not UTF-8, so the line, the error and the message are cleaned
  // before they go in.
  answer["cmd"] = ReplaceNonUtf8(line);
  answer["ok"] = !error.has_value();
  answer["error"] = error ? Json(ReplaceNonUtf8(*error)) : Json(nullptr);
  answer["state"] = WeaponJson(handlers_.Weapon());
  answer["moneyBox"] = view_.MoneyText();
  const auto message = view_.TakeMessage();
  answer["message"] = message ? Json(ReplaceNonUtf8(*message)) : Json(nullptr);
  answer["enabled"] = {{"roll", handlers_.IsEnabled(Command::Roll)},
                       {"enhance", handlers_.IsEnabled(Command::Enhance)},
                       {"revert", handlers_.IsEnabled(Command::Revert)},
                       {"statistics", handlers_.IsEnabled(Command::Statistics)}};
  return answer;
}

int ScriptRunner::RunScript(std::istream& in, std::ostream& out) {
  return RunScript(in, [&out](const Json& answer) {
    out << answer.dump() << '\n' << std::flush;
    return static_cast<bool>(out);
  });
}

// Returns how many commands failed, refused overlong lines included. Reading ends at the end of
// input or as soon as the sink returns false.
int ScriptRunner::RunScript(std::istream& in, const AnswerSink& sink) {
  int failures = 0;
  ScriptLineReader reader(in);
  for (bool more = true; more;) {
    const std::optional<ScriptLine> line = reader.Next();
    if (!line) break;
    const std::string trimmed = Trim(line->text);
    // Skipped lines get no answer and count as no failure. An overlong line is refused even when
    // it starts with #.
    if (!line->tooLong && (trimmed.empty() || trimmed[0] == '#')) continue;
    const Json answer =
        line->tooLong ? Answer(std::string(Utf8Prefix(trimmed, kLongLineEchoBytes)) + "…",
                               "line longer than " + std::to_string(kMaxScriptLineBytes) + " bytes")
                      : RunLine(trimmed);
    // Counted before the sink is called, so a failure whose answer cannot be delivered still
    // counts.
    if (!answer["ok"].get<bool>()) ++failures;
    more = sink(answer);
  }
  return failures;
}

nlohmann::ordered_json WeaponJson(const WeaponState& s) {
  nlohmann::ordered_json j;
  j["moneySpent"] = s.moneySpent;
  j["attempts"] = s.attempts;
  j["luck"] = s.luck;
  j["baseAttack"] = s.baseAttack;
  j["starLevel"] = s.starLevel;
  j["goldStars"] = s.goldStars;
  j["openCount"] = s.openCount;
  // Copying into a vector of int writes the entries as numbers, whatever type the weapon holds
  // them in.
  j["rolledOpen"] = std::vector<int>(s.rolledOpen.begin(), s.rolledOpen.end());
  j["open"] = std::vector<int>(s.open.begin(), s.open.end());
  j["baseValue"] = s.baseValue;
  // Set explicitly so that a weapon without stars shows [] and not null.
  j["stars"] = nlohmann::ordered_json::array();
  // Only the first starLevel entries of stars are written; the rest hold no star.
  for (int k = 0; k < s.starLevel; ++k) {
    nlohmann::ordered_json gains = nlohmann::ordered_json::array();
    // Each gain becomes a pair in an array, the attribute first and then the amount.
    for (const AttributeGain& g : s.stars[k].gains) gains.push_back({g.attribute, g.amount});
    j["stars"].push_back(
        {{"bonus", s.stars[k].bonus}, {"grade", GradeIndex(s.stars[k].grade)}, {"gains", gains}});
  }
  return j;
}

}  // namespace korvane
