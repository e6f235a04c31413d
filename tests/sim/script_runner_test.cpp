/*
 * Feeds single command lines and whole scripts to a ScriptRunner and checks the JSON answers it
 * gives. Single-line tests compare the answer to a command with a "state" answer taken before it,
 * which shows whether a refusal left the weapon and the offered commands alone. Script tests read
 * the output back line by line, so they rely on one answer per line. The reader that splits a
 * script into lines is also tested on its own, and the last tests give the runner picture folders
 * that are absent or hold a damaged file.
 */
#include "sim/script_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "model/ledger.h"
#include "sim/utf8_text.h"
#include "tests/imaging/hostile_pictures.h"
#include "tests/imaging/temp_dir.h"
#include "ui/pictures/imaging_pictures.h"

namespace korvane {
namespace {

using namespace std::string_literals;

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunner::Json Run(const std::string& line) { return runner.RunLine(line); }
  // The ASSERT leaves only this helper, so after a failed line the calling test still runs on with
  // whatever state the runner has.
  void RunOk(const std::string& line) {
    const auto answer = Run(line);
    ASSERT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
  }

  // Declared before runner because members are built in this order and runner takes pictures in
  // its constructor.
  NoPictures pictures;
  ScriptRunner runner{pictures};
};

TEST_F(ScriptRunnerTest, AnswerCarriesEveryKeyInOrder) {
  const auto answer = Run("state");
  std::vector<std::string> keys;
  // The expected order is not alphabetical, so this holds only while the runner's Json type keeps
  // keys in insertion order.
  for (const auto& item : answer.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"cmd", "ok", "error", "state", "moneyBox", "message",
                                            "enabled"}));
  EXPECT_EQ(answer["moneyBox"], "0");
  EXPECT_TRUE(answer["message"].is_null());
  EXPECT_TRUE(answer["error"].is_null());
  // Compared as dumped text, so the order of the four commands is checked along with their values.
  EXPECT_EQ(answer["enabled"].dump(),
            R"({"roll":true,"enhance":false,"revert":false,"statistics":false})");
  // These arrays have twelve entries even though nothing has been rolled yet.
  for (const char* key : {"rolledOpen", "open", "baseValue"}) {
    EXPECT_EQ(answer["state"][key].size(), 12u) << key;
  }
}

TEST_F(ScriptRunnerTest, SameSeedGivesTheSameWeaponAndStars) {
  NoPictures otherPictures;
  ScriptRunner other(otherPictures);
  // Both runners get every line in step, so a difference is reported at the first command that
  // causes it.
  for (const char* line : {"roll 1765843200", "enhance", "enhance", "enhance"}) {
    EXPECT_EQ(Run(line)["state"], other.RunLine(line)["state"]) << line;
  }
  const auto state = Run("state")["state"];
  EXPECT_EQ(state["starLevel"], 3);
  EXPECT_EQ(state["stars"].size(), 3u);
  // One price for each of the three enhancements, 20316 together.
  EXPECT_EQ(state["moneySpent"], 5491 + 6589 + 8236);
}

TEST_F(ScriptRunnerTest, RevertKeepsTheNamedSlotsAndStatsFillTheMessage) {
  RunOk("roll 7");
  for (int i = 0; i < 5; ++i) RunOk("enhance");
  const auto before = Run("state")["state"]["stars"];
  const auto answer = Run("revert 1 3");
  ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  // The kept stars close up: those from slots 1 and 3 become the first and second of the new list.
  EXPECT_EQ(answer["state"]["stars"], (ScriptRunner::Json{before[1], before[3]}));
  EXPECT_EQ(answer["moneyBox"], MoneyText(answer["state"]["moneySpent"].get<std::int64_t>()));
  const auto stats = Run("stats");
  // The second argument is 5, the number of enhance lines run, although the revert has left only
  // two stars.
  EXPECT_EQ(stats["message"], StatisticsText(stats["state"]["moneySpent"].get<std::int64_t>(), 5));
}

