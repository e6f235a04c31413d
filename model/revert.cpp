#include "model/revert.h"

#include <stdexcept>

namespace korvane {

std::int32_t RevertPrice(std::span<const StarSlot> kept) {
  if (kept.size() > kMaxKeptStars) throw std::invalid_argument("at most four stars can be kept");
  int all = 0, silverOrGold = 0, gold = 0;
  for (const StarSlot& star : kept) {
    ++all;
    silverOrGold += star.grade >= StarGrade::Silver;
    gold += star.grade == StarGrade::Gold;
  }
  const std::int32_t units =
      RevertUnits.anyGrade[all] + RevertUnits.silverOrGold[silverOrGold] + RevertUnits.gold[gold];
  return units * kPriceUnit;
}

namespace {

// Copies the held stars that `kept` names, in slot order, to the front of
// `out`; returns how many. Bits at or above starLevel name no star.
int CollectKept(const WeaponState& s, KeptSet kept, std::array<StarSlot, kMaxStars>& out) {
  int k = 0;
  for (int i = 0; i < s.starLevel; ++i) {
    if (kept.test(i)) out[k++] = s.stars[i];
  }
  return k;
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

}  // namespace

std::int32_t RevertPrice(const WeaponState& state, KeptSet kept) {
  std::array<StarSlot, kMaxStars> keptStars{};
  const int k = CollectKept(state, kept, keptStars);
  return RevertPrice(std::span(keptStars.data(), k));
}

void RevertStars(WeaponState& s, KeptSet kept) {
  std::array<StarSlot, kMaxStars> keptStars{};
  const int k = CollectKept(s, kept, keptStars);
  const std::int32_t price =
      RevertPrice(std::span(keptStars.data(), k));  // throws before any change

  for (int i = 0; i < s.starLevel; ++i) ClearSlot(s.stars[i]);
  s.goldStars = 0;
  for (int i = 0; i < k; ++i) {
    s.stars[i] = keptStars[i];
    s.goldStars += keptStars[i].grade == StarGrade::Gold;
  }
  s.moneySpent += price;
  s.starLevel = k;
  RecountAttributes(s);
}

}  // namespace korvane
