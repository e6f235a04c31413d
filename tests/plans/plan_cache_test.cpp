#include "plans/plan_cache.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "lab/goal.h"
#include "tests/lab/solved_goals.h"
#include "tests/support/scratch_dir.h"

namespace korvane::plans {
namespace {

using namespace lab;
using lab::test_support::SolvedPlan;
using testing::ScratchDir;

constexpr const char* kQuickGoal = "silver:2";  // solved in a few hundredths of a second
constexpr int kLuckStep = 7;
// Where the header keeps the version, the fingerprint and the payload's checksum.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kFingerprintAt = 12;
constexpr std::size_t kChecksumAt = 56;
constexpr std::size_t kPayloadAt = 64;
// Where the values start, and how many there are: money, attempts, reverts
// at every luck with every kept mix.
constexpr std::size_t kValuesAt = kPayloadAt + static_cast<std::size_t>(kLuckLimit) * kMixCount;
constexpr std::size_t kValueCount = static_cast<std::size_t>(kLuckLimit) * kKeptMixCount * 3;

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void ExpectSameAdvice(const Advice& a, const Advice& b, int luck, int mix) {
  ASSERT_EQ(a.done, b.done) << luck << ' ' << mix;
  ASSERT_EQ(a.best, b.best) << luck << ' ' << mix;
  ASSERT_EQ(a.expected, b.expected) << luck << ' ' << mix;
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
  PlanCacheOptions options{use, folder, [&](const std::string& why) { o.warnings.push_back(why); }};
  o.plan = SolveOrLoad(*ParseGoal(goal), options, Effort(nullptr, [&](double, int) { ++o.progressCalls; }));
  return o;
}

class PlanRoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PlanRoundTripTest, DecodedPlanAdvisesAsTheSolvedOne) {
  const OptimalPlan& solved = SolvedPlan(GetParam());
  const std::optional<OptimalPlan> decoded = DecodePlan(EncodePlan(solved), *ParseGoal(GetParam()));
  ASSERT_TRUE(decoded.has_value());
  ExpectSamePlan(*decoded, solved);
}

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
  WriteFile(file, EncodePlan(SolvedPlan(kQuickGoal)));
  EXPECT_GT(Obtain(kQuickGoal, dir.Path(), false).progressCalls, 0);
}

std::string WithChecksum(std::string bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (std::size_t i = kPayloadAt; i < bytes.size(); ++i) {
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ULL;
  }
  for (std::size_t i = 0; i < sizeof hash; ++i) bytes[kChecksumAt + i] = static_cast<char>(hash >> (8 * i));
  return bytes;
}

struct DamageCase {
  std::string name;
  std::function<std::string(std::string good)> damage;
  bool warned = false;  // well-formed, so its check's failure is told
};

// The plan with value number `i` (money, attempts, reverts by luck and kept
// mix) replaced by `change(i, value)`, checksum fitted.
std::string WithValues(std::string bytes, const std::function<double(std::size_t, double)>& change) {
  for (std::size_t i = 0; i < kValueCount; ++i) {
    const std::size_t at = kValuesAt + i * sizeof(double);
    std::uint64_t raw = 0;
    for (std::size_t b = 0; b < sizeof raw; ++b) raw |= std::uint64_t{static_cast<unsigned char>(bytes[at + b])} << (8 * b);
    raw = std::bit_cast<std::uint64_t>(change(i, std::bit_cast<double>(raw)));
    for (std::size_t b = 0; b < sizeof raw; ++b) bytes[at + b] = static_cast<char>(raw >> (8 * b));
  }
  return WithChecksum(bytes);
}

// The plan with every decision but at the goal a revert keeping nothing,
// checksum fitted: a policy any player can follow that never gets anywhere.
std::string RevertingEverywhere(std::string bytes) {
  const Goal goal = *ParseGoal(kQuickGoal);
  constexpr char kKeepNothing = 1;  // 1 + the empty kept mix's number
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int mix = 0; mix < kMixCount; ++mix) {
      if (!GradeGoalReached(goal, MixOfIndex(mix))) bytes[kPayloadAt + static_cast<std::size_t>(luck * kMixCount + mix)] = kKeepNothing;
    }
  }
  return WithChecksum(bytes);
}

