#include "model/flag_words.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Flags = std::array<std::uint8_t, kAttributeCount>;

Flags FromMask(unsigned mask) {
  Flags flags{};
  for (int i = 0; i < kAttributeCount; ++i) flags[i] = static_cast<std::uint8_t>((mask >> i) & 1u);
  return flags;
}

// The v-th flag equal to `flag` by a plain walk; kAttributeCount for none.
int WalkToNth(const Flags& flags, int v, std::uint8_t flag) {
  for (int i = 0; i < kAttributeCount; ++i) {
    if (flags[i] == flag && --v == 0) return i;
  }
  return kAttributeCount;
}

// Every pattern of twelve flags, every v and both flag values.
TEST(FlagWordsTest, CountAndNthAgreeWithAWalkForEveryPattern) {
  for (unsigned mask = 0; mask < (1u << kAttributeCount); ++mask) {
    const Flags flags = FromMask(mask);
    const FlagWords words = ReadFlags(flags);
    ASSERT_EQ(CountOnes(words), std::popcount(mask)) << "mask " << mask;
    for (std::uint8_t flag : {std::uint8_t{0}, std::uint8_t{1}}) {
      for (int v = 1; v <= kAttributeCount; ++v) {
        ASSERT_EQ(NthFlag(words, v, flag), WalkToNth(flags, v, flag))
            << "mask " << mask << ", v " << v << ", flag " << int{flag};
      }
    }
  }
}

// Only bytes equal to 1 count, wherever they stand.
TEST(FlagWordsTest, CountOnesSkipsBytesOtherThanOne) {
  for (int stray : {2, 3, 0x7f, 0x80, 0x81, 0xfe, 0xff}) {
    for (int at = 0; at < kAttributeCount; ++at) {
      Flags flags = FromMask(0b1000'0000'0001);  // flags 0 and 11 set
      flags[at] = static_cast<std::uint8_t>(stray);
      const int expected = 2 - (at == 0 || at == kAttributeCount - 1 ? 1 : 0);
      ASSERT_EQ(CountOnes(ReadFlags(flags)), expected) << "byte " << stray << " at " << at;
    }
  }
}

}  // namespace
}  // namespace korvane
