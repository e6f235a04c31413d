/*
 * Holds two sources of draws to matching rules: Lcg computes draws from a 32-bit state, and
 * ScriptedDraws replays a given list, so that a test can choose each draw. Draw takes one value
 * and moves the source on; DrawIf does so only when told to and otherwise returns 0 with the
 * source unmoved.
 */
#include "model/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// Golden sequences of the game's generator, computed by hand from
// state = state * 214013 + 2531011 and bits 16..30.
TEST(LcgTest, SeedZeroGivesKnownSequence) {
  // The state advances before its bits are taken, so seed 0 first draws from 2531011, and 2531011
  // >> 16 is 38.
  Lcg rng(0);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(rng.Draw());
  EXPECT_EQ(got, (std::vector<int>{38, 7719, 21238, 2437, 8855}));
}

TEST(LcgTest, SeedOneGivesKnownSequence) {
  Lcg rng(1);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(rng.Draw());
  EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(LcgTest, StateWrapsModulo2To32AndDrawsStayIn15Bits) {
  // This seed acts as -1 modulo 2^32, so the new state is 2531011 - 214013 = 2316998 and the first
  // draw is 35.
  Lcg rng(0xFFFFFFFFu);
  const int first = rng.Draw();
  EXPECT_EQ(rng.State(), 0xFFFFFFFFu * 214013u + 2531011u);
  EXPECT_EQ(first, static_cast<int>((rng.State() >> 16) & 0x7FFF));
  for (int i = 0; i < 100000; ++i) {
    const int d = rng.Draw();
    ASSERT_GE(d, 0);
    ASSERT_LE(d, kDrawMax);
  }
}

// A draw only when wanted: the same value and state as Draw(), or no change.
TEST(LcgTest, DrawIfDrawsOnlyWhenWanted) {
  Lcg rng(12345);
  // The twin draws on wanted turns alone, so the two final states agree only if unwanted calls
  // left no trace.
  Lcg twin(12345);
  for (int i = 0; i < 1000; ++i) {
    const bool wanted = i % 3 != 0;
    const std::uint32_t before = rng.State();
    const int got = rng.DrawIf(wanted);
    if (wanted) {
      ASSERT_EQ(got, twin.Draw());
    } else {
      ASSERT_EQ(got, 0);
      ASSERT_EQ(rng.State(), before);
    }
  }
  EXPECT_EQ(rng.State(), twin.State());
}

TEST(ScriptedDrawsTest, DrawIfConsumesOnlyWhenWanted) {
  ScriptedDraws draws{7};
  EXPECT_EQ(draws.DrawIf(false), 0);
  EXPECT_EQ(draws.Used(), 0u);
  EXPECT_EQ(draws.DrawIf(true), 7);
  EXPECT_EQ(draws.DrawIf(false), 0) << "an unwanted draw past the end is no error";
  EXPECT_THROW(draws.DrawIf(true), std::out_of_range);
}

TEST(ScriptedDrawsTest, ReplaysInOrderAndThrowsWhenExhausted) {
  ScriptedDraws draws{3, 1, 4};
  EXPECT_EQ(draws.Draw(), 3);
  EXPECT_EQ(draws.Draw(), 1);
  EXPECT_EQ(draws.Draw(), 4);
  EXPECT_EQ(draws.Used(), 3u);
  EXPECT_THROW(draws.Draw(), std::out_of_range);
}

TEST(ScriptedDrawsTest, RefusesDrawsOutsideFifteenBits) {
  // The list is checked when it is built, before a draw is taken.
  EXPECT_THROW(ScriptedDraws({0, kDrawMax + 1}), std::out_of_range);
  EXPECT_THROW(ScriptedDraws({-1}), std::out_of_range);
  EXPECT_NO_THROW(ScriptedDraws({0, kDrawMax}));
}

}  // namespace
}  // namespace korvane
