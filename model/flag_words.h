#pragma once

// The twelve one-byte attribute flags of a weapon, read eight to a 64-bit
// word and worked on in all bytes at once. No loop and no branch: where a
// walk over the flags would stop is a coin toss to the CPU.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "model/tables.h"

namespace korvane {

static_assert(std::endian::native == std::endian::little, "flag i is byte i of the word");

// Flags 0 to 7 in `low`, 8 to 11 in the low four bytes of `high`.
struct FlagWords {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
};

inline constexpr int kFlagsInLowWord = 8;
inline constexpr std::uint64_t kEveryByte = 0x0101'0101'0101'0101;
inline constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080;
inline constexpr std::uint64_t kLowSevenBits = 0x7f7f'7f7f'7f7f'7f7f;
inline constexpr std::uint64_t kHighWordBytes = 0x0000'0000'ffff'ffff;

inline FlagWords ReadFlags(const std::array<std::uint8_t, kAttributeCount>& flags) {
  FlagWords words;
  std::memcpy(&words.low, flags.data(), kFlagsInLowWord);
  std::memcpy(&words.high, flags.data() + kFlagsInLowWord, kAttributeCount - kFlagsInLowWord);
  return words;
}

// The high bit of each byte of `bytes` that is zero. For any other byte b,
// either (b & 0x7f) + 0x7f reaches the high bit or b has it already; the sum
// never carries out of its byte.
constexpr std::uint64_t ZeroBytes(std::uint64_t bytes) {
  return ~(((bytes & kLowSevenBits) + kLowSevenBits) | bytes) & kHighBits;
}

// How many high bits `marks` has set (one per byte at most).
constexpr int CountMarks(std::uint64_t marks) {
  return static_cast<int>(((marks >> 7) * kEveryByte) >> 56);
}

// How many flags equal 1; bytes of any other value do not count.
constexpr int CountOnes(FlagWords w) {
  return CountMarks(ZeroBytes(w.low ^ kEveryByte)) +
         CountMarks(ZeroBytes(w.high ^ kEveryByte) & kHighWordBytes);
}

// Flags of 0 or 1 in, running totals out: byte j counts the set flags 0 to j.
// No total passes 8, so no byte carries into the next.
constexpr std::uint64_t RunningTotals(std::uint64_t flags) { return flags * kEveryByte; }

// How many of the totals (at most 12) of the bytes picked by `bytes` lie
// below v (1 to 12): 0x80 + (v - 1) - total keeps its high bit exactly then,
// and borrows from no neighbour.
constexpr int TotalsBelow(std::uint64_t totals, int v, std::uint64_t bytes) {
  const auto limits = kHighBits | static_cast<std::uint64_t>(v - 1) * kEveryByte;
  return CountMarks((limits - totals) & bytes & kHighBits);
}

// The index of the v-th (1-based, 1 to 12) flag equal to `flag`, for flags
// that are all 0 or 1: the number of flags before it, which have fewer than
// v matches up to and including themselves. kAttributeCount when fewer than
// v flags match.
constexpr int NthFlag(FlagWords w, int v, std::uint8_t flag) {
  const std::uint64_t flip = flag == 0 ? kEveryByte : 0;  // count the zeros
  const std::uint64_t lowTotals = RunningTotals(w.low ^ flip);
  const std::uint64_t lowCount = lowTotals >> 56;
  const std::uint64_t highTotals =
      RunningTotals((w.high ^ flip) & kHighWordBytes) + lowCount * kEveryByte;
  return TotalsBelow(lowTotals, v, kHighBits) + TotalsBelow(highTotals, v, kHighWordBytes);
}

}  // namespace korvane
