#pragma once

// What the advisor window says, in its words: the goals' labels, the next
// star's odds, the lab's advice as its fields (the move, the figures, the
// warning), what is still to pay line by line and the chance within a
// budget. Every figure comes from the lab; nothing here prices or weighs a
// move itself, and a window only lays the fields out.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/distribution.h"
#include "lab/optimal.h"
#include "model/revert.h"
#include "report/money_text.h"

namespace korvane::report {

inline constexpr const char* kRollFirstText = "请先ROLL武器";
inline constexpr const char* kGoOnText = "继续强化";
inline constexpr const char* kGoalReachedText = "目标已达成";

// The goals the advisor offers, in its chooser's order: gold:1 to gold:8,
// then silver:1 to silver:8.
const std::vector<lab::Goal>& AdvisorGoals();

// Whether the advisor offers `goal`.
bool IsAdvisorGoal(const lab::Goal& goal);

// The chooser's words for a goal: "金星 ×3", "银星及以上 ×4". Throws
// std::invalid_argument for a goal the advisor does not offer.
std::string GoalLabel(const lab::Goal& goal);

// The window's name of a grade: "铁星" to "金星".
std::string GradeStarName(StarGrade grade);

// The next star's chances at the weapon's luck and Gold count.
struct OddsFields {
  std::string situation;  // "幸运 120，已有 1 颗金星", or why no star comes next
  // By grade, Iron to Gold: "39.14 %"; empty when no star comes next.
  std::array<std::string, 4> percent{};
};

// The exact odds of the next star for `weapon`; at eight stars none, since
// only a revert comes next.
OddsFields NextStarOdds(const WeaponState& weapon);

// One way on from here and what it costs, best play following.
struct MoveFields {
  std::string action;    // "继续强化", "回退并保留第1、3颗星", "回退，不保留任何星"
  std::string money;     // "1300万6439两"
  std::string attempts;  // "180.9次"
  bool best = false;     // the move best play makes
};

// The lab's advice for one weapon, field by field; a field with nothing to
// say is empty.
struct AdviceFields {
  std::string move;      // what to do: a move, kGoalReachedText or kRollFirstText
  std::string expected;  // remaining money and attempts under best play
  std::string saving;    // what best play saves against the other move: "比继续强化少花约…"
  // Going on (below eight stars), then the best revert (with a star held).
  std::vector<MoveFields> moves;
  std::string warning;          // set when the goal is practically out of reach
  std::optional<KeptSet> keep;  // the slots to tick when best play reverts
};

// The lab's `advice` for `weapon`; the kept slots are the lab's choice for
// the kept grades. Only the moves ListedMoves names are listed.
AdviceFields DescribeAdvice(const lab::Advice& advice, const WeaponState& weapon);

// Before the roll: kRollFirstText, and the warning when the goal is out of
// reach even from a fresh weapon.
AdviceFields DescribeFromRoll(const lab::Cost& fromRoll);

// What the goal costs from a freshly rolled weapon under best play: money,
// attempts and reverts.
std::string GoalCostText(const lab::Cost& fromRoll);

// "回退并保留第1、3颗星" (slots counted from 1, as the star list shows them), or
// "回退，不保留任何星" when `kept` holds none below `starLevel`.
std::string RevertText(const KeptSet& kept, int starLevel);

// An expected count of attempts, in digit groups: "180.9次", "124,188.0次".
std::string AttemptsText(double attempts);

// The shares of the chance the still-to-pay lines read: half, nine tenths.
inline constexpr double kHalfChance = 0.5;
inline constexpr double kNineTenthsChance = 0.9;

// What is still to pay under best play, one line per share of the chance,
// each as the window shows it.
struct StillToPayLines {
  // "还要花：一半的可能不超过932万7562两，"; a share beyond where the money was
  // worked out reads "还要花：要有一半把握得备下多于…（没算到那么远）".
  std::string half;
  // "九成的可能不超过2468万398两", or "要有九成把握得备下多于…（没算到那么远）";
  // empty when half is beyond what was worked out already.
  std::string nineTenths;

  bool operator==(const StillToPayLines&) const = default;
};

// The still-to-pay lines read off best play's exact distribution of `money`.
StillToPayLines StillToPayLinesOf(const lab::PaidDistribution& money);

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

// Describing one's own weapon: a luck the model does not allow, a star
// after an empty slot, and any other description the lab refuses.
std::string BadLuckText();
inline constexpr const char* kStarGapText = "星要从第1颗起连着选，中间不能空着";
// "这把武器描述得不对：" and the lab's `reason`.
std::string BadWeaponText(const std::string& reason);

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
std::string BudgetFaultWords(BudgetFault fault);

// The solve's progress: "正在计算最优打法…第3轮".
std::string SolvingText(int round);
// Work that failed: "计算失败：" and its `error`.
std::string FailedText(const std::string& error);
// The solve had no thread or memory to run with; the game goes on without
// advice, and choosing the goal again tries again.
inline constexpr const char* kCannotSolveNowText =
    "现在无法计算：系统的线程或内存不够。请关闭一些程序，再重新选择目标。";

// The tick button: what a press will do, or that the boxes already match.
inline constexpr const char* kTickAdvisedText = "勾选建议保留的星";
inline constexpr const char* kUntickAllText = "取消所有勾选";
inline constexpr const char* kTickedText = "已按建议勾选，请按回退";
inline constexpr const char* kNothingToTickText = "无需勾选，直接按回退";
// Advising a weapon the player described: the dialog's boxes are another's.
inline constexpr const char* kNotTheGamesWeaponText = "这是你描述的武器：请在游戏里照建议勾选";

// The words the risk picture is painted with: the budget's mark, and the
// end of a curve cut short where the money was not worked out farther.
inline constexpr const char* kBudgetMarkText = "预算";
inline constexpr const char* kNotWorkedOutFartherText = "再往后没算";
// Above the picture: what it shows.
inline constexpr const char* kRiskPictureCaption = "还要花多少钱时达成目标的概率：";

}  // namespace korvane::report
