// The commands that need best play read the plan kept in the cache folder:
// a sound plan planted there is what they answer from, a damaged one is
// solved again and replaced, and --no-cache passes it by.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "plans/plan_cache.h"
#include "sim/advise_run.h"
#include "sim/compare_run.h"
#include "sim/lab_run.h"
#include "tests/support/scratch_cache_home.h"
#include "tests/support/goals.h"
#include "tests/support/scratch_dir.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using Json = nlohmann::json;

using testing::kSilver2;

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A sound plan file that is not best play: keeping Gold at eight stars.
std::string KeepGoldPlanFile(const lab::Goal& goal) {
  const lab::Policy policy = lab::Policy::FromKeepRule(lab::KeepRule::Gold);
  const lab::FreshValues fresh = lab::EvaluatePolicy(goal, policy, lab::ChainScope::EveryKeep);
  return plans::EncodePlan(lab::OptimalPlan(goal, policy, fresh));
}

// A well-formed plan file, checksum and all, whose values are `change`d
// from the solved plan's.
std::string DoctoredPlanFile(const lab::Goal& goal, const std::function<void(lab::Cost&)>& change) {
  const lab::OptimalPlan solved = lab::Optimise(goal);
  lab::FreshValues fresh = solved.Fresh();
  for (int luck = 0; luck < lab::kLuckLimit; ++luck) {
    for (int k = 0; k < lab::kKeptMixCount; ++k) change(fresh.At(luck, k));
  }
  return plans::EncodePlan(lab::OptimalPlan(goal, solved.BestPolicy(), fresh));
}

double KeepGoldMoney(const lab::Goal& goal) {
  return lab::EvaluatePolicy(goal, lab::Policy::FromKeepRule(lab::KeepRule::Gold), lab::ChainScope::FromRoll)
      .At(0, 0)
      .money;
}

// XDG_CACHE_HOME pointed at a folder of this test, put back afterwards.
class PlanCacheRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("XDG_CACHE_HOME")) kept_ = home;
    ::setenv("XDG_CACHE_HOME", dir_.Path().c_str(), 1);
    WriteAll(Script(), "roll 5\n");
  }
  void TearDown() override {
    if (kept_) ::setenv("XDG_CACHE_HOME", kept_->c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
  }
  fs::path Script() const { return dir_.Path() / "roll.play"; }
  // advise on the script, answering in JSON.
  AdviseRequest Request() const {
    AdviseRequest r;
    r.goal = kSilver2;
    r.script = Script().string();
    r.assets = KORVANE_SOURCE_DIR "/assets";
    r.json = true;
    return r;
  }
  fs::path PlanFile() const { return plans::PlanFile(dir_.Path() / "korvane", kSilver2); }

  // The expected money from the fresh roll that `advise` answers, and what
  // it said on standard error.
  std::pair<double, std::string> AdvisedSaying(bool noCache) const {
    AdviseRequest r = Request();
    r.noCache = noCache;
    std::ostringstream out, err;
    EXPECT_EQ(RunAdvise(r, out, err), ExitStatus::Success) << err.str();
    const Json money = Json::parse(out.str())["expected"]["money"];
    EXPECT_TRUE(money.is_number()) << out.str();
    return {money.is_number() ? money.get<double>() : std::nan(""), err.str()};
  }
  // The same, saying nothing.
  double Advised(bool noCache) const {
    const auto [money, said] = AdvisedSaying(noCache);
    EXPECT_EQ(said, "");
    return money;
  }

 private:
  testing::ScratchDir dir_;
  std::optional<std::string> kept_;
};

TEST_F(PlanCacheRunTest, SecondAdviceIsAnsweredFromTheKeptPlan) {
  const double best = Advised(false);
  const std::string solved = ReadAll(PlanFile());
  ASSERT_FALSE(solved.empty());
  // Only a plan read from the file can give keep-Gold's figure.
  WriteAll(PlanFile(), KeepGoldPlanFile(kSilver2));
  const double planted = KeepGoldMoney(kSilver2);
  ASSERT_GT(planted, best * (1 + 1e-6));
  EXPECT_DOUBLE_EQ(Advised(false), planted);
  EXPECT_DOUBLE_EQ(Advised(true), best);
  // One flipped byte: solved again, and the file holds best play once more.
  std::string damaged = ReadAll(PlanFile());
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 1);
  WriteAll(PlanFile(), damaged);
  EXPECT_DOUBLE_EQ(Advised(false), best);
  EXPECT_EQ(ReadAll(PlanFile()), solved);
}

