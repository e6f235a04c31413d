#pragma once

// Weapons built by hand for the model tests.

#include <initializer_list>

#include "model/weapon_state.h"

namespace korvane::testing {

// A rolled weapon whose open (and rolled-open) attributes are `attributes`,
// each with base value 30.
inline WeaponState WeaponWithOpen(std::initializer_list<int> attributes) {
  WeaponState s;
  for (int a : attributes) {
    s.rolledOpen[a] = 1;
    s.open[a] = 1;
    s.baseValue[a] = 30;
  }
  s.openCount = static_cast<int>(attributes.size());
  return s;
}

inline StarSlot Star(StarGrade grade, int bonus, std::initializer_list<AttributeGain> gains = {}) {
  StarSlot slot;
  slot.grade = grade;
  slot.bonus = bonus;
  for (const AttributeGain& g : gains) slot.gains.push_back(g);
  return slot;
}

// Appends held stars to a weapon, keeping goldStars and the open flags true.
inline void HoldStars(WeaponState& s, std::initializer_list<StarSlot> stars) {
  for (const StarSlot& star : stars) {
    s.stars[s.starLevel++] = star;
    s.goldStars += star.grade == StarGrade::Gold;
    for (const AttributeGain& g : star.gains) s.open[g.attribute] = 1;
  }
  s.openCount = CountOpen(s);
}

}  // namespace korvane::testing
