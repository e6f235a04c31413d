#pragma once

// Weapons holding given stars, built by hand for the tests of every layer.
// The one place that knows which fields a held star touches (the star level,
// the Gold count, the open flags), so no suite keeps its own copy in step.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "model/revert.h"
#include "model/weapon_state.h"

namespace korvane::fixtures {

// A star of `grade` and `bonus` that gained `gains`; changes nothing else.
inline StarSlot Star(StarGrade grade, int bonus, std::initializer_list<AttributeGain> gains = {}) {
  StarSlot slot;
  slot.grade = grade;
  slot.bonus = bonus;
  for (const AttributeGain& g : gains) slot.gains.push_back(g);
  return slot;
}

// Appends held stars to a weapon, keeping goldStars and the open flags true.
inline void HoldStars(WeaponState& s, const std::vector<StarSlot>& stars) {
  for (const StarSlot& star : stars) {
    s.stars[s.starLevel++] = star;
    s.goldStars += star.grade == StarGrade::Gold;
    for (const AttributeGain& g : star.gains) s.open[g.attribute] = 1;
  }
  s.openCount = CountOpen(s);
}

// `base` at `luck`, holding `grades` above its stars, with bonuses 10, 11, ...
// unless given (slot by slot).
inline WeaponState Holding(int luck, const std::vector<StarGrade>& grades,
                           const std::vector<int>& bonuses = {}, WeaponState base = {}) {
  constexpr int kFirstBonus = 10;
  std::vector<StarSlot> stars;
  for (std::size_t i = 0; i < grades.size(); ++i) {
    stars.push_back(Star(grades[i], i < bonuses.size() ? bonuses[i] : kFirstBonus + static_cast<int>(i)));
  }
  base.luck = luck;
  HoldStars(base, stars);
  return base;
}

// The kept set of exactly `slots`.
inline KeptSet Slots(std::initializer_list<int> slots) {
  KeptSet kept;
  for (const int slot : slots) kept.set(static_cast<std::size_t>(slot));
  return kept;
}

}  // namespace korvane::fixtures
