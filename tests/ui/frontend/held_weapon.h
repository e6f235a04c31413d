#pragma once

// Weapons built by hand for the advisor tests.

#include <initializer_list>
#include <vector>

#include "model/revert.h"

namespace korvane::fixtures {

// A weapon holding `grades` in slots 0 on, with bonuses 10, 11, ... unless
// given, and a Gold count that matches.
inline WeaponState Holding(int luck, std::vector<StarGrade> grades, std::vector<int> bonuses = {}) {
  WeaponState weapon;
  weapon.luck = luck;
  for (std::size_t i = 0; i < grades.size(); ++i) {
    weapon.stars[i].grade = grades[i];
    weapon.stars[i].bonus = i < bonuses.size() ? bonuses[i] : 10 + static_cast<int>(i);
    if (grades[i] == StarGrade::Gold) ++weapon.goldStars;
  }
  weapon.starLevel = static_cast<int>(grades.size());
  return weapon;
}

inline KeptSet Slots(std::initializer_list<int> slots) {
  KeptSet kept;
  for (const int slot : slots) kept.set(static_cast<std::size_t>(slot));
  return kept;
}

}  // namespace korvane::fixtures
