#pragma once

// draw % m without a division instruction. The rules take m from their tables
// (a range width, the number of open attributes, points left), so the compiler
// cannot turn the remainder into a multiplication itself, and a hardware
// division sits on the path of almost every draw. A draw is 15-bit, so one
// 32-bit multiply-and-shift gives the exact remainder (Lemire, Kaser and
// Kurz, "Faster remainder by direct computation", 2019).

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/random.h"
#include "model/tables.h"

namespace korvane {

// Remainders by one fixed divisor, exact for every dividend 0 to kDrawMax.
class DrawDivisor {
 public:
  constexpr DrawDivisor() : DrawDivisor(1) {}
  // Requires 1 <= divisor <= kLargest.
  constexpr explicit DrawDivisor(int divisor)
      : divisor_(static_cast<std::uint32_t>(divisor)),
        // ceil(2^32 / divisor), kept to 32 bits: 0 for the divisor 1, which
        // gives the remainder 0 as it must.
        magic_(static_cast<std::uint32_t>(0xffff'ffffu / divisor_ + 1u)) {}

  // draw % divisor, for draw 0 to kDrawMax.
  constexpr int Mod(int draw) const {
    const std::uint32_t fraction = magic_ * static_cast<std::uint32_t>(draw);
    return static_cast<int>((static_cast<std::uint64_t>(fraction) * divisor_) >> 32);
  }

  constexpr int Value() const { return static_cast<int>(divisor_); }

  // The method needs 32 fraction bits >= 15 dividend bits + the divisor's bits.
  static constexpr int kLargest = 1 << 17;

 private:
  std::uint32_t divisor_;
  std::uint32_t magic_;
};

// The largest divisor a rule takes from the tables: a base value range.
constexpr int LargestTableDivisor() {
  int largest = kAttributeCount;  // attribute counts and points stay below this
  for (const AttributeInfo& a : AttributeTable) {
    largest = std::max({largest, a.baseMax - a.baseMin + 1, a.gainMax - a.gainMin + 1});
  }
  return largest;
}

// One DrawDivisor per divisor 1 to LargestTableDivisor(); entry 0 is unused.
inline constexpr auto kDrawDivisors = [] {
  std::array<DrawDivisor, LargestTableDivisor() + 1> table{};
  for (int d = 1; d < static_cast<int>(table.size()); ++d) table[d] = DrawDivisor(d);
  return table;
}();
static_assert(kDrawDivisors.size() <= DrawDivisor::kLargest);

}  // namespace korvane
