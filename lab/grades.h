#pragma once

// The weapon as grade goals and keep decisions see it: its luck and how many
// Gold, Silver and other (Iron or Copper) stars it holds. The grade odds
// depend only on luck and the Gold stars held, an attempt's cost only on the
// star count and a revert's price only on the kept grades, so this is all the
// exact engine, the optimiser and the Monte Carlo need to share.

#include <array>
#include <cstdint>

#include "model/revert.h"

namespace korvane::lab {

// Stars held (or kept) by grade class.
struct GradeMix {
  int gold = 0;
  int silver = 0;
  int other = 0;  // Iron or Copper

  int Stars() const { return gold + silver + other; }
  int SilverOrBetter() const { return gold + silver; }
  // Whether every class holds no more than `outer`'s.
  bool Within(const GradeMix& outer) const {
    return gold <= outer.gold && silver <= outer.silver && other <= outer.other;
  }
  bool operator==(const GradeMix&) const = default;
};

// Every mix of at most eight stars, numbered by star count first: the 35
// mixes a revert can keep (at most four stars) come before the others.
inline constexpr int kMixCount = 165;
inline constexpr int kKeptMixCount = 35;

namespace detail {
struct MixTable {
  std::array<GradeMix, kMixCount> mixes{};
  // By gold, silver, other (each 0 to 8).
  std::array<std::array<std::array<int, kMaxStars + 1>, kMaxStars + 1>, kMaxStars + 1> index{};

  constexpr MixTable() {
    int next = 0;
    for (int stars = 0; stars <= kMaxStars; ++stars) {
      for (int gold = stars; gold >= 0; --gold) {
        for (int silver = stars - gold; silver >= 0; --silver) {
          const GradeMix m{gold, silver, stars - gold - silver};
          index[m.gold][m.silver][m.other] = next;
          mixes[next++] = m;
        }
      }
    }
  }
};
inline constexpr MixTable kMixes{};
}  // namespace detail

// The mix's number, 0 to kMixCount - 1; its stars must be 0 to 8.
constexpr int MixIndex(const GradeMix& mix) {
  return detail::kMixes.index[mix.gold][mix.silver][mix.other];
}
// The mix numbered `index`.
constexpr const GradeMix& MixOfIndex(int index) { return detail::kMixes.mixes[index]; }

// `mix` with one more star of `grade` (Iron to Gold).
constexpr GradeMix WithStar(GradeMix mix, StarGrade grade) {
  mix.gold += grade == StarGrade::Gold;
  mix.silver += grade == StarGrade::Silver;
  mix.other += grade == StarGrade::Iron || grade == StarGrade::Copper;
  return mix;
}

// The held stars of a weapon, by grade class.
GradeMix HeldGrades(const WeaponState& state);

// What the model's revert charges for keeping stars of these grades.
// Throws std::invalid_argument for more than four stars.
std::int32_t KeepPrice(const GradeMix& kept);
// KeepPrice of the kept mix numbered `keptMix` (below kKeptMixCount), looked up.
std::int32_t KeepPriceOf(int keptMix);

// The held slots to keep for `kept`: in each grade class the stars with the
// largest bonuses, the lower slot first on ties. `kept` must lie within the
// held mix; throws std::invalid_argument otherwise, and for more than four.
KeptSet SlotsForMix(const WeaponState& state, const GradeMix& kept);

}  // namespace korvane::lab
