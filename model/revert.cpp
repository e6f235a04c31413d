#include "model/revert.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace korvane {

namespace {

// How many kept stars there are of each kind the price looks at.
struct KeptCounts {
  int all = 0;
  int silverOrGold = 0;
  int gold = 0;

  void Add(const StarSlot& star) {
    ++all;
    silverOrGold += star.grade >= StarGrade::Silver;
    gold += star.grade == StarGrade::Gold;
  }
};

std::int32_t PriceOf(const KeptCounts& n) {
  if (n.all > kMaxKeptStars) throw std::invalid_argument("at most four stars can be kept");
  const std::int32_t units = RevertUnits.anyGrade[n.all] +
                             RevertUnits.silverOrGold[n.silverOrGold] + RevertUnits.gold[n.gold];
  return units * kPriceUnit;
}

void ClearSlot(StarSlot& slot) {
  slot.gains.clear();
  slot.bonus = 0;
  slot.grade = StarGrade::None;
}

// Open flags are the rolled ones plus those the kept stars' gains name.
void RecountAttributes(WeaponState& s) {
  s.open = s.rolledOpen;
  for (int k = 0; k < s.starLevel; ++k) {
    for (const AttributeGain& g : s.stars[k].gains) s.open[g.attribute] = 1;
  }
  s.openCount = CountOpen(s);
}

// The held slots that `kept` names, one bit each; bits at or above starLevel
// name no star. Walked set bit by set bit, so keeping nothing costs nothing.
unsigned HeldKept(const WeaponState& s, KeptSet kept) {
  const int held = std::clamp(s.starLevel, 0, kMaxStars);
  return static_cast<unsigned>(kept.to_ulong()) & ((1u << held) - 1u);
}

}  // namespace

std::int32_t RevertPrice(std::span<const StarSlot> kept) {
  KeptCounts n;
  for (const StarSlot& star : kept) n.Add(star);
  return PriceOf(n);
}

std::int32_t RevertPrice(const WeaponState& state, KeptSet kept) {
  KeptCounts n;
  for (unsigned bits = HeldKept(state, kept); bits != 0; bits &= bits - 1) {
    n.Add(state.stars[std::countr_zero(bits)]);
  }
  return PriceOf(n);
}

// The kept stars move forward in place: a kept star's new slot is never
// behind its old one, so none is overwritten before it has moved.
void RevertStars(WeaponState& s, KeptSet kept) {
  const std::int32_t price = RevertPrice(s, kept);  // throws before any change
  int k = 0;
  s.goldStars = 0;
  for (unsigned bits = HeldKept(s, kept); bits != 0; bits &= bits - 1) {
    s.stars[k] = s.stars[std::countr_zero(bits)];
    s.goldStars += s.stars[k++].grade == StarGrade::Gold;
  }
  for (int i = k; i < s.starLevel; ++i) ClearSlot(s.stars[i]);
  s.moneySpent += price;
  s.starLevel = k;
  RecountAttributes(s);
}

}  // namespace korvane
