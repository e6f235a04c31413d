#include "lab/keep_rule.h"

#include <algorithm>
#include <array>

namespace korvane::lab {

std::optional<KeepRule> ParseKeepRule(std::string_view text) {
  if (text == "none") return KeepRule::None;
  if (text == "gold") return KeepRule::Gold;
  if (text == "silver+") return KeepRule::SilverPlus;
  if (text == "best") return KeepRule::Best;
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
      return "best";
  }
  return {};
}

bool KeepsByGradeOnly(KeepRule rule) { return rule != KeepRule::Best; }

namespace {

StarGrade LowestKept(KeepRule rule) {
  switch (rule) {
    case KeepRule::Gold:
      return StarGrade::Gold;
    case KeepRule::SilverPlus:
      return StarGrade::Silver;
    case KeepRule::Best:
      return StarGrade::Iron;
    case KeepRule::None:
      break;
  }
  return StarGrade::None;
}

}  // namespace

KeptSet PickKeptStars(const WeaponState& state, KeepRule rule) {
  if (rule == KeepRule::None) return {};
  const StarGrade lowest = LowestKept(rule);
  std::array<int, kMaxStars> slots{};
  int count = 0;
  for (int i = 0; i < state.starLevel; ++i) {
    if (state.stars[i].grade >= lowest) slots[count++] = i;
  }
  auto better = [&state](int a, int b) {
    const StarSlot& x = state.stars[a];
    const StarSlot& y = state.stars[b];
    if (x.grade != y.grade) return x.grade > y.grade;
    return x.bonus > y.bonus;
  };
  std::stable_sort(slots.begin(), slots.begin() + count, better);
  KeptSet kept;
  for (int i = 0; i < std::min(count, kMaxKeptStars); ++i) kept.set(slots[i]);
  return kept;
}

}  // namespace korvane::lab