// Every setup line must succeed; then line must be refused with an error that contains errorPart.
// Matching a part leaves the rest of the wording free to change.
struct BadCase {
  const char* name;
  std::vector<std::string> setup;
  std::string line;
  std::string errorPart;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Adds WithParamInterface rather than TestWithParam, since the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class ScriptRunnerBadInputTest : public ScriptRunnerTest,
                                 public ::testing::WithParamInterface<BadCase> {};

TEST_P(ScriptRunnerBadInputTest, RefusesWithAClearErrorAndChangesNothing) {
  for (const std::string& line : GetParam().setup) RunOk(line);
  // Taken with "state" after the setup, so the comparisons below see only what the refused line
  // did.
  const auto before = Run("state");
  const auto answer = Run(GetParam().line);
  EXPECT_FALSE(answer["ok"].get<bool>());
  // Must stop here on a null error, because reading it as a string below would throw.
  ASSERT_TRUE(answer["error"].is_string());
  EXPECT_NE(answer["error"].get<std::string>().find(GetParam().errorPart), std::string::npos)
      << answer["error"];
  EXPECT_EQ(answer["state"], before["state"]);
  EXPECT_EQ(answer["moneyBox"], before["moneyBox"]);
  EXPECT_EQ(answer["enabled"], before["enabled"]);
}

const std::vector<std::string> kRolled{"roll 5"};
const std::vector<std::string> kTwoStars{"roll 5", "enhance", "enhance"};
// One roll and eight enhancements, so slots 0 to 7 hold stars.
const std::vector<std::string> kEightStars{"roll 5",  "enhance", "enhance", "enhance", "enhance",
                                           "enhance", "enhance", "enhance", "enhance"};

// Setups are chosen so that one rule alone refuses the line. FiveSlots starts from eight stars,
// where slots 0 to 4 are all filled and only their number is wrong. SlotWithoutStar names slot 2
// when two stars fill slots 0 and 1. The seed 4294967296 is 2^32, one more than 32 unsigned bits
// can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerBadInputTest,
    ::testing::Values(BadCase{"EnhanceBeforeRoll", {}, "enhance", "roll first"},
                      BadCase{"EnhanceAtEightStars", kEightStars, "enhance", "eight stars"},
                      BadCase{"RollAfterEnhance", kTwoStars, "roll 3", "first enhancement"},
                      BadCase{"RevertBeforeEnhance", kRolled, "revert", "first enhancement"},
                      BadCase{"StatsBeforeEnhance", kRolled, "stats", "first enhancement"},
                      BadCase{"FiveSlots", kEightStars, "revert 0 1 2 3 4", "at most four"},
                      BadCase{"SlotWithoutStar", kTwoStars, "revert 2", "holds no star"},
                      BadCase{"RepeatedSlot", kTwoStars, "revert 1 1", "twice"},
                      BadCase{"MalformedSlot", kTwoStars, "revert 1x", "whole number"},
                      BadCase{"NegativeSlot", kTwoStars, "revert -1", "whole number"},
                      BadCase{"SeedTooLarge", {}, "roll 4294967296", "whole number"},
                      BadCase{"SeedNotANumber", {}, "roll soon", "whole number"},
                      BadCase{"TwoSeeds", {}, "roll 1 2", "at most one"},
                      BadCase{"ArgumentToEnhance", kRolled, "enhance now", "no arguments"},
                      BadCase{"UnknownCommand", kRolled, "upgrade", "unknown command"}),
    [](const auto& p) { return std::string(p.param.name); });

// Of the eight lines, four are blank or comments and get no answer. "  roll 9" is answered as
// "roll 9", without its indent, and "bogus" is the one failure counted; "stats" after it still
// runs.
TEST(ScriptRunnerScriptTest, SkipsBlankAndCommentLinesAndCountsFailures) {
  NoPictures pictures;
  ScriptRunner runner(pictures);
  std::istringstream script("# a comment\n\n  roll 9\nenhance\n   \n#enhance\nbogus\nstats\n");
  std::ostringstream out;
  EXPECT_EQ(runner.RunScript(script, out), 1);
  std::vector<std::string> commands;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    commands.push_back(nlohmann::json::parse(line)["cmd"]);
  }
  EXPECT_EQ(commands, (std::vector<std::string>{"roll 9", "enhance", "bogus", "stats"}));
}