// Doctored values with a fitting checksum are not answered from: solved
// again, with one line why, and the file holds best play once more.
TEST_F(PlanCacheRunTest, DoctoredPlanIsSolvedAgainWithOneLine) {
  const double best = Advised(true);
  const std::pair<std::string, std::function<void(lab::Cost&)>> doctored[] = {
      {"not a number", [](lab::Cost& c) { c.money = std::nan(""); }},
      {"a thousandth", [](lab::Cost& c) { c = {c.money * 1e-3, c.attempts * 1e-3, c.reverts * 1e-3}; }},
  };
  fs::create_directories(PlanFile().parent_path());
  for (const auto& [name, change] : doctored) {
    WriteAll(PlanFile(), DoctoredPlanFile(kSilver2, change));
    const auto [money, said] = AdvisedSaying(false);
    EXPECT_DOUBLE_EQ(money, best) << name;
    EXPECT_EQ(said.rfind("korvane-sim advise: kept plan for silver:2 failed its check (", 0), 0U) << name << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << name << said;
    EXPECT_DOUBLE_EQ(Advised(false), best) << name;  // read back from the file now
  }
}

// A link in a plan's place is replaced, the file it led to left as it was.
TEST_F(PlanCacheRunTest, LinkInThePlansPlaceIsReplacedNotFollowed) {
  const fs::path victim = PlanFile().parent_path().parent_path() / "victim.txt";
  WriteAll(victim, "precious");
  fs::create_directories(PlanFile().parent_path());
  fs::create_symlink(victim, PlanFile());
  const double best = Advised(false);
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PlanFile())));
  EXPECT_DOUBLE_EQ(Advised(false), best);
}

// The lab's --keep optimal and --compare read the same kept plan.
TEST_F(PlanCacheRunTest, LabAndCompareReadTheKeptPlan) {
  fs::create_directories(PlanFile().parent_path());
  WriteAll(PlanFile(), KeepGoldPlanFile(kSilver2));
  const double planted = KeepGoldMoney(kSilver2);
  for (const bool noCache : {false, true}) {
    LabRequest lab;
    lab.goal = kSilver2;
    lab.keep = lab::kBestPlay;
    lab.trials = 0;
    lab.exact = true;
    lab.json = true;
    lab.noCache = noCache;
    std::ostringstream out, err;
    ASSERT_EQ(RunLab(lab, {out, err, false}), ExitStatus::Success) << err.str();
    const double labMoney = Json::parse(out.str())["exact"]["money"].get<double>();
    std::ostringstream cout, cerr;
    ASSERT_EQ(RunCompare({kSilver2, 0, 1, 1, true, noCache}, {cout, cerr, false}), ExitStatus::Success) << cerr.str();
    const double compared = Json::parse(cout.str())["strategies"][4]["exact"]["money"].get<double>();
    if (noCache) {
      EXPECT_LT(labMoney, planted);
    } else {
      EXPECT_DOUBLE_EQ(labMoney, planted);
    }
    EXPECT_DOUBLE_EQ(compared, labMoney) << noCache;
  }
  EXPECT_EQ(ReadAll(PlanFile()), KeepGoldPlanFile(kSilver2)) << "--no-cache writes nothing";
}

// A cache folder that cannot be made still gives the advice, with one line why.
TEST_F(PlanCacheRunTest, UnwritableCacheFolderStillAdvises) {
  WriteAll(PlanFile().parent_path(), "a file where the folder would be");
  const AdviseRequest r = Request();
  std::ostringstream out, err;
  ASSERT_EQ(RunAdvise(r, out, err), ExitStatus::Success) << err.str();
  EXPECT_TRUE(Json::parse(out.str()).contains("expected"));
  const std::string said = err.str();
  EXPECT_EQ(said.rfind("korvane-sim advise: the solved plan is not kept: ", 0), 0U) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace korvane
