#pragma once

// The rules that draw: the new weapon roll, the grade of the next star and the
// star itself. Each takes the random source explicitly; the order of the draws
// is part of the behaviour, so the seed alone decides the weapon and its stars.
//
// The templates are instantiated for Lcg and ScriptedDraws.

#include "model/random.h"
#include "model/weapon_state.h"

namespace korvane {

// Opens attributes 0 and 1 and two or three random ones, each with a base value
// from its range. Requires the state as ResetWeaponState leaves it. Makes
// 2n + 3 draws, n being the number of random picks.
template <DrawSource R>
void RollNewWeapon(WeaponState& state, R& rng);

// Draws the grade of the next star from luck and goldStars and updates luck
// (ordinary results add, Silver spends 100, Gold spends all) and goldStars.
// Requires goldStars below 8.
template <DrawSource R>
StarGrade RollStarGrade(WeaponState& state, R& rng);

// Fills slot `slot` with a star of `grade`: its points, bonus and up to two
// gains, opening attributes as gains choose them. Does not advance starLevel.
// Requires 2 <= openCount <= 11 consistent with the open flags.
template <DrawSource R>
void GenerateStar(WeaponState& state, int slot, StarGrade grade, R& rng);

// Grade roll, star generation and starLevel + 1: the star half of an
// enhancement. Requires starLevel below 8. Returns the new star's grade.
template <DrawSource R>
StarGrade AddStar(WeaponState& state, R& rng);

// A whole enhancement attempt: ChargeEnhancement, then AddStar.
template <DrawSource R>
StarGrade EnhanceWeapon(WeaponState& state, R& rng);

}  // namespace korvane
