#include "sim/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "model/ledger.h"

namespace korvane {
namespace {

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunner::Json Run(const std::string& line) { return runner.RunLine(line); }
  void RunOk(const std::string& line) {
    const auto answer = Run(line);
    ASSERT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
  }

  NoPictures pictures;
  ScriptRunner runner{pictures};
};

TEST_F(ScriptRunnerTest, AnswerCarriesEveryKeyInOrder) {
  const auto answer = Run("state");
  std::vector<std::string> keys;
  for (const auto& item : answer.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"cmd", "ok", "error", "state", "moneyBox", "message",
                                            "enabled"}));
  EXPECT_EQ(answer["moneyBox"], "0");
  EXPECT_TRUE(answer["message"].is_null());
  EXPECT_TRUE(answer["error"].is_null());
  EXPECT_EQ(answer["enabled"].dump(),
            R"({"roll":true,"enhance":false,"revert":false,"statistics":false})");
  for (const char* key : {"rolledOpen", "open", "baseValue"}) {
    EXPECT_EQ(answer["state"][key].size(), 12u) << key;
  }
}

TEST_F(ScriptRunnerTest, SameSeedGivesTheSameWeaponAndStars) {
  NoPictures otherPictures;
  ScriptRunner other(otherPictures);
  for (const char* line : {"roll 1765843200", "enhance", "enhance", "enhance"}) {
    EXPECT_EQ(Run(line)["state"], other.RunLine(line)["state"]) << line;
  }
  const auto state = Run("state")["state"];
  EXPECT_EQ(state["starLevel"], 3);
  EXPECT_EQ(state["stars"].size(), 3u);
  EXPECT_EQ(state["moneySpent"], 5491 + 6589 + 8236);
}

TEST_F(ScriptRunnerTest, RevertKeepsTheNamedSlotsAndStatsFillTheMessage) {
  RunOk("roll 7");
  for (int i = 0; i < 5; ++i) RunOk("enhance");
  const auto before = Run("state")["state"]["stars"];
  const auto answer = Run("revert 1 3");
  ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  EXPECT_EQ(answer["state"]["stars"], (ScriptRunner::Json{before[1], before[3]}));
  EXPECT_EQ(answer["moneyBox"], MoneyText(answer["state"]["moneySpent"].get<std::int64_t>()));
  const auto stats = Run("stats");
  EXPECT_EQ(stats["message"], StatisticsText(stats["state"]["moneySpent"].get<std::int64_t>(), 5));
}

struct BadCase {
  const char* name;
  std::vector<std::string> setup;
  std::string line;
  std::string errorPart;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ScriptRunnerBadInputTest : public ScriptRunnerTest,
                                 public ::testing::WithParamInterface<BadCase> {};

TEST_P(ScriptRunnerBadInputTest, RefusesWithAClearErrorAndChangesNothing) {
  for (const std::string& line : GetParam().setup) RunOk(line);
  const auto before = Run("state");
  const auto answer = Run(GetParam().line);
  EXPECT_FALSE(answer["ok"].get<bool>());
  ASSERT_TRUE(answer["error"].is_string());
  EXPECT_NE(answer["error"].get<std::string>().find(GetParam().errorPart), std::string::npos)
      << answer["error"];
  EXPECT_EQ(answer["state"], before["state"]);
  EXPECT_EQ(answer["moneyBox"], before["moneyBox"]);
  EXPECT_EQ(answer["enabled"], before["enabled"]);
}

const std::vector<std::string> kRolled{"roll 5"};
const std::vector<std::string> kTwoStars{"roll 5", "enhance", "enhance"};
const std::vector<std::string> kEightStars{"roll 5",  "enhance", "enhance", "enhance", "enhance",
                                           "enhance", "enhance", "enhance", "enhance"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerBadInputTest,
    ::testing::Values(
        BadCase{"EnhanceBeforeRoll", {}, "enhance", "roll first"},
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

}  // namespace
}  // namespace korvane
