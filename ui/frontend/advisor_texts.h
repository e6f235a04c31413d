#pragma once

// What the advisor window says, platform-free: the goals it offers, the next
// star's odds and the lab's advice in words, with the star boxes a revert
// would keep. Every figure comes from the lab; nothing here prices or weighs
// a move itself.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/distribution.h"
#include "lab/optimal.h"
#include "model/revert.h"
#include "report/money_text.h"

namespace korvane {

inline constexpr const char* kRollFirstText = "请先ROLL武器";
inline constexpr const char* kGoOnText = "继续强化";
inline constexpr const char* kGoalReachedText = "目标已达成";

// The goals the advisor offers, in the chooser's order: gold:1 to gold:8,
// then silver:1 to silver:8.
const std::vector<lab::Goal>& AdvisorGoals();

// Whether the advisor offers `goal`.
bool IsAdvisorGoal(const lab::Goal& goal);

// The chooser's words for a goal: "金星 ×3", "银星及以上 ×4". Throws
// std::invalid_argument for a goal the advisor does not offer.
std::string GoalLabel(const lab::Goal& goal);

// The grades' names, Iron to Gold.
inline constexpr std::array<const char*, 4> kGradeNames{"铁星", "铜星", "银星", "金星"};

// The next star's chances at the weapon's luck and Gold count.
struct OddsTexts {
  std::string situation;  // "幸运 120，已有 1 颗金星", or why no star comes next
  // By grade, Iron to Gold: "39.14 %"; empty when no star comes next.
  std::array<std::string, 4> percent{};
};

// The exact odds of the next star for `weapon`; at eight stars none, since
// only a revert comes next.
OddsTexts NextStarOdds(const WeaponState& weapon);

// One way on from here and what it costs, best play following.
struct MoveText {
  std::string action;  // "继续强化", "回退并保留第1、3颗星", "回退，不保留任何星"
  std::string money;     // "1300万6439两"
  std::string attempts;  // "180.9次"
  bool best = false;     // the move best play makes
};

struct AdviceTexts {
  std::string advice;    // the move to make, or "目标已达成"
  std::string expected;  // remaining money and attempts under best play
  std::string saving;    // what best play saves against the other move: "比继续强化少花约…"
  // Going on (below eight stars), then the best revert (with a star held).
  std::vector<MoveText> moves;
  std::string warning;          // set when the goal is practically out of reach
  std::optional<KeptSet> keep;  // the slots to tick when best play reverts
};

// The lab's `advice` for `weapon` in words; the kept slots are the lab's
// choice for the kept grades. Only moves that differ are listed: a revert
// that keeps every held star changes nothing and is left out, and so is any
// revert right after a roll, which the dialog does not offer.
AdviceTexts DescribeAdvice(const lab::Advice& advice, const WeaponState& weapon);

// Before the roll: kRollFirstText, and the warning when the goal is out of
// reach even from a fresh weapon.
AdviceTexts DescribeFromRoll(const lab::Cost& fromRoll);

// What the goal costs from a freshly rolled weapon under best play: money,
// attempts and reverts.
std::string GoalCostText(const lab::Cost& fromRoll);

// "回退并保留第1、3颗星" (slots counted from 1, as the star list shows them), or
// "回退，不保留任何星" when `kept` holds none below `starLevel`.
std::string RevertText(const KeptSet& kept, int starLevel);

// An expected amount of 两, rounded, as every report writes money:
// "1300万6439两", "1万两".
std::string ExpectedMoneyText(double money);

// An expected count of attempts, in digit groups: "180.9次", "124,188.0次".
std::string AttemptsText(double attempts);

// Describing one's own weapon: a luck the model does not allow, a star
// after an empty slot, and any other description the lab refuses (its
// reason follows).
std::string BadLuckText();
inline constexpr const char* kStarGapText = "星要从第1颗起连着选，中间不能空着";
inline constexpr const char* kBadWeaponText = "这把武器描述得不对：";

inline constexpr const char* kWorkingOutText = "正在计算…";
// kWorkingOutText, with how far the work has come from a whole percent on:
// "正在计算… 43 %".
std::string WorkingOutText(double share);
// Whether a line says it is still being worked out (WorkingOutText).
bool IsWorkingOut(const std::string& line);
inline constexpr const char* kBadBudgetText = "看不懂这个预算：请写成 2000万、1.5亿 或 20,000,000 这样的数";
inline constexpr const char* kBudgetTooSmallText = "预算至少要 1两";
inline constexpr const char* kBudgetTooLargeText = "预算太大：最多约 92,233,720,368亿两";
// What the budget field says of a budget that does not read: kBadBudgetText,
// kBudgetTooSmallText or kBudgetTooLargeText; empty for none.
std::string BudgetFaultWords(report::BudgetFault fault);

// The shares of the chance the still-to-pay line reads: half, nine tenths.
inline constexpr double kHalfChance = 0.5;
inline constexpr double kNineTenthsChance = 0.9;

// What is still to pay under best play, read off its exact distribution:
// "还要花：一半的可能不超过…，九成的可能不超过…"; a share beyond where the
// money was worked out reads "要有九成把握得备下多于…（没算到那么远）", and
// nine tenths goes unsaid when half is beyond it already.
std::string StillToPayText(const lab::PaidDistribution& money);

// "在这个预算内达成目标的概率：73.52 %": the exact chance of reaching the goal
// paying at most `budget` more; "…：至少99.31 %" where the money was not
// worked out that far and the chance could be more.
std::string WithinBudgetText(const lab::PaidDistribution& money, std::int64_t budget);

// The budget's chance where the goal is out of reach, so its still-to-pay
// lines are not worked out: WithinBudgetText where that shows a figure;
// "…：几乎为 0 %（约 0.0048 %）" for a known chance two decimals round
// away; and where the money was not worked out as far as the budget, how
// far it was and what had reached the goal by then: "…：没算到这么远；花到
// 3亿两为止达成的概率几乎为 0 %（约 0.0030 %）".
std::string OutOfReachBudgetText(const lab::PaidDistribution& money, std::int64_t budget);

// A chance as a percentage with two decimals; a chance short of certain (or
// above none) never rounds to 100 % (or 0 %): "> 99.99 %", "< 0.01 %".
std::string ChanceText(double chance);

// For a goal the lab calls out of reach at `expected` (money, attempts,
// reverts), a warning that says how long its attempts would take at one a
// second; empty otherwise.
std::string OutOfReachWarning(const lab::Cost& expected);

}  // namespace korvane
