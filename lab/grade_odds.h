#pragma once

// Exact odds of the next star's grade. The grade roll compares draw % 100 of
// uniform 15-bit draws with bounds that depend on luck; 32768 = 327 * 100 + 68,
// so residues below 68 occur 328 times and the others 327 times.

#include <array>
#include <cstdint>
#include <vector>

#include "model/grade_bounds.h"
#include "model/tables.h"

namespace korvane::lab {

// Values one draw can take.
inline constexpr std::int64_t kDrawValues = 32768;
// Draw pairs the odds are counted over: every outcome weight sums to this.
inline constexpr std::int64_t kDrawPairs = kDrawValues * kDrawValues;
// Luck never reaches this: from luck 1950 on no result is ordinary, and an
// ordinary result adds at most 10.
inline constexpr int kLuckLimit = 1960;

// How many of the 32768 draw values have draw % 100 below `bound` (any int).
std::int64_t DrawsBelow(int bound);

struct GradeOdds {
  // By grade, Iron to Gold: how many of the kDrawPairs draw pairs give it.
  std::array<std::int64_t, 4> pairs{};
  // By grade: the luck the weapon holds after that result.
  std::array<int, 4> luckAfter{};

  double Probability(StarGrade grade) const {
    return static_cast<double>(pairs[GradeIndex(grade)]) / static_cast<double>(kDrawPairs);
  }
};

// The exact odds at `luck` (>= 0) with `goldStars` (0 to 7) Gold stars held.
GradeOdds ComputeGradeOdds(int luck, int goldStars);

// ComputeGradeOdds, from a table made once for every luck below kLuckLimit
// and every Gold count 0 to 7.
const GradeOdds& GradeOddsAt(int luck, int goldStars);

// Lucks firstLuck..lastLuck that share the same grade odds; `odds` is taken at
// firstLuck (the luck after an ordinary result still grows within the span).
struct OddsSpan {
  int firstLuck = 0;
  int lastLuck = 0;
  GradeOdds odds;
};

// The lucks 0 to lastLuck in spans of equal odds, with `goldStars` held.
std::vector<OddsSpan> OddsByLuck(int goldStars, int lastLuck = kLuckLimit - 1);

}  // namespace korvane::lab