struct LineCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ScriptLineReaderTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineReaderTest, SplitsAtEveryKindOfLineEnd) {
  std::istringstream in(GetParam().input);
  ScriptLineReader reader(in);
  std::vector<std::string> lines;
  // The loop tests whether there is a line, not whether it has text, so blank lines do not end it.
  while (const auto line = reader.Next()) {
    EXPECT_FALSE(line->tooLong);
    lines.push_back(line->text);
  }
  EXPECT_EQ(lines, GetParam().lines);
}

// A carriage return directly followed by a line feed is one line end: "\n\r\r\n" splits into \n,
// \r and \r\n, giving three blank lines. A byte order mark is dropped only at the very start;
// alone it still makes one empty line, while empty input makes none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLineReaderTest,
    ::testing::Values(
        LineCase{"Empty", "", {}},
        LineCase{"LineFeeds", "roll 1\nenhance\n", {"roll 1", "enhance"}},
        LineCase{"NoFinalLineEnd", "roll 1\nenhance", {"roll 1", "enhance"}},
        LineCase{"CarriageReturnLineFeeds", "roll 1\r\nenhance\r\n", {"roll 1", "enhance"}},
        LineCase{"CarriageReturnsOnly", "roll 1\renhance\r", {"roll 1", "enhance"}},
        LineCase{"MixedLineEnds", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        LineCase{"BlankLinesKept", "\n\r\r\n", {"", "", ""}},
        LineCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBFroll 1\n", {"roll 1"}},
        LineCase{"ByteOrderMarkOnlyAtTheStart", "a\n\xEF\xBB\xBF\n", {"a", "\xEF\xBB\xBF"}},
        LineCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {""}}),
    [](const auto& p) { return std::string(p.param.name); });

// The first line is built from bytes and lineEnd; tooLong is the flag it should come back with.
struct LimitCase {
  const char* name;
  std::size_t bytes;  // of the first line
  const char* lineEnd;
  bool tooLong;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ScriptLineReaderLimitTest : public ::testing::TestWithParam<LimitCase> {};

// A line over the limit comes back cut and flagged, the rest of it is skipped
// without being kept, and the next line is read as usual.
TEST_P(ScriptLineReaderLimitTest, KeepsAtMostTheLimitAndGoesOnWithTheNextLine) {
  const LimitCase& c = GetParam();
  std::istringstream in(std::string(c.bytes, 'x') + c.lineEnd + "state\n");
  ScriptLineReader reader(in);
  const auto first = reader.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->tooLong, c.tooLong);
  // The text is cut to the limit exactly, so a line one byte over loses just that byte.
  EXPECT_EQ(first->text.size(), std::min(c.bytes, kMaxScriptLineBytes));
  const auto second = reader.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->text, "state");
  EXPECT_FALSE(reader.Next());
}

// The line end does not count towards the limit, as ExactlyTheLimit shows. The \r\n case checks
// that both bytes are taken as one end after the skipped part; otherwise an empty line would come
// before "state".
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLineReaderLimitTest,
    ::testing::Values(LimitCase{"ExactlyTheLimit", kMaxScriptLineBytes, "\n", false},
                      LimitCase{"OneByteOver", kMaxScriptLineBytes + 1, "\n", true},
                      LimitCase{"ManyTimesOver", 40 * kMaxScriptLineBytes, "\n", true},
                      LimitCase{"OverEndingInCarriageReturnLineFeed", kMaxScriptLineBytes + 7,
                                "\r\n", true},
                      LimitCase{"OverEndingInCarriageReturn", kMaxScriptLineBytes + 7, "\r", true}),
    [](const auto& p) { return std::string(p.param.name); });

