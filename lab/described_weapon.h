#pragma once

// A weapon as a player describes it from the game: its luck and its held
// stars' grades in slot order. Best play and what is still to pay depend on
// nothing else, so it is advised exactly as a played weapon with the same
// luck and grades.

#include <span>
#include <string>

#include "model/weapon_state.h"

namespace korvane::lab {

// The weapon holding `luck` (0 to kLuckLimit - 1) and one star of each of
// `stars` (Iron to Gold, at most eight) in slot order, its Gold count
// following from them. Every star has the same bonus, so where a revert
// keeps some stars of one grade class the lower slots are kept. Throws
// std::invalid_argument saying what is wrong (a luck out of range, too many
// stars, a grade that is not one); nothing else is made.
WeaponState DescribedWeapon(int luck, std::span<const StarGrade> stars);

}  // namespace korvane::lab
