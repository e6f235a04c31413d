#pragma once

// The advisor window's own captions, as it lays them out: its title, its
// boxes' headings, the description of one's own weapon, the table's heads
// and the note under it all. What it says of a weapon is in
// advice_panel_text.h.

#include <string>

#include "model/tables.h"

namespace korvane::report {

inline constexpr const char* kAdvisorTitle = "策略";

// The goal box: the chooser, whose weapon is advised, and the rules button.
inline constexpr const char* kGoalHeading = "目标";
inline constexpr const char* kGameWeaponText = "游戏里的武器";
inline constexpr const char* kOwnWeaponText = "我自己的武器";
inline constexpr const char* kRulesButtonText = "简单规则…";
inline constexpr const char* kRulesButtonTip = "把最优打法整理成几条记得住的规则，并算出照做要花多少";

// Describing one's own weapon.
inline constexpr const char* kLuckCaption = "幸运：";
inline constexpr const char* kDescribeText = "按这把武器算";
inline constexpr const char* kHeldStarsCaption = "身上的星，按顺序：";
// The luck field's hint: the lucks the model allows, "0 到 1959".
std::string LuckRangeText();
// The chooser entry of star slot `slot` (from 0), written counted from 1 as
// the star list counts: "3 —" for no star (StarGrade::None), "3 金星".
std::string SlotChoiceText(int slot, StarGrade grade);
// The tip of star slot `slot` (from 0), counted from 1: "第3颗星".
std::string SlotTipText(int slot);

// The odds box, and a grade's odds where no star comes next.
inline constexpr const char* kOddsHeading = "下一颗星";
inline constexpr const char* kNoFigureText = "—";

// The advice box: its heading, the moves table's heads and the budget field.
inline constexpr const char* kAdviceHeading = "最优打法";
inline constexpr const char* kMovesHead = "可选的下一步";
inline constexpr const char* kMoneyHead = "预计花费";
inline constexpr const char* kAttemptsHead = "强化次数";
inline constexpr const char* kBudgetCaption = "还能花：";
inline constexpr const char* kBudgetHint = "例如 2000万";

// Under it all: what best play is, and where the solved plans are kept
// (`folder`, as the player finds it).
std::string AdvisorNoteText(const std::string& folder);

}  // namespace korvane::report
