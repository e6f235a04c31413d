#include "lab/monte_carlo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fingerprint.h"

namespace korvane::lab {
namespace {

Strategy Make(const std::string& goal, KeepRule keep) {
  Strategy s;
  s.goal = *ParseGoal(goal);
  s.keep = keep;
  return s;
}

class DeterminismTest : public ::testing::TestWithParam<Strategy> {};

// The same seed gives the same weapons, in the same order, on any thread count.
TEST_P(DeterminismTest, SameSeedSameResultOnOneTwoAndThreeThreads) {
  const auto one = RunTrials(GetParam(), 42, 700, 1);
  ASSERT_EQ(one.size(), 700u);
  EXPECT_EQ(RunTrials(GetParam(), 42, 700, 2), one);
  EXPECT_EQ(RunTrials(GetParam(), 42, 700, 3), one);
  EXPECT_NE(RunTrials(GetParam(), 43, 700, 2), one);
}

INSTANTIATE_TEST_SUITE_P(Strategies, DeterminismTest,
                         ::testing::Values(Make("gold:2", KeepRule::Gold),
                                           Make("bonus:120", KeepRule::Best),
                                           Make("silver:3", KeepRule::SilverPlus)));

TEST(TrialSeedTest, DependsOnSeedAndTrial) {
  EXPECT_EQ(TrialSeed(1, 5), TrialSeed(1, 5));
  EXPECT_NE(TrialSeed(1, 5), TrialSeed(1, 6));
  EXPECT_NE(TrialSeed(1, 5), TrialSeed(2, 5));
}

constexpr std::uint64_t kRunSeeds[] = {0, 1, 42, 0xffff'ffff'ffff'ffffull};

// 2^20 consecutive trials, at the start and at the end of the 32-bit range,
// draw from 2^20 different generator seeds.
TEST(TrialSeedTest, ConsecutiveTrialsNeverShareAGeneratorSeed) {
  constexpr std::uint64_t kCount = 1u << 20;
  const std::pair<std::uint64_t, std::uint64_t> runs[] = {{kRunSeeds[0], 0},
                                                          {kRunSeeds[3], (1ull << 32) - kCount}};
  for (const auto& [seed, first] : runs) {
    std::vector<std::uint32_t> seeds;
    seeds.reserve(kCount);
    for (std::uint64_t i = 0; i < kCount; ++i) seeds.push_back(TrialSeed(seed, first + i));
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end())
        << "run seed " << seed << ", trials from " << first;
  }
}

// TrialOfSeed undoes TrialSeed both ways: the mix is a bijection of the 32-bit
// trial indices, so no two of the 2^32 trials a run may have share a seed.
TEST(TrialSeedTest, TrialOfSeedUndoesTheMixBothWays) {
  for (std::uint64_t seed : kRunSeeds) {
    for (std::uint32_t x = 7; x < 0xffff'0000u; x += 40'503u * 7) {
      ASSERT_EQ(TrialOfSeed(seed, TrialSeed(seed, x)), x) << "run seed " << seed;
      ASSERT_EQ(TrialSeed(seed, TrialOfSeed(seed, x)), x) << "run seed " << seed;
    }
  }
}

TEST(RunTrialsTest, RefusesMoreTrialsThanTheGeneratorHasSeeds) {
  EXPECT_THROW(RunTrials(Make("gold:1", KeepRule::None), 1, kMaxTrials + 1, 2),
               std::invalid_argument);
}

TEST(RunTrialTest, DoneCounterCountsEveryTrial) {
  std::atomic<std::int64_t> done{0};
  RunTrials(Make("gold:1", KeepRule::None), 7, 1000, 2, &done);
  EXPECT_EQ(done.load(), 1000);
}

// Keeping nothing, a weapon pays the costs of its attempts only, eight by
// eight, and reverts once per full weapon before the goal.
TEST(RunTrialTest, KeepingNothingPaysExactlyTheAttemptCosts) {
  const std::int64_t perRound = std::accumulate(EnhanceCost.begin(), EnhanceCost.end(), 0LL);
  for (const TrialResult& r : RunTrials(Make("gold:1", KeepRule::None), 3, 400, 2)) {
    ASSERT_EQ(r.end, TrialResult::End::Reached);
    const std::int64_t rounds = (r.attempts - 1) / kMaxStars;
    const auto last = static_cast<std::size_t>(r.attempts - rounds * kMaxStars);
    const std::int64_t partial =
        std::accumulate(EnhanceCost.begin(), EnhanceCost.begin() + last, 0LL);
    EXPECT_EQ(r.money, rounds * perRound + partial);
    EXPECT_EQ(r.reverts, rounds);
  }
}

struct BudgetCase {
  std::int64_t budget;
  std::int64_t attempts;  // every weapon makes exactly this many
};

class BudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BudgetTest, StopsBeforeSpendingMore) {
  Strategy s = Make("gold:4", KeepRule::Gold);
  s.budget = GetParam().budget;
  for (const TrialResult& r : RunTrials(s, 9, 300, 2)) {
    EXPECT_LE(r.money, *s.budget);
    if (r.end == TrialResult::End::Reached) continue;
    EXPECT_EQ(r.end, TrialResult::End::OverBudget);
    EXPECT_EQ(r.attempts, GetParam().attempts);
  }
}

// Below the first attempt's cost nothing happens; at 5491 + 6589 two attempts.
INSTANTIATE_TEST_SUITE_P(Budgets, BudgetTest,
                         ::testing::Values(BudgetCase{5490, 0}, BudgetCase{5491, 1},
                                           BudgetCase{5491 + 6589, 2}));

TEST(RunTrialTest, AttemptCapEndsNearImpossibleGoals) {
  Strategy s = Make("gold:8", KeepRule::None);
  s.maxAttempts = 50;
  for (const TrialResult& r : RunTrials(s, 1, 50, 2)) {
    EXPECT_EQ(r.end, TrialResult::End::AttemptCap);
    EXPECT_EQ(r.attempts, 50);
    EXPECT_EQ(r.reverts, 6);  // after attempts 8, 16, ..., 48
  }
}

// The streaming run hands on every trial exactly once, with the result the
// collecting run puts at its index.
TEST(RunTrialsToTest, HandsOnEveryTrialOnce) {
  const Strategy s = Make("gold:2", KeepRule::Gold);
  const auto expected = RunTrials(s, 5, 600, 1);
  std::vector<TrialResult> got(expected.size());
  std::vector<std::atomic<int>> calls(expected.size());
  const EffortEnd end = RunTrialsTo(s, 5, 600, 2, [&](std::int64_t i, const TrialResult& r) {
    got[static_cast<std::size_t>(i)] = r;
    ++calls[static_cast<std::size_t>(i)];
  });
  EXPECT_EQ(end, EffortEnd::Complete);
  EXPECT_EQ(got, expected);
  for (const auto& c : calls) ASSERT_EQ(c.load(), 1);
}

// Once stop reads true no trial starts and none under way is handed on:
// at most one more per other thread than the trials that set it.
TEST(RunTrialsToTest, StopsStartingTrialsOnceStopped) {
  const Strategy s = Make("gold:1", KeepRule::None);
  const auto expected = RunTrials(s, 8, 5000, 1);
  for (const int threads : {1, 2, 3}) {
    std::atomic<bool> stop{false};
    std::atomic<int> handed{0};
    const EffortEnd end = RunTrialsTo(
        s, 8, 5000, threads,
        [&](std::int64_t i, const TrialResult& r) {
          EXPECT_EQ(r, expected[static_cast<std::size_t>(i)]);
          if (++handed == 100) stop = true;
        },
        Effort(&stop));
    EXPECT_GE(handed.load(), 100) << threads;
    EXPECT_LE(handed.load(), 100 + threads - 1) << threads;
    EXPECT_EQ(end, EffortEnd::Stopped) << threads;
    std::atomic<bool> stopped{true};
    EXPECT_EQ(RunTrialsTo(s, 8, 5000, threads, [](std::int64_t, const TrialResult&) { FAIL(); }, Effort(&stopped)),
              EffortEnd::Stopped);
  }
}

// A weapon under way when the run stops ends at its next revert, so a long
// goal stops within eight attempts.
TEST(RunTrialTest, EndsStoppedAtTheNextRevert) {
  const std::atomic<bool> stop{true};
  const Strategy s = Make("gold:8", KeepRule::None);
  const TrialResult r = RunTrial(s, *PolicyOf(s), TrialSeed(1, 0), Effort(&stop));
  EXPECT_EQ(r.end, TrialResult::End::Stopped);
  EXPECT_EQ(r.attempts, kMaxStars);
  EXPECT_EQ(r.reverts, 0);
}

struct GoldenTrialCase {
  const char* name;
  Strategy strategy;
  std::uint64_t hash;
};

void PrintTo(const GoldenTrialCase& c, std::ostream* os) { *os << c.name; }

Strategy WithBudget(Strategy s, std::int64_t budget) {
  s.budget = budget;
  return s;
}

// A policy that reverts below eight stars: from three stars on, once two
// ordinary stars are held, it keeps the Gold and Silver ones (four at most).
Strategy EarlyReverts(const std::string& goal) {
  Policy p = Policy::FromKeepRule(KeepRule::Gold);
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    if (held.Stars() < 3 || held.Stars() == kMaxStars || held.other < 2) continue;
    const int gold = std::min(held.gold, kMaxKeptStars);
    const GradeMix keep{gold, std::min(held.silver, kMaxKeptStars - gold), 0};
    for (int luck = 0; luck < kLuckLimit; ++luck) p.Set(luck, held, {true, keep});
  }
  Strategy s = Make(goal, KeepRule::Gold);
  s.policy = std::make_shared<const Policy>(std::move(p));
  s.policyName = "early reverts";
  return s;
}

