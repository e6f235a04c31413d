#pragma once

// Which stars a simulated player keeps when reverting a full weapon.

#include <optional>
#include <string>
#include <string_view>

#include "lab/grades.h"
#include "model/revert.h"

namespace korvane::lab {

enum class KeepRule {
  None,        // keep nothing
  Gold,        // the Gold stars
  SilverPlus,  // the Gold stars, then the Silver ones
  Best,        // any stars, by grade, then bonus
};

// The name "best-four" once had, still read: it is a fixed rule, not best play.
inline constexpr const char* kBestFourAlias = "best";

// "none", "gold", "silver+" or "best-four" (or its old name "best"); nothing
// for anything else.
std::optional<KeepRule> ParseKeepRule(std::string_view text);
// The name reports give the rule: "none", "gold", "silver+", "best-four".
std::string KeepRuleName(KeepRule rule);


// The grades the rule keeps from `held`: at most four stars, the better
// grades first.
GradeMix KeptMix(KeepRule rule, const GradeMix& held);

// The held slots the rule keeps: at most four, the better ones first by
// grade, then bonus, then slot.
KeptSet PickKeptStars(const WeaponState& state, KeepRule rule);

}  // namespace korvane::lab
