/*
 * Reads goals from text, writes them back, and tests whether a weapon meets one. Parsing checks
 * the target's range, so later code can compare against it directly. Grade goals are decided from
 * the star counts alone, while a bonus goal has to walk the weapon's slots, which is why the test
 * splits by kind.
 */
#include "lab/goal.h"

#include <charconv>
#include <stdexcept>

namespace korvane::lab {

namespace {

constexpr int kMostBonus = kMaxStars * kMaxStarBonus;

// A whole decimal number in [low, high], nothing else.
std::optional<int> ParseBounded(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The end check rejects trailing text such as "3x", and the error code catches numbers too large
  // for an int. A minus sign does parse, so the lower bound is what turns away "-1".
  if (text.empty() || ec != std::errc{} || ptr != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<Goal> ParseGoal(std::string_view text) {
  // Without a colon this spelling misses the "silver:" prefix below, so it is matched whole;
  // "silver:8" gives the same goal.
  if (text == "silver8") return Goal{Goal::Kind::SilverStars, kMaxStars};
  if (text.starts_with("gold:")) {
    const auto k = ParseBounded(text.substr(5), 1, kMaxStars);
    if (k) return Goal{Goal::Kind::GoldStars, *k};
  }
  if (text.starts_with("silver:")) {
    const auto n = ParseBounded(text.substr(7), 1, kMaxStars);
    if (n) return Goal{Goal::Kind::SilverStars, *n};
  }
  if (text.starts_with("bonus:")) {
    const auto s = ParseBounded(text.substr(6), 1, kMostBonus);
    if (s) return Goal{Goal::Kind::BonusSum, *s};
  }
  return std::nullopt;
}

std::string GoalName(const Goal& goal) {
  switch (goal.kind) {
    case Goal::Kind::GoldStars:
      return "gold:" + std::to_string(goal.target);
    case Goal::Kind::SilverStars:
      return goal.target == kMaxStars ? "silver8" : "silver:" + std::to_string(goal.target);
    case Goal::Kind::BonusSum:
      return "bonus:" + std::to_string(goal.target);
  }
  // Reached only when the kind holds a value outside the enum.
  return {};
}

bool DependsOnGradesOnly(const Goal& goal) { return goal.kind != Goal::Kind::BonusSum; }

bool GoalReached(const WeaponState& state, const Goal& goal) {
  return GoalReached(state, HeldGrades(state), goal);
}

bool GoalReached(const WeaponState& state, const GradeMix& held, const Goal& goal) {
  // Here the weapon itself is not looked at, so a `held` that has fallen out of step with it would
  // give a wrong answer.
  if (DependsOnGradesOnly(goal)) return GradeGoalReached(goal, held);
  int sum = 0;
  // Slots from starLevel on are not held and must not add to the sum.
  for (int i = 0; i < state.starLevel; ++i) sum += state.stars[i].bonus;
  return sum >= goal.target;
}

}  // namespace korvane::lab

namespace korvane::lab {

bool GradeGoalReached(const Goal& goal, const GradeMix& held) {
  switch (goal.kind) {
    case Goal::Kind::GoldStars:
      return held.gold >= goal.target;
    case Goal::Kind::SilverStars:
      return held.SilverOrBetter() >= goal.target;
    case Goal::Kind::BonusSum:
      // Leaves the switch for the throw, so a bonus goal cannot pass for one that is merely not
      // reached.
      break;
  }
  throw std::invalid_argument("a bonus goal depends on more than the grades");
}

}  // namespace korvane::lab