class GoldenTrialTest : public ::testing::TestWithParam<GoldenTrialCase> {};

// Whole weapons from generator seeds 0 to 399 match results taken before the
// model was reshaped for speed: same money, attempts, reverts and ending.
TEST_P(GoldenTrialTest, TrialsFromFixedGeneratorSeedsMatchTheirFingerprint) {
  testing::Fingerprint fp;
  const auto policy = PolicyOf(GetParam().strategy);
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    const TrialResult r = RunTrial(GetParam().strategy, *policy, seed);
    for (std::int64_t v : {static_cast<std::int64_t>(r.end), r.money, r.attempts, r.reverts}) {
      fp.Add(v);
    }
  }
  EXPECT_EQ(fp.Value(), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    Strategies, GoldenTrialTest,
    ::testing::Values(
        GoldenTrialCase{"GoldTwoKeepGold", Make("gold:2", KeepRule::Gold), 0x206893062b797731ull},
        GoldenTrialCase{"BonusKeepBest", Make("bonus:150", KeepRule::Best), 0xc75c178060e91e79ull},
        GoldenTrialCase{"SilverThreeKeepSilverPlus", Make("silver:3", KeepRule::SilverPlus),
                        0xfd202ae36bef91eaull},
        GoldenTrialCase{"GoldThreeOnABudget",
                        WithBudget(Make("gold:3", KeepRule::Gold), 20'000'000),
                        0x97699a2782fc45daull},
        GoldenTrialCase{"GoldTwoRevertingEarly", EarlyReverts("gold:2"), 0xae3cd2f573d70f63ull},
        GoldenTrialCase{"SilverFourRevertingEarly", EarlyReverts("silver:4"), 0x36bf0efcef2b2efdull}));

}  // namespace
}  // namespace korvane::lab
