#pragma once

// Reverting to a chosen set of at most four of the current stars.

#include <bitset>
#include <cstdint>
#include <span>

#include "model/weapon_state.h"

namespace korvane {

// Slot indices to keep; only bits below starLevel are read.
using KeptSet = std::bitset<kMaxStars>;

// Price in 两 of keeping these stars: the units by all kept stars, by kept
// Silver-or-Gold stars and by kept Gold stars, times 5491.
// Throws std::invalid_argument for more than four stars.
std::int32_t RevertPrice(std::span<const StarSlot> kept);

// Price in 两 of reverting `state` keeping the held slots in `kept`: what
// RevertStars would charge. Throws std::invalid_argument for more than four.
std::int32_t RevertPrice(const WeaponState& state, KeptSet kept);

// Moves the kept stars to the front in their old order, clears the other held
// slots, charges RevertPrice and recounts starLevel, goldStars, open and
// openCount. Luck, attempts and the rolled attributes stay. Throws
// std::invalid_argument, changing nothing, when more than four held slots are
// kept.
void RevertStars(WeaponState& state, KeptSet kept);

}  // namespace korvane