// The line holds raw bytes, and errorPart is a piece of the refusal it should bring.
struct TextCase {
  const char* name;
  std::string line;
  std::string errorPart;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ScriptRunnerTextTest : public ScriptRunnerTest,
                             public ::testing::WithParamInterface<TextCase> {};

// Whatever the bytes, the answer is valid UTF-8 JSON, the line is refused and
// the weapon and the offered commands stay as they were.
TEST_P(ScriptRunnerTextTest, RefusesTextThatIsNotACommandAndChangesNothing) {
  // Starts from a weapon with one star, so that a change by the refused line would have something
  // to show on.
  RunOk("roll 5");
  RunOk("enhance");
  const auto before = Run("state");
  const auto answer = Run(GetParam().line);
  EXPECT_FALSE(answer["ok"].get<bool>());
  EXPECT_NE(answer["error"].get<std::string>().find(GetParam().errorPart), std::string::npos)
      << answer["error"];
  EXPECT_EQ(answer["state"], before["state"]);
  EXPECT_EQ(answer["enabled"], before["enabled"]);
  std::string dumped;
  // The JSON library throws when it dumps a string that is not UTF-8, so this fails if raw bytes
  // of the line reach the answer.
  ASSERT_NO_THROW(dumped = answer.dump());
  EXPECT_EQ(FirstNonUtf8Byte(dumped), std::nullopt);
}

// Columns count bytes from 1: in "enhance caf\xE9" the word, the space and "caf" take 11 bytes,
// which puts 0xE9 at column 12. Utf16Nul passes its length of 8 because a plain literal would end
// at the first zero byte. The Chinese word is valid text, so it gets as far as the command lookup
// and fails there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerTextTest,
    ::testing::Values(TextCase{"Latin1Word", "enhance caf\xE9", "byte 0xE9 at column 12"},
                      TextCase{"Latin1Command", "\xE9tat", "not UTF-8"},
                      TextCase{"Utf16LittleEndianStart", "\xFF\xFEr\0o", "byte 0xFF at column 1"},
                      TextCase{"Utf16Nul", std::string("r\0o\0l\0l\0", 8), "control byte 0x00"},
                      TextCase{"RandomBytes", "\x9C\x01\xF8\xC3", "not UTF-8"},
                      TextCase{"Surrogate", "roll \xED\xA0\x80", "not UTF-8"},
                      TextCase{"Escape", "enhance\x1B[2J", "control byte 0x1B"},
                      TextCase{"Delete", "en\x7Fhance", "control byte 0x7F"},
                      TextCase{"ChineseIsTextButNoCommand", "强化", "unknown command"}),
    [](const auto& p) { return std::string(p.param.name); });

// Every line of the script gets one answer line that parses, even when the
// script is random bytes, and the status counts each refusal.
TEST(ScriptRunnerScriptTest, EveryLineOfAnyBytesGetsOneAnswer) {
  NoPictures pictures;
  ScriptRunner runner(pictures);
  // The s suffix keeps the zero byte in the script. There are six lines, ended by a mix of \r and
  // \n; only "roll 3" and "enhance" are commands, which leaves four refusals.
  std::istringstream script("\xFF\xFE\r\0\nroll 3\r\xE9\xE9\ncaf\xE9\nenhance\n"s);
  std::ostringstream out;
  EXPECT_EQ(runner.RunScript(script, out), 4);
  std::vector<std::string> commands;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    commands.push_back(nlohmann::json::parse(line)["cmd"]);
  }
  EXPECT_EQ(commands,
            (std::vector<std::string>{"\xEF\xBF\xBD\xEF\xBF\xBD", std::string(1, '\0'), "roll 3",
                                      "\xEF\xBF\xBD\xEF\xBF\xBD", "caf\xEF\xBF\xBD", "enhance"}));
  // One star shows that the two good lines took effect among the refused ones.
  EXPECT_EQ(runner.Handlers().Weapon().starLevel, 1);
}

TEST(ScriptRunnerScriptTest, LongLineIsRefusedShortAndTheScriptGoesOn) {
  NoPictures pictures;
  ScriptRunner runner(pictures);
  std::istringstream script("roll " + std::string(10'000'000, '7') + "\nroll 3\n");
  std::ostringstream out;
  EXPECT_EQ(runner.RunScript(script, out), 1);
  std::istringstream lines(out.str());
  std::string first;
  std::string second;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  // The line has over ten million bytes, so an answer this short cannot be repeating it.
  EXPECT_LT(first.size(), 1000u);
  const auto refusal = nlohmann::json::parse(first);
  EXPECT_NE(refusal["error"].get<std::string>().find("longer than 65536 bytes"), std::string::npos);
  EXPECT_TRUE(nlohmann::json::parse(second)["ok"].get<bool>());
}

