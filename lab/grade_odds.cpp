/*
 * Counts the draw pairs behind each grade in whole numbers, so the odds carry no rounding until a
 * caller asks for a probability. Bounds become counts of draw values, and products of those counts
 * become pairs. The lookup table and the spans by luck are both built from that one computation.
 */
#include "lab/grade_odds.h"

#include <algorithm>

namespace korvane::lab {

namespace {

constexpr int kFullResidues = static_cast<int>(kDrawValues % 100);  // residues drawn 328 times

}  // namespace

std::int64_t DrawsBelow(int bound) {
  // A residue is 0 to 99, so bounds below 0 match nothing and those above 100 match everything.
  // For 70 the count is 328 * 68 + 327 * 2 = 22958.
  const int t = std::clamp(bound, 0, 100);
  const std::int64_t perResidue = kDrawValues / 100;
  return (perResidue + 1) * std::min(t, kFullResidues) +
         perResidue * std::max(0, t - kFullResidues);
}

GradeOdds ComputeGradeOdds(int luck, int goldStars) {
  const std::int64_t gate = DrawsBelow(GoldGateBound(luck));
  const std::int64_t second = DrawsBelow(GoldSecondBound(luck));
  // The Silver bound always lies above the gate, so a gate pass that fails
  // the second Gold test is Silver.
  const std::int64_t silverFirst = DrawsBelow(SilverBound(luck));
  const std::int64_t ordinaryFirst = kDrawValues - silverFirst;
  const std::int64_t copper = DrawsBelow(kCopperBelow);
  GradeOdds odds;
  odds.pairs[GradeIndex(StarGrade::Gold)] = gate * second;
  // Silver comes either from passing the gate and failing the second test, or from a first draw
  // between the gate and the Silver bound, where any second draw will do. With this split the four
  // weights add up to kDrawPairs.
  odds.pairs[GradeIndex(StarGrade::Silver)] =
      gate * (kDrawValues - second) + (silverFirst - gate) * kDrawValues;
  odds.pairs[GradeIndex(StarGrade::Copper)] = ordinaryFirst * copper;
  odds.pairs[GradeIndex(StarGrade::Iron)] = ordinaryFirst * (kDrawValues - copper);
  const int ordinary = luck + OrdinaryLuckGain(goldStars);
  // In grade order: Iron and Copper raise luck alike, Silver spends some but stops at 0, and Gold
  // empties it.
  odds.luckAfter = {ordinary, ordinary, std::max(luck - kSilverLuckCost, 0), 0};
  return odds;
}

const GradeOdds& GradeOddsAt(int luck, int goldStars) {
  static const std::vector<GradeOdds> table = [] {
    std::vector<GradeOdds> t;
    t.reserve(static_cast<std::size_t>(kLuckLimit) * kMaxStars);
    for (int l = 0; l < kLuckLimit; ++l) {
      for (int g = 0; g < kMaxStars; ++g) t.push_back(ComputeGradeOdds(l, g));
    }
    return t;
  }();
  // Rows run by luck, then Gold count, so goldStars must stay below kMaxStars: 8 at luck 0 would
  // index luck 1's first entry.
  return table.at(static_cast<std::size_t>(luck) * kMaxStars + static_cast<std::size_t>(goldStars));
}

std::vector<OddsSpan> OddsByLuck(int goldStars, int lastLuck) {
  std::vector<OddsSpan> spans;
  for (int luck = 0; luck <= lastLuck; ++luck) {
    const GradeOdds odds = ComputeGradeOdds(luck, goldStars);
    // Only the pairs are compared, since luckAfter changes with luck and would split nearly every
    // span.
    if (!spans.empty() && spans.back().odds.pairs == odds.pairs) {
      spans.back().lastLuck = luck;
    } else {
      spans.push_back({luck, luck, odds});
    }
  }
  return spans;
}

}  // namespace korvane::lab
