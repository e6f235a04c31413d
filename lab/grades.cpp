#include "lab/grades.h"

#include <algorithm>
#include <stdexcept>

namespace korvane::lab {

namespace {

int GradeClass(StarGrade grade) {
  if (grade == StarGrade::Gold) return 0;
  if (grade == StarGrade::Silver) return 1;
  return 2;
}

}  // namespace

// Counted without a branch per star: the grades are as good as random to the CPU.
GradeMix HeldGrades(const WeaponState& state) {
  GradeMix held;
  for (int i = 0; i < state.starLevel; ++i) held = WithStar(held, state.stars[i].grade);
  return held;
}

std::int32_t KeepPrice(const GradeMix& kept) {
  if (kept.Stars() > kMaxKeptStars) throw std::invalid_argument("at most four stars can be kept");
  std::array<StarSlot, kMaxKeptStars> stars{};
  for (int i = 0; i < kept.Stars(); ++i) {
    stars[i].grade = i < kept.gold                 ? StarGrade::Gold
                     : i < kept.SilverOrBetter()   ? StarGrade::Silver
                                                   : StarGrade::Iron;
  }
  return RevertPrice(std::span<const StarSlot>(stars.data(), static_cast<std::size_t>(kept.Stars())));
}

std::int32_t KeepPriceOf(int keptMix) {
  static const std::array<std::int32_t, kKeptMixCount> prices = [] {
    std::array<std::int32_t, kKeptMixCount> p{};
    for (int m = 0; m < kKeptMixCount; ++m) p[m] = KeepPrice(MixOfIndex(m));
    return p;
  }();
  return prices.at(static_cast<std::size_t>(keptMix));
}

KeptSet SlotsForMix(const WeaponState& state, const GradeMix& kept) {
  if (kept.Stars() > kMaxKeptStars) throw std::invalid_argument("at most four stars can be kept");
  if (!kept.Within(HeldGrades(state))) throw std::invalid_argument("the weapon holds fewer stars");
  KeptSet keptSlots;
  if (kept.Stars() == 0) return keptSlots;
  const std::array<int, 3> wanted{kept.gold, kept.silver, kept.other};
  // Best bonus first, the lower slot on ties: a slot is kept when fewer of its
  // class than its class wants come before it in that order. Counted, not
  // sorted: which bonus is larger is a coin toss a sort would branch on.
  std::array<int, kMaxStars> order{};
  std::array<int, kMaxStars> grade{};
  for (int i = 0; i < state.starLevel; ++i) {
    order[i] = state.stars[i].bonus * kMaxStars + (kMaxStars - 1 - i);
    grade[i] = GradeClass(state.stars[i].grade);
  }
  for (int i = 0; i < state.starLevel; ++i) {
    int ahead = 0;
    for (int j = 0; j < state.starLevel; ++j) ahead += grade[j] == grade[i] && order[j] > order[i];
    if (ahead < wanted[grade[i]]) keptSlots.set(i);
  }
  return keptSlots;
}

}  // namespace korvane::lab
