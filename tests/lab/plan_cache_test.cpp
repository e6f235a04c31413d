/*
 * Checks that a solved plan survives being encoded, kept in a file and read back, and that a file
 * which does not fit is solved again and replaced. Most cache tests go through Obtain, which runs
 * SolveOrLoad on a scratch folder and counts progress reports; that count tells a solve from a
 * read. Results are compared with the plans from SolvedPlan. The damage cases alter encoded bytes
 * at fixed header and payload offsets, so they depend on the file layout. The last tests cover
 * file names and the choice of default folder from the environment.
 */
#include "lab/plan_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/lab/solved_goals.h"
#include "tests/support/scratch_dir.h"

namespace korvane::lab {
namespace {

using test_support::SolvedPlan;
using testing::ScratchDir;

constexpr const char* kQuickGoal = "silver:2";  // solved in a few hundredths of a second
constexpr int kLuckStep = 7;
// Where the header keeps the version, the fingerprint and the payload's checksum.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kFingerprintAt = 12;
// The checksum takes eight bytes, 56 to 63, and ends where the payload begins; WithChecksum relies
// on both offsets.
constexpr std::size_t kChecksumAt = 56;
constexpr std::size_t kPayloadAt = 64;

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next call reads it.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void ExpectSameAdvice(const Advice& a, const Advice& b, int luck, int mix) {
  ASSERT_EQ(a.done, b.done) << luck << ' ' << mix;
  ASSERT_EQ(a.best, b.best) << luck << ' ' << mix;
  ASSERT_EQ(a.expected, b.expected) << luck << ' ' << mix;
  // Both sides must agree on having a value before either is dereferenced below.
  ASSERT_EQ(a.goOn.has_value(), b.goOn.has_value()) << luck << ' ' << mix;
  if (a.goOn) {
    ASSERT_EQ(*a.goOn, *b.goOn) << luck << ' ' << mix;
  }
  ASSERT_EQ(a.bestRevert, b.bestRevert) << luck << ' ' << mix;
  ASSERT_EQ(a.revert, b.revert) << luck << ' ' << mix;
}

// The same figures, bit for bit, from the roll and at every seventh luck of every mix.
void ExpectSamePlan(const OptimalPlan& got, const OptimalPlan& want) {
  EXPECT_EQ(got.GoalSolved(), want.GoalSolved());
  EXPECT_EQ(got.FromRoll(), want.FromRoll());
  EXPECT_TRUE(got.BestPolicy() == want.BestPolicy());
  for (int mix = 0; mix < kMixCount; ++mix) {
    for (int luck = 0; luck < kLuckLimit; luck += kLuckStep) {
      ExpectSameAdvice(got.Advise(luck, MixOfIndex(mix)), want.Advise(luck, MixOfIndex(mix)), luck, mix);
      // A fatal assertion leaves only ExpectSameAdvice, so the loops have to stop here themselves
      // or they would report a failure for point after point.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// SolveOrLoad, counting the progress reports: none when the plan was read.
struct Obtained {
  std::optional<OptimalPlan> plan;
  int progressCalls = 0;
  std::vector<std::string> warnings;
};

Obtained Obtain(const std::string& goal, const std::filesystem::path& folder, bool use = true) {
  Obtained o;
  // The callbacks hold o by reference, so they are valid only while Obtain runs.
  PlanCacheOptions options{use, folder, [&](const std::string& why) { o.warnings.push_back(why); }};
  // The comma expression counts the report and then returns true, whatever the count is.
  o.plan.emplace(SolveOrLoad(*ParseGoal(goal), options, [&](int, double) { return ++o.progressCalls, true; }));
  return o;
}

class PlanRoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PlanRoundTripTest, DecodedPlanAdvisesAsTheSolvedOne) {
  const OptimalPlan& solved = SolvedPlan(GetParam());
  const std::optional<OptimalPlan> decoded = DecodePlan(EncodePlan(solved), *ParseGoal(GetParam()));
  ASSERT_TRUE(decoded.has_value());
  ExpectSamePlan(*decoded, solved);
}

// Test names may not contain a colon, so "gold:2" becomes "gold2": the part before the colon plus
// the last character. A goal with a two-digit count would lose its first digit.
INSTANTIATE_TEST_SUITE_P(Goals, PlanRoundTripTest, ::testing::Values("gold:2", "gold:3", "silver:4"),
                         [](const auto& p) { return p.param.substr(0, p.param.find(':')) + p.param.back(); });

TEST(PlanCacheTest, SecondCallReadsTheKeptPlan) {
  const ScratchDir dir;
  const Obtained first = Obtain(kQuickGoal, dir.Path());
  EXPECT_GT(first.progressCalls, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(PlanFile(dir.Path(), *ParseGoal(kQuickGoal))));
  const Obtained second = Obtain(kQuickGoal, dir.Path());
  EXPECT_EQ(second.progressCalls, 0);
  EXPECT_TRUE(second.warnings.empty());
  ExpectSamePlan(*second.plan, SolvedPlan(kQuickGoal));
}

TEST(PlanCacheTest, WithoutTheCacheSolvesAndKeepsNothing) {
  const ScratchDir dir;
  const std::filesystem::path file = PlanFile(dir.Path(), *ParseGoal(kQuickGoal));
  const Obtained o = Obtain(kQuickGoal, dir.Path(), false);
  EXPECT_GT(o.progressCalls, 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  // A valid plan is now in place, so the progress reports below show that the file is not read
  // when the cache is off.
  WriteFile(file, EncodePlan(SolvedPlan(kQuickGoal)));
  EXPECT_GT(Obtain(kQuickGoal, dir.Path(), false).progressCalls, 0);
}

// Recomputes the payload's checksum as 64-bit FNV-1a and stores it in the header, so that a
// changed payload gets past the checksum and has to be refused for its content.
std::string WithChecksum(std::string bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (std::size_t i = kPayloadAt; i < bytes.size(); ++i) {
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
    // sign-extended and change the upper bits of the hash.
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ULL;
  }
  // Stored lowest byte first: bits 0 to 7 go to offset 56, bits 56 to 63 to offset 63.
  for (std::size_t i = 0; i < sizeof hash; ++i) bytes[kChecksumAt + i] = static_cast<char>(hash >> (8 * i));
  return bytes;
}

struct DamageCase {
  std::string name;
  std::function<std::string(std::string good)> damage;
};

// Toggles one bit, so the result differs whatever the byte was: 0x41 becomes 0x51.
std::string Flip(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
  return bytes;
}

const DamageCase kDamages[] = {
    {"Empty", [](std::string) { return std::string(); }},
    {"HalfCutOff", [](std::string b) { return b.substr(0, b.size() / 2); }},
    {"LastByteMissing", [](std::string b) { return b.substr(0, b.size() - 1); }},
    {"OneByteTooMany", [](std::string b) { return b + '\0'; }},
    {"FlippedPolicyByte", [](std::string b) { return Flip(b, kPayloadAt + 1000); }},
    {"FlippedValueByte", [](std::string b) { return Flip(b, b.size() - 3); }},
    {"OtherVersion", [](std::string b) { return Flip(b, kVersionAt); }},
    {"OtherFingerprint", [](std::string b) { return Flip(b, kFingerprintAt); }},
    {"OtherGoalsPlan", [](std::string) { return EncodePlan(SolvedPlan("silver:3")); }},
    // A checksum that fits cannot make a policy no player can follow sound.
    {"GoingOnAtEightStarsWithFittingChecksum",
     [](std::string b) {
       // The policy bytes open the payload, so the mix index alone is the offset of an entry in
       // its first row, here the one for eight Gold stars.
       b[kPayloadAt + static_cast<std::size_t>(MixIndex({kMaxStars, 0, 0}))] = 0;
       return WithChecksum(b);
     }},
    {"NegativeMoneyWithFittingChecksum",
     [](std::string b) {
       // The file ends in doubles stored lowest byte first. The last byte is the top of the final
       // double, and going back 16 more reaches the top of the third from the end, where 0x80 is
       // the sign bit.
       b[b.size() - 1 - 2 * sizeof(double)] = static_cast<char>(0x80 | b[b.size() - 1 - 2 * sizeof(double)]);
       return WithChecksum(b);
     }},
};

class DamagedPlanFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPlanFileTest, IsSolvedAgainAndReplaced) {
  const ScratchDir dir;
  const Goal goal = *ParseGoal(kQuickGoal);
  const std::string good = EncodePlan(SolvedPlan(kQuickGoal));
  const std::string damaged = GetParam().damage(good);
  // Damage that changed nothing would make the rest of the test meaningless.
  ASSERT_NE(damaged, good);
  EXPECT_FALSE(DecodePlan(damaged, goal).has_value());
  WriteFile(PlanFile(dir.Path(), goal), damaged);
  const Obtained o = Obtain(kQuickGoal, dir.Path());
  EXPECT_GT(o.progressCalls, 0);
  ExpectSamePlan(*o.plan, SolvedPlan(kQuickGoal));
  // Comparing whole files also requires that encoding the same plan gives the same bytes each
  // time.
  EXPECT_EQ(ReadFile(PlanFile(dir.Path(), goal)), good);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPlanFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& p) { return p.param.name; });

// A cache folder that cannot be made costs only the keeping, said once.
TEST(PlanCacheTest, FolderThatCannotBeMadeStillSolves) {
  const ScratchDir dir;
  // A plain file stands where the folder should be, so neither that path nor one below it can
  // become a directory.
  WriteFile(dir.Path() / "file", "in the way");
  for (const auto& folder : {dir.Path() / "file", dir.Path() / "file" / "korvane"}) {
    const Obtained o = Obtain(kQuickGoal, folder);
    EXPECT_GT(o.progressCalls, 0) << folder;
    EXPECT_EQ(o.plan->FromRoll(), SolvedPlan(kQuickGoal).FromRoll()) << folder;
    ASSERT_EQ(o.warnings.size(), 1U) << folder;
    EXPECT_NE(o.warnings.front().find(dir.Path().string()), std::string::npos) << o.warnings.front();
  }
  EXPECT_EQ(ReadFile(dir.Path() / "file"), "in the way");
}

TEST(PlanCacheTest, FileNamedAfterTheGoal) {
  EXPECT_EQ(PlanFile("/c", *ParseGoal("gold:3")), std::filesystem::path("/c/gold-3.plan"));
  EXPECT_NE(PlanFile("/c", *ParseGoal("silver:3")), PlanFile("/c", *ParseGoal("gold:3")));
  EXPECT_FALSE(DecodePlan(EncodePlan(SolvedPlan(kQuickGoal)), *ParseGoal("bonus:100")).has_value());
}

// For xdg and home, nullopt means the variable is unset, which is a different case from being set
// to an empty value.
struct FolderCase {
  std::string name;
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  std::string want;
};

// The environment belongs to the whole process, so both variables are saved before each case and
// put back afterwards, or later tests would see the values set here.
class CacheFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override { Keep("XDG_CACHE_HOME", xdg_), Keep("HOME", home_); }
  void TearDown() override { Put("XDG_CACHE_HOME", xdg_), Put("HOME", home_); }
  static void Keep(const char* name, std::optional<std::string>& kept) {
    // Copied into a string because later setenv calls may invalidate the pointer. An unset
    // variable leaves kept without a value, and Put then unsets it again.
    if (const char* v = std::getenv(name)) kept = v;
  }
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }

 private:
  std::optional<std::string> xdg_, home_;
};

TEST_P(CacheFolderTest, FollowsTheEnvironment) {
  Put("XDG_CACHE_HOME", GetParam().xdg);
  Put("HOME", GetParam().home);
  EXPECT_EQ(DefaultPlanCacheFolder(), std::filesystem::path(GetParam().want));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, CacheFolderTest,
    ::testing::Values(FolderCase{"XdgSet", "/x/cache", "/home/p", "/x/cache/korvane"},
                      FolderCase{"XdgRelativeIsIgnored", "cache", "/home/p", "/home/p/.cache/korvane"},
                      FolderCase{"XdgEmpty", "", "/home/p", "/home/p/.cache/korvane"},
                      FolderCase{"HomeOnly", std::nullopt, "/home/p", "/home/p/.cache/korvane"},
                      FolderCase{"Neither", std::nullopt, std::nullopt, ""}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace korvane::lab
