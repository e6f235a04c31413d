/*
 * Converts rule names to rules and back, and applies a rule in two stages: KeptMix settles how
 * many stars of each grade stay, and PickKeptStars then has those counts turned into slots of one
 * weapon.
 */
#include "lab/keep_rule.h"

#include <algorithm>

namespace korvane::lab {

std::optional<KeepRule> ParseKeepRule(std::string_view text) {
  if (text == "none") return KeepRule::None;
  if (text == "gold") return KeepRule::Gold;
  if (text == "silver+") return KeepRule::SilverPlus;
  if (text == "best-four" || text == kBestFourAlias) return KeepRule::Best;
  return std::nullopt;
}

std::string KeepRuleName(KeepRule rule) {
  switch (rule) {
    case KeepRule::None:
      return "none";
    case KeepRule::Gold:
      return "gold";
    case KeepRule::SilverPlus:
      return "silver+";
    case KeepRule::Best:
      return "best-four";
  }
  return {};
}

GradeMix KeptMix(KeepRule rule, const GradeMix& held) {
  if (rule == KeepRule::None) return {};
  GradeMix kept;
  kept.gold = std::min(held.gold, kMaxKeptStars);
  if (rule == KeepRule::Gold) return kept;
  // Each grade gets only the room the better ones left: with 3 gold, 2 silver and 1 other held,
  // gold takes 3, silver min(2, 1) = 1 and other min(1, 0) = 0.
  kept.silver = std::min(held.silver, kMaxKeptStars - kept.gold);
  if (rule == KeepRule::SilverPlus) return kept;
  kept.other = std::min(held.other, kMaxKeptStars - kept.SilverOrBetter());
  return kept;
}

KeptSet PickKeptStars(const WeaponState& state, KeepRule rule) {
  return SlotsForMix(state, KeptMix(rule, HeldGrades(state)));
}

}  // namespace korvane::lab
