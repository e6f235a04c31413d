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

// Counted without a branch per star: this runs after every attempt, and the
// grades are as good as random to the CPU.
GradeMix HeldGrades(const WeaponState& state) {
  GradeMix held;
  for (int i = 0; i < state.starLevel; ++i) {
    held.gold += state.stars[i].grade == StarGrade::Gold;
    held.silver += state.stars[i].grade == StarGrade::Silver;
  }
  held.other = state.starLevel - held.gold - held.silver;
  return held;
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
  // Best bonus first, the lower slot on ties: an insertion sort, stable and,
  // for at most eight slots, without the buffer std::stable_sort allocates.
  for (int i = 1; i < state.starLevel; ++i) {
    const int slot = slots[i];
    int j = i;
    for (; j > 0 && state.stars[slot].bonus > state.stars[slots[j - 1]].bonus; --j) {
      slots[j] = slots[j - 1];
    }
    slots[j] = slot;
  }
  KeptSet keptSlots;
  for (int n = 0; n < state.starLevel; ++n) {
    int& left = wanted[GradeClass(state.stars[slots[n]].grade)];
    if (left > 0) --left, keptSlots.set(slots[n]);
  }
  return keptSlots;
}

}  // namespace korvane::lab
