/*
 * Resets a weapon's state and audits it by recounting stars and attributes from the held slots and
 * flags, stopping at the first rule that fails.
 */
#include "model/weapon_state.h"

#include <algorithm>

#include "model/flag_words.h"

namespace korvane {

bool GainList::operator==(const GainList& other) const {
  // Compares live entries only: clear() just zeroes the size, so leftover items past it must not
  // make two lists differ.
  return std::equal(begin(), end(), other.begin(), other.end());
}

void ResetWeaponState(WeaponState& state) {
  state.moneySpent = 0;
  state.attempts = 0;
  state.luck = 0;
  state.baseAttack = kBaseAttack;
  state.starLevel = 0;
  state.goldStars = 0;
  state.openCount = 0;
  state.rolledOpen.fill(0);
  state.open.fill(0);
  state.baseValue.fill(0);
}

int CountOpen(const WeaponState& state) { return CountOnes(ReadFlags(state.open)); }

namespace {

std::optional<std::string> CheckAttributes(const WeaponState& s, bool rolled) {
  if (s.openCount != CountOpen(s)) return "openCount differs from the open flags";
  if (s.openCount > kMaxOpenAttributes) return "more than 11 attributes open";
  if (rolled && !(s.open[0] && s.open[1])) return "attribute 0 or 1 closed after a roll";
  // Rebuilt from scratch, so a flag left open after its star went is caught like a missing one:
  // rolled 0 and 1 plus a held gain on 5 must give exactly 0, 1 and 5.
  std::array<std::uint8_t, kAttributeCount> expected = s.rolledOpen;
  for (int k = 0; k < s.starLevel; ++k) {
    for (const AttributeGain& g : s.stars[k].gains) expected[g.attribute] = 1;
  }
  if (expected != s.open) return "open flags differ from rolled-open plus held gains";
  for (int i = 0; i < kAttributeCount; ++i) {
    if ((s.baseValue[i] > 0) != (s.rolledOpen[i] != 0)) {
      return "base value of attribute " + std::to_string(i) + " disagrees with rolledOpen";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckInvariants(const WeaponState& s, bool rolled) {
  // Must come first: the loops over stars run up to starLevel, and a level of 9 would index past
  // the eight slots.
  if (s.starLevel < 0 || s.starLevel > kMaxStars) return "starLevel out of 0..8";
  int gold = 0;
  for (int k = 0; k < s.starLevel; ++k) gold += s.stars[k].grade == StarGrade::Gold;
  if (gold != s.goldStars) return "goldStars differs from the held Gold stars";
  if (s.luck < 0) return "negative luck";
  return CheckAttributes(s, rolled);
}

}  // namespace korvane
