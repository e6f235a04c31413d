#pragma once

// Rolled weapons built by hand for the model tests (held stars: tests/support/held_weapon.h).

#include <initializer_list>

#include "model/weapon_state.h"
#include "tests/support/held_weapon.h"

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

}  // namespace korvane::testing
