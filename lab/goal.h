#pragma once

// What a simulated player wants from a weapon.

#include <optional>
#include <string>
#include <string_view>

#include "lab/grades.h"
#include "model/weapon_state.h"

namespace korvane::lab {

struct Goal {
  enum class Kind {
    GoldStars,    // hold at least `target` Gold stars at once (1 to 8)
    SilverStars,  // hold at least `target` Silver-or-Gold stars at once; 8: all eight
    BonusSum,     // the held stars' attack bonuses sum to at least `target` percent
  };
  Kind kind = Kind::GoldStars;
  int target = 1;

  bool operator==(const Goal&) const = default;
};

// Parses "gold:K" (K 1 to 8), "silver:N" (N 1 to 8; "silver8" is silver:8)
// or "bonus:S" (S 1 to 312, the most eight stars can hold); nothing for
// anything else.
std::optional<Goal> ParseGoal(std::string_view text);

// The text ParseGoal reads back to the same goal.
std::string GoalName(const Goal& goal);

// Whether the goal depends on the stars' grades alone (not on their bonuses).
bool DependsOnGradesOnly(const Goal& goal);

bool GoalReached(const WeaponState& state, const Goal& goal);

// GoalReached(state, goal) for a caller that keeps `held` (HeldGrades(state))
// up to date itself, so a grade goal needs no recount of the stars.
bool GoalReached(const WeaponState& state, const GradeMix& held, const Goal& goal);

// Whether a grade goal (gold:K or silver:N) holds for these held stars.
// Throws std::invalid_argument for a goal that weighs bonuses.
bool GradeGoalReached(const Goal& goal, const GradeMix& held);

}  // namespace korvane::lab