TEST(ScriptRunnerScriptTest, StopsWhenTheOutputFails) {
  NoPictures pictures;
  ScriptRunner runner(pictures);
  std::istringstream script("roll 3\nenhance\n");
  std::ostringstream out;
  // The stream is broken before the script starts, so the very first answer cannot be written.
  out.setstate(std::ios::badbit);
  runner.RunScript(script, out);
  // A roll is refused once the weapon has been enhanced, so Roll would be off had both lines run.
  EXPECT_TRUE(runner.Handlers().IsEnabled(Command::Roll)) << "no command ran";
}

// An asset folder whose name is not UTF-8 shows up replaced in the message.
TEST(ScriptRunnerAssetsTest, FolderNameThatIsNotUtf8StillGivesAnAnswer) {
  ImagingPictures pictures("/nonexistent-korvane-\xFF\xFE-assets");
  ScriptRunner runner(pictures);
  const auto answer = runner.RunLine("roll 1");
  // Pictures that fail to load do not fail the command: ok stays true and the trouble is told in
  // message, not in error.
  EXPECT_TRUE(answer["ok"].get<bool>());
  ASSERT_TRUE(answer["message"].is_string());
  EXPECT_NE(answer["message"].get<std::string>().find("korvane-\xEF\xBF\xBD\xEF\xBF\xBD-assets"),
            std::string::npos);
  EXPECT_NO_THROW(answer.dump());
}

// The bytes take the place of the named asset file, and the roll's message must mention that name.
struct HostileAssetCase {
  const char* name;
  const char* file;
  testing::Bytes bytes;
};

void PrintTo(const HostileAssetCase& c, std::ostream* os) { *os << c.name; }

class ScriptRunnerHostileAssetTest : public ::testing::TestWithParam<HostileAssetCase> {};

// A roll with an asset that cannot be decoded rolls all the same, reports the
// file, and leaves a weapon that the next commands work on.
TEST_P(ScriptRunnerHostileAssetTest, RollGoesOnAndTheWeaponIsWhole) {
  testing::TempDir dir;
  // Every asset is copied from the source tree first, so the one overwritten below is the only bad
  // file.
  for (const char* name : kAssetFiles) {
    std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets" / name,
                               dir.Path() / name);
  }
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the pictures are opened. Truncating removes what is left of the real asset.
  std::ofstream(dir.Path() / GetParam().file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(GetParam().bytes.data()),
             static_cast<std::streamsize>(GetParam().bytes.size()));
  ImagingPictures pictures(dir.Path());
  ScriptRunner runner(pictures);
  const auto roll = runner.RunLine("roll 11");
  ASSERT_TRUE(roll["ok"].get<bool>()) << roll["error"];
  ASSERT_TRUE(roll["message"].is_string());
  EXPECT_NE(roll["message"].get<std::string>().find(GetParam().file), std::string::npos);
  EXPECT_GE(roll["state"]["openCount"].get<int>(), 2) << "the weapon was rolled";
  const auto enhance = runner.RunLine("enhance");
  EXPECT_TRUE(enhance["ok"].get<bool>()) << enhance["error"];
  EXPECT_EQ(enhance["state"]["starLevel"], 1);
}

// Covers each kind of asset: panel, property, icon and source. Both sides of 65000 still fit the
// 16 bits a JPEG header has for each. SourceCutShort holds just the first four of the eight bytes
// that open a PNG.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerHostileAssetTest,
    ::testing::Values(
        HostileAssetCase{"PanelClaimingHuge", kPanelFile, testing::JpegClaiming(20000, 20000)},
        HostileAssetCase{"PanelBeyondTheDecoder", kPanelFile, testing::JpegClaiming(65000, 65000)},
        HostileAssetCase{"PropertyClaimingHuge", kPropertyFile,
                         testing::JpegClaiming(65000, 65000)},
        HostileAssetCase{"IconOfRandomBytes", "GoldStar23X23.jpg",
                         testing::Bytes{0xFF, 0xD8, 0xFF, 0x17}},
        HostileAssetCase{"SourceCutShort", "Source2.jpg", testing::Bytes{0x89, 'P', 'N', 'G'}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace korvane
