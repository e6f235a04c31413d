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

GradeMix HeldGrades(const WeaponState& state) {
  std::array<int, 3> counts{};
  for (int i = 0; i < state.starLevel; ++i) ++counts[GradeClass(state.stars[i].grade)];
  return {counts[0], counts[1], counts[2]};
}

bool GradeGoalReached(const Goal& goal, const GradeMix& held) {
  switch (goal.kind) {
    case Goal::Kind::GoldStars:
      return held.gold >= goal.target;
    case Goal::Kind::SilverStars:
      return held.SilverOrBetter() >= goal.target;
    case Goal::Kind::BonusSum:
      break;
  }
  throw std::invalid_argument("a bonus goal depends on more than the grades");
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
  std::array<int, 3> wanted{kept.gold, kept.silver, kept.other};
  std::array<int, kMaxStars> slots{};
  for (int i = 0; i < state.starLevel; ++i) slots[i] = i;
  // Best bonus first, the lower slot on ties.
  std::stable_sort(slots.begin(), slots.begin() + state.starLevel, [&state](int a, int b) {
    return state.stars[a].bonus > state.stars[b].bonus;
  });
  KeptSet keptSlots;
  for (int n = 0; n < state.starLevel; ++n) {
    int& left = wanted[GradeClass(state.stars[slots[n]].grade)];
    if (left > 0) --left, keptSlots.set(slots[n]);
  }
  return keptSlots;
}

}  // namespace korvane::lab
