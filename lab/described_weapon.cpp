/*
 * Checks a luck and a list of grades, then fills a weapon's slots from the lowest up, keeping its
 * star and Gold counts in step.
 */
#include "lab/described_weapon.h"

#include <stdexcept>

#include "lab/grade_odds.h"

namespace korvane::lab {

namespace {

// Any bonus a star can hold: only its sameness matters here.
constexpr std::int32_t kDescribedBonus = kMaxStarBonus;

// Catches values cast from outside the enumeration; relies on Iron being the lowest grade and Gold
// the highest.
bool IsGrade(StarGrade grade) { return grade >= StarGrade::Iron && grade <= StarGrade::Gold; }

}  // namespace

WeaponState DescribedWeapon(int luck, std::span<const StarGrade> stars) {
  if (luck < 0 || luck >= kLuckLimit) {
    throw std::invalid_argument("luck must be a whole number from 0 to " + std::to_string(kLuckLimit - 1) +
                                ", not " + std::to_string(luck));
  }
  if (stars.size() > static_cast<std::size_t>(kMaxStars)) {
    throw std::invalid_argument("a weapon holds at most " + std::to_string(kMaxStars) + " stars, not " +
                                std::to_string(stars.size()));
  }
  WeaponState weapon;
  weapon.luck = luck;
  for (const StarGrade grade : stars) {
    if (!IsGrade(grade)) throw std::invalid_argument("a star's grade must be Iron, Copper, Silver or Gold");
    // starLevel is both the next free slot and the count so far: Iron, Gold, Gold fills slots 0 to
    // 2 and ends with starLevel 3 and goldStars 2. The size check above keeps the index in range.
    StarSlot& slot = weapon.stars[static_cast<std::size_t>(weapon.starLevel++)];
    slot.grade = grade;
    slot.bonus = kDescribedBonus;
    weapon.goldStars += grade == StarGrade::Gold;
  }
  return weapon;
}

}  // namespace korvane::lab