// Whether value number `i` belongs to a kept mix that holds the quick goal.
bool AtTheGoal(std::size_t i) {
  const int keptMix = static_cast<int>(i / 3 % kKeptMixCount);
  return GradeGoalReached(*ParseGoal(kQuickGoal), MixOfIndex(keptMix));
}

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
       b[kPayloadAt + static_cast<std::size_t>(MixIndex({kMaxStars, 0, 0}))] = 0;
       return WithChecksum(b);
     }},
    {"NegativeMoneyWithFittingChecksum",
     [](std::string b) {
       b[b.size() - 1 - 2 * sizeof(double)] = static_cast<char>(0x80 | b[b.size() - 1 - 2 * sizeof(double)]);
       return WithChecksum(b);
     },
     true},
    // Values whose checksum fits but that are not the policy's own.
    {"OneNotANumberValue",
     [](std::string b) {
       return WithValues(b, [](std::size_t i, double v) { return i == kValueCount / 2 ? std::nan("") : v; });
     },
     true},
    {"ValuesScaledDown", [](std::string b) { return WithValues(b, [](std::size_t, double v) { return v * 1e-3; }); },
     true},
    {"AllValuesZero", [](std::string b) { return WithValues(b, [](std::size_t, double) { return 0.0; }); }, true},
    {"AllValuesTiniest",
     [](std::string b) {
       return WithValues(b, [](std::size_t, double) { return std::numeric_limits<double>::denorm_min(); });
     },
     true},
    {"RevertingKeepingNothingEverywhere", [](std::string b) { return RevertingEverywhere(b); }, true},
    // Values so large that one more attempt is lost in rounding fit a policy
    // that never ends its runs: only following the policy tells.
    {"NeverReachingWithHugeValues",
     [](std::string b) {
       return WithValues(RevertingEverywhere(b), [](std::size_t i, double) { return AtTheGoal(i) ? 0 : 1e300; });
     },
     true},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedPlanFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPlanFileTest, IsSolvedAgainAndReplaced) {
  const ScratchDir dir;
  const Goal goal = *ParseGoal(kQuickGoal);
  const std::string good = EncodePlan(SolvedPlan(kQuickGoal));
  const std::string damaged = GetParam().damage(good);
  ASSERT_NE(damaged, good);
  EXPECT_FALSE(DecodePlan(damaged, goal).has_value());
  WriteFile(PlanFile(dir.Path(), goal), damaged);
  const Obtained o = Obtain(kQuickGoal, dir.Path());
  EXPECT_GT(o.progressCalls, 0);
  ExpectSamePlan(*o.plan, SolvedPlan(kQuickGoal));
  EXPECT_EQ(ReadFile(PlanFile(dir.Path(), goal)), good);
  if (GetParam().warned) {
    ASSERT_EQ(o.warnings.size(), 1U);
    EXPECT_EQ(o.warnings.front().rfind("kept plan for silver:2 failed its check (", 0), 0U) << o.warnings.front();
  } else {
    EXPECT_TRUE(o.warnings.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPlanFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& p) { return p.param.name; });

// What stands at a plan's name before a call: made by `make` in the cache
// folder `dir` at `entry`.
struct EntryCase {
  std::string name;
  std::function<void(const std::filesystem::path& dir, const std::filesystem::path& entry)> make;
  bool folder = false;  // a folder: nothing can be kept
};

constexpr const char* kOutside = "outside.txt";  // beside the cache folder, never to change

void LinkToOutside(const std::filesystem::path& dir, const std::filesystem::path& entry, const std::string& bytes) {
  WriteFile(dir.parent_path() / kOutside, bytes);
  std::filesystem::create_symlink(dir.parent_path() / kOutside, entry);
}

void MakeFifo(const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), S_IRUSR | S_IWUSR), 0); }

// A pipe that nobody writes would block a plain open or read for ever: such
// a case fails by the test program's time limit, not by a clock here.
const EntryCase kEntries[] = {
    {"LinkToAFile", [](const auto& dir, const auto& entry) { LinkToOutside(dir, entry, "precious"); }},
    {"LinkToASoundPlan",
     [](const auto& dir, const auto& entry) { LinkToOutside(dir, entry, EncodePlan(SolvedPlan(kQuickGoal))); }},
    {"LinkToAFullDisk", [](const auto&, const auto& entry) { std::filesystem::create_symlink("/dev/full", entry); }},
    {"DanglingLink",
     [](const auto& dir, const auto& entry) { std::filesystem::create_symlink(dir.parent_path() / kOutside, entry); }},
    {"Pipe", [](const auto&, const auto& entry) { MakeFifo(entry); }},
    {"LinkToAPipe",
     [](const auto& dir, const auto& entry) {
       MakeFifo(dir / "pipe");
       std::filesystem::create_symlink(dir / "pipe", entry);
     }},
    {"Folder", [](const auto&, const auto& entry) { std::filesystem::create_directory(entry); }, true},
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class PlanEntryTest : public ::testing::TestWithParam<EntryCase> {};

// Whatever stands at the name is never read nor written through: the plan is
// solved and a regular file of its own takes the name, or, where a folder
// stands, kept nowhere with one warning.
TEST_P(PlanEntryTest, IsNeitherReadNorWrittenThrough) {
  const ScratchDir scratch;
  const std::filesystem::path dir = scratch.Path() / "korvane";
  std::filesystem::create_directory(dir);
  const std::filesystem::path entry = PlanFile(dir, *ParseGoal(kQuickGoal));
  GetParam().make(dir, entry);
  const std::filesystem::path outside = scratch.Path() / kOutside;
  const bool hadOutside = std::filesystem::exists(outside);
  const std::string outsideBefore = ReadFile(outside);
  const Obtained o = Obtain(kQuickGoal, dir);
  EXPECT_GT(o.progressCalls, 0);
  ExpectSamePlan(*o.plan, SolvedPlan(kQuickGoal));
  EXPECT_EQ(std::filesystem::exists(outside), hadOutside);
  EXPECT_EQ(ReadFile(outside), outsideBefore);
  if (GetParam().folder) {
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(entry)));
    ASSERT_EQ(o.warnings.size(), 1U);
    EXPECT_NE(o.warnings.front().find("it is a folder"), std::string::npos) << o.warnings.front();
    return;
  }
  EXPECT_TRUE(o.warnings.empty()) << o.warnings.front();
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(entry)));
  EXPECT_EQ(ReadFile(entry), EncodePlan(SolvedPlan(kQuickGoal)));
}

