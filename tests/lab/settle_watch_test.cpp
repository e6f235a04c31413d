#include "lab/settle_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "lab/effort_gauges.h"

namespace korvane::lab {
namespace {

constexpr std::size_t kStates = 4;
constexpr std::int64_t kWidth = 2;  // the loop is as long
constexpr double kShrink = 0.5;     // per loop
// Four ticks to see the views repeat, two kept, two compared.
constexpr std::int64_t kTicks = 8;
constexpr std::int64_t kPerturbed = 6;  // the first compared tick
// Every state weighs alike but for the pair the mass moves between, so the
// views cannot tell a move within the pair.
constexpr std::array<double, kStates> kWeights{1, 1, 1.5, 1.5};

using Slab = std::array<double, kStates>;

// Mass on states 0 and 1 at even ticks, on 2 and 3 at odd ones, halved every
// loop; `moved` shifts state 1's mass to state 0 at kPerturbed, which leaves
// both views as they were.
std::vector<Slab> Masses(bool moved) {
  std::vector<Slab> ticks;
  for (std::int64_t t = 0; t < kTicks; ++t) {
    const double m = std::pow(kShrink, static_cast<double>(t / 2));
    Slab slab = t % 2 == 0 ? Slab{m, m, 0, 0} : Slab{0, 0, m, m};
    if (moved && t == kPerturbed) slab = {2 * m, 0, 0, 0};
    ticks.push_back(slab);
  }
  return ticks;
}

Views ViewsOf(const Slab& slab) {
  Views v;
  for (std::size_t s = 0; s < kStates; ++s) {
    v.all += slab[s];
    v.weighed += kWeights[s] * slab[s];
  }
  return v;
}

// Runs `watch` over `masses`, showing them as the carry does: each tick's
// mass waits in a ring, is observed, then moves on (leaving its slot empty),
// seen as its views; one tick more observes the last tick moved on. The
// tail it finds, if any. `closeness` gets the watch's closeness after every
// tick moved on.
std::optional<RepeatingTail> Watch(SettleWatch& watch, const std::vector<Slab>& masses, bool byCells,
                                   std::vector<double>* closeness = nullptr) {
  TickRing ring(kStates, kWidth - 1);
  Views moved;
  for (std::int64_t t = 0; t <= kTicks; ++t) {
    const Slab slab = t < kTicks ? masses[static_cast<std::size_t>(t)] : Slab{};
    std::copy(slab.begin(), slab.end(), ring.Slot(t));
    auto tail = watch.Observe(t, ring, moved, 1.0, byCells);
    if (closeness && t > 0) closeness->push_back(SettleShare(watch.Closeness()));
    if (tail) return tail;
    moved = ViewsOf(slab);
    std::fill(ring.Slot(t), ring.Slot(t) + kStates, 0.0);
  }
  return std::nullopt;
}

std::optional<RepeatingTail> Watch(const std::vector<Slab>& masses, bool byCells, double stray,
                                   std::vector<double>* closeness = nullptr) {
  SettleWatch watch(kStates, kWidth, stray, {kWidth});
  return Watch(watch, masses, byCells, closeness);
}

struct WatchCase {
  std::string name;
  bool moved;
  bool byCells;
  bool proven;  // within the stray allowed
};

class SettleWatchTest : public ::testing::TestWithParam<WatchCase> {};

// The stray allowed: above the nought of a mass that repeats exactly, below
// the 0.25 that the moved mass leaves unproven.
constexpr double kStray = 0.2;

// Mass that moved between two states the views weigh alike is 0.125 above
// the halved mass in one state and as far below it in the other: remainders
// that no ratio proves, each carried over every loop of a halving tail to
// 0.25 of the chance, over the 0.2 allowed. The tail is still given, with
// its bound that loose: whether that is close enough is the carry's to say.
// Shown state by state, the state left empty is not shown, and what it held
// one loop earlier must count all the same.
TEST_P(SettleWatchTest, ProvesATailOnlyAsCloseAsEveryStateRepeats) {
  const WatchCase& c = GetParam();
  SettleWatch watch(kStates, kWidth, kStray, {kWidth});
  const std::optional<RepeatingTail> tail = Watch(watch, Masses(c.moved), c.byCells);
  ASSERT_TRUE(tail.has_value());
  EXPECT_EQ(tail->period, kWidth);
  EXPECT_DOUBLE_EQ(tail->ratio, kShrink);
  EXPECT_EQ(watch.Stray() <= kStray, c.proven) << watch.Stray();
  if (c.moved) {
    EXPECT_DOUBLE_EQ(watch.Stray(), 0.25);
  }
}

INSTANTIATE_TEST_SUITE_P(Shown, SettleWatchTest,
                         ::testing::Values(WatchCase{"repeatingBySlabs", false, false, true},
                                           WatchCase{"repeatingByCells", false, true, true},
                                           WatchCase{"movedBySlabs", true, false, false},
                                           WatchCase{"movedByCells", true, true, false}),
                         [](const auto& test) { return test.param.name; });

// No stray allowed, no tail, however exactly the mass repeats.
TEST(SettleWatchTest, FindsNoTailWhereNoneMayStray) {
  EXPECT_FALSE(Watch(Masses(false), true, 0).has_value());
  EXPECT_FALSE(Watch(Masses(false), false, 0).has_value());
}

// The views repeating exactly bring the closeness to a half; only a check
// state by state brings it further, by how near that came: the moved mass
// strays by 0.5 of what was compared against 0.2 allowed, log 0.5 / log 0.2
// of the way.
TEST(SettleWatchTest, ClosenessIsHalfTheViewsAndHalfTheChecks) {
  std::vector<double> closeness;
  SettleWatch watch(kStates, kWidth, kStray, {kWidth});
  ASSERT_TRUE(Watch(watch, Masses(true), false, &closeness).has_value());
  ASSERT_GT(watch.Stray(), kStray);
  ASSERT_EQ(closeness.size(), static_cast<std::size_t>(kTicks));
  EXPECT_DOUBLE_EQ(closeness[kTicks - 2], 0.5);  // the check is not done yet
  EXPECT_DOUBLE_EQ(closeness[kTicks - 1], 0.5 + 0.5 * std::log(0.5) / std::log(kStray));
}

// A tail refused for the mass it holds is only as close as that mass is to
// the mass still to arrive: 0.9 off against 0.2 allowed.
TEST(SettleWatchTest, ARefusedTailIsOnlyAsCloseAsItsMass) {
  SettleWatch watch(kStates, kWidth, kStray, {kWidth});
  ASSERT_TRUE(Watch(watch, Masses(false), false).has_value());
  EXPECT_DOUBLE_EQ(SettleShare(watch.Closeness()), 1.0);
  watch.Refused(0.9);
  EXPECT_DOUBLE_EQ(SettleShare(watch.Closeness()), 0.5 + 0.5 * std::log(0.9) / std::log(kStray));
}

// Mass that repeats exactly is proven to: both bounding tails are the tail
// itself, with nothing left over.
TEST(SettleWatchTest, AnExactRepeatIsBoundedByItself) {
  for (const bool byCells : {false, true}) {
    SettleWatch watch(kStates, kWidth, kStray, {kWidth});
    ASSERT_TRUE(Watch(watch, Masses(false), byCells).has_value()) << byCells;
    EXPECT_DOUBLE_EQ(watch.Bound().lowRatio, kShrink) << byCells;
    EXPECT_DOUBLE_EQ(watch.Bound().highRatio, kShrink) << byCells;
    EXPECT_EQ(watch.Bound().under, 0) << byCells;
    EXPECT_EQ(watch.Bound().over, 0) << byCells;
  }
}

}  // namespace
}  // namespace korvane::lab