INSTANTIATE_TEST_SUITE_P(Entries, PlanEntryTest, ::testing::ValuesIn(kEntries),
                         [](const auto& p) { return p.param.name; });

// A process that has ended: its pid names no running process.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

struct StagedCase {
  std::string name;
  std::function<std::string()> file;  // its name in the cache folder
  bool old;                           // unchanged for longer than an hour
  bool removed;
};

constexpr auto kTwoHours = std::chrono::hours(2);

const StagedCase kStaged[] = {
    {"OldFromAnEndedWriter", [] { return ".gold-3.plan.new." + std::to_string(EndedProcess()) + ".7"; }, true, true},
    {"OldFromBeforeNamesHeldThePid", [] { return std::string(".gold-3.plan.new.4000000000"); }, true, true},
    {"FreshFromAnEndedWriter", [] { return ".gold-3.plan.new." + std::to_string(EndedProcess()) + ".7"; }, false,
     false},
    {"OldFromARunningWriter", [] { return ".gold-3.plan.new." + std::to_string(::getpid()) + ".7"; }, true, false},
    {"OldOfAnotherKind", [] { return ".gold-3.csv.new." + std::to_string(EndedProcess()) + ".7"; }, true, false},
    {"OldPlanItself", [] { return std::string("silver-5.plan"); }, true, false},
    {"OldNotStaged", [] { return std::string(".gold-3.plan.new.7x"); }, true, false},
};

void PrintTo(const StagedCase& c, std::ostream* os) { *os << c.name; }

class StagedLeftoverTest : public ::testing::TestWithParam<StagedCase> {};

// Staged plans that killed writers left go in a later call; anything that
// may still be written, or is no staged plan, stays.
TEST_P(StagedLeftoverTest, IsRemovedOnlyWhenAbandoned) {
  const ScratchDir dir;
  const Goal goal = *ParseGoal(kQuickGoal);
  WriteFile(PlanFile(dir.Path(), goal), EncodePlan(SolvedPlan(kQuickGoal)));
  const std::filesystem::path staged = dir.Path() / GetParam().file();
  WriteFile(staged, "half a plan");
  if (GetParam().old) {
    const auto then = std::chrono::system_clock::now() - kTwoHours;
    const timespec at{std::chrono::system_clock::to_time_t(then), 0};
    const timespec times[2] = {at, at};
    ASSERT_EQ(::utimensat(AT_FDCWD, staged.c_str(), times, 0), 0);
  }
  const Obtained o = Obtain(kQuickGoal, dir.Path());
  EXPECT_EQ(o.progressCalls, 0);
  EXPECT_EQ(std::filesystem::exists(staged), !GetParam().removed) << staged;
}

INSTANTIATE_TEST_SUITE_P(Leftovers, StagedLeftoverTest, ::testing::ValuesIn(kStaged),
                         [](const auto& p) { return p.param.name; });

// A cache folder that cannot be made costs only the keeping, said once.
TEST(PlanCacheTest, FolderThatCannotBeMadeStillSolves) {
  const ScratchDir dir;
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

struct FolderCase {
  std::string name;
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  std::string want;
};

class CacheFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override { Keep("XDG_CACHE_HOME", xdg_), Keep("HOME", home_); }
  void TearDown() override { Put("XDG_CACHE_HOME", xdg_), Put("HOME", home_); }
  static void Keep(const char* name, std::optional<std::string>& kept) {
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
}  // namespace korvane::plans
