/*
 * Turns the lab's results into the Chinese sentences and fields the advisor window shows.
 * DescribeAdvice is the main path: it takes the moves picked by ListedMoves and OtherMove in
 * advice_report and words them through shared formatters, so a move reads the same in the
 * headline, the table and the saving. Chances go through ChanceText, whose leading '<' or '>'
 * marks a figure that rounding would have falsified; other functions here test for that sign, so
 * it is part of the contract. The one thing kept between calls is the goal list.
 */
#include "report/advice_panel_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "lab/grade_odds.h"
#include "report/advice_report.h"
#include "report/advisor_captions.h"
#include "report/grade_names.h"

namespace korvane::report {

namespace {

constexpr double kSecondsPerDay = 86400, kDaysPerYear = 365.25;
// Where the carried mass does not reach a figure.
constexpr const char* kNotWorkedOutText = "算不出";
constexpr const char* kWithinBudgetHead = "在这个预算内达成目标的概率：";

// The buffer holds 63 bytes and the terminator, and snprintf cuts longer text short without an
// error. A Chinese character takes three bytes in UTF-8, so count bytes when lengthening a format.
// The arguments go through C varargs: their types must match the format, and a std::string cannot
// be passed.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string DecisionText(const WeaponState& weapon, const lab::Decision& decision) {
  if (!decision.revert) return kGoOnText;
  return RevertText(lab::SlotsForMix(weapon, decision.keep), weapon.starLevel);
}

// The row is marked best when the whole decision matches, kept grades included. ListedMoves gives
// going on as a value-initialized Decision, so best play's going on has to compare equal to that
// to be marked.
MoveFields Move(const WeaponState& weapon, const ListedMove& move, const lab::Decision& best) {
  return {.action = DecisionText(weapon, move.decision),
          .money = MoneyText(move.cost.money),
          .attempts = AttemptsText(move.cost.attempts),
          .best = move.decision == best};
}

// What best play saves against the other move listed, when that saves at
// least one 两.
std::string SavingText(const lab::Advice& advice, const WeaponState& weapon) {
  constexpr double kLeastSaving = 0.5;  // rounds to at least 1 两
  const std::optional<ListedMove> other = OtherMove(weapon, advice);
  if (!other) return {};
  const double saved = other->cost.money - advice.expected.money;
  // Written as a negated >= so that a difference that is not a number, such as infinity minus
  // infinity, also yields no text.
  if (!(saved >= kLeastSaving)) return {};
  return "比" + DecisionText(weapon, other->decision) + "少花约" + MoneyText(saved);
}

}  // namespace

const std::vector<lab::Goal>& AdvisorGoals() {
  // Built on the first call and kept until the program ends, so the reference handed out stays
  // valid. IsAdvisorGoal depends on this too: its begin and end come from separate calls and must
  // belong to the same vector.
  static const std::vector<lab::Goal> goals = [] {
    std::vector<lab::Goal> all;
    for (const lab::Goal::Kind kind : {lab::Goal::Kind::GoldStars, lab::Goal::Kind::SilverStars}) {
      for (int target = 1; target <= kMaxStars; ++target) all.push_back({kind, target});
    }
    return all;
  }();
  return goals;
}

bool IsAdvisorGoal(const lab::Goal& goal) {
  return std::find(AdvisorGoals().begin(), AdvisorGoals().end(), goal) != AdvisorGoals().end();
}

std::string GoalLabel(const lab::Goal& goal) {
  // The check has to come first: below it, whatever is not a Gold goal gets the Silver label, so a
  // goal of another kind would be mislabelled.
  if (!IsAdvisorGoal(goal)) throw std::invalid_argument("the advisor does not offer this goal");
  const char* stars = goal.kind == lab::Goal::Kind::GoldStars ? "金星" : "银星及以上";
  return std::string(stars) + " ×" + std::to_string(goal.target);
}

// The enum's value is the index into kGradeSigns, so the two must keep the same order.
// SlotChoiceText answers StarGrade::None itself before coming here.
std::string GradeStarName(StarGrade grade) {
  return std::string(kGradeSigns[static_cast<std::size_t>(grade)]) + "星";
}

OddsFields NextStarOdds(const WeaponState& weapon) {
  if (weapon.starLevel >= kMaxStars) return {.situation = "已满八星：回退后才有下一颗星"};
  const lab::GradeOdds& odds = lab::GradeOddsAt(weapon.luck, weapon.goldStars);
  OddsFields fields{.situation = Printed("幸运 %d，已有 %d 颗金星", weapon.luck, weapon.goldStars)};
  for (const StarGrade grade : kGrades) {
    fields.percent[GradeIndex(grade)] = Printed("%.2f %%", kPercent * odds.Probability(grade));
  }
  return fields;
}

AdviceFields DescribeAdvice(const lab::Advice& advice, const WeaponState& weapon) {
  AdviceFields fields;
  // A reached goal returns before best, the listed moves or the costs are read, which leaves the
  // table, saving, warning and keep empty.
  if (advice.done) {
    fields.move = kGoalReachedText;
    fields.expected = "不用再花钱了";
    return fields;
  }
  fields.move = DecisionText(weapon, advice.best);
  fields.expected = "预计还要花 " + MoneyText(advice.expected.money) + "，强化约" +
                    AttemptsText(advice.expected.attempts);
  for (const ListedMove& move : ListedMoves(weapon, advice)) {
    fields.moves.push_back(Move(weapon, move, advice.best));
  }
  fields.saving = SavingText(advice, weapon);
  fields.warning = OutOfReachWarning(advice.expected);
  // An unset keep means best play goes on; a set keep with no slots means a revert that keeps
  // nothing. The two must stay distinguishable.
  if (advice.best.revert) fields.keep = lab::SlotsForMix(weapon, advice.best.keep);
  return fields;
}

AdviceFields DescribeFromRoll(const lab::Cost& fromRoll) {
  AdviceFields fields;
  fields.move = kRollFirstText;
  fields.warning = OutOfReachWarning(fromRoll);
  return fields;
}

std::string GoalCostText(const lab::Cost& fromRoll) {
  return "从新武器开始，平均要花 " + MoneyText(fromRoll.money) + "，强化约" + AttemptsText(fromRoll.attempts) +
         "，回退约" + AttemptsText(fromRoll.reverts);
}

std::string RevertText(const KeptSet& kept, int starLevel) {
  std::string stars;
  // For slots 0 and 2 of a four-star weapon this joins "1" and "3" into "1、3"; a slot at or above
  // starLevel is left out by KeptStarNumbers.
  for (const int star : KeptStarNumbers(kept, starLevel)) {
    if (!stars.empty()) stars += "、";
    stars += std::to_string(star);
  }
  return stars.empty() ? "回退，不保留任何星" : "回退并保留第" + stars + "颗星";
}

std::string AttemptsText(double attempts) { return CountText(attempts, kMeanDecimals) + "次"; }

namespace {

// "九成的可能不超过…"; where the money was not worked out that far, what is
// known instead: that share needs more than the amount it was worked out to.
std::string ShareText(const std::string& share, const lab::PaidDistribution& money, double q) {
  // There are three outcomes: the amount at share q, a lower bound when the work stopped at a
  // finite amount, or kNotWorkedOutText when no finite limit can be named.
  if (const std::optional<double> at = money.Percentile(q)) return share + "的可能不超过" + MoneyText(*at);
  const double known = money.KnownUpTo();
  if (!std::isfinite(known)) return share + "的可能不超过" + kNotWorkedOutText;
  return "要有" + share + "把握得备下多于" + MoneyText(known) + "（没算到那么远）";
}

}  // namespace

StillToPayLines StillToPayLinesOf(const lab::PaidDistribution& money) {
  const std::string half = "还要花：" + ShareText("一半", money, kHalfChance);
  // Where half is beyond what was worked out, nine tenths is too.
  if (!money.Percentile(kHalfChance)) return {.half = half, .nineTenths = {}};
  // The comma joins the two lines, so the first gets it just here, where a second one follows.
  return {.half = half + "，", .nineTenths = ShareText("九成", money, kNineTenthsChance)};
}

std::string WithinBudgetText(const lab::PaidDistribution& money, std::int64_t budget) {
  const lab::ChanceRange chance = money.WithinRange(static_cast<double>(budget));
  // The ends are compared as printed, not as numbers: 0.73521 and 0.73523 both read "73.52 %" and
  // so count as known.
  const std::string low = ChanceText(chance.low);
  // Not worked out that far: what had reached the goal by then, at least
  // ("> 99.99 %" says so itself).
  const bool known = low == ChanceText(chance.high) || low.starts_with('>');
  return std::string(kWithinBudgetHead) + (known ? low : "至少" + low);
}

namespace {

// A chance below what two decimals show, to two significant digits while
// those fit six decimals: "约 0.0048 %", else "不到 0.000001 %".
std::string TinyChanceText(double chance) {
  constexpr double kSmallestShown = 1e-6;  // percent, six decimals
  constexpr int kSignificant = 2;
  const double percent = kPercent * chance;
  if (percent < kSmallestShown) return "不到 0.000001 %";
  // For a chance of 0.000048 the percent is 0.0048, its log10 about -2.3 and the floor -3, giving
  // 2 - 1 + 3 = 4 decimals: "0.0048". A plain cast would truncate to -2 and lose a digit. The
  // return above keeps zero away from log10.
  const int decimals = kSignificant - 1 - static_cast<int>(std::floor(std::log10(percent)));
  return Printed("约 %.*f %%", decimals, percent);
}

}  // namespace

std::string OutOfReachBudgetText(const lab::PaidDistribution& money, std::int64_t budget) {
  const double amount = static_cast<double>(budget);
  // What two decimals round away is still said, with its figure.
  const auto shown = [](double chance) {
    const std::string text = ChanceText(chance);
    // The '<' from ChanceText is the signal that the figure was rounded away. A chance of exactly
    // 0 prints as "0.00 %" and is passed through unchanged.
    return text.starts_with('<') ? "几乎为 0 %（" + TinyChanceText(chance) + "）" : text;
  };
  const std::string head = kWithinBudgetHead;
  if (const std::optional<double> chance = money.KnownWithin(amount)) return head + shown(*chance);
  return head + "没算到这么远；花到" + MoneyText(money.KnownUpTo()) + "为止达成的概率" +
         shown(money.WithinRange(amount).low);
}

std::string ChanceText(double chance) {
  constexpr double kLeast = 0.00005;  // what two decimals show
  // 0.99996 would print as "100.00 %", so it becomes "> 99.99 %"; exactly 1 and exactly 0 skip
  // both tests and print plainly.
  if (chance < 1 && chance >= 1 - kLeast) return "> 99.99 %";
  if (chance > 0 && chance < kLeast) return "< 0.01 %";
  return Printed("%.2f %%", kPercent * chance);
}

std::string OutOfReachWarning(const lab::Cost& expected) {
  if (!lab::OutOfReach(expected)) return {};
  const double attempts = expected.attempts;
  const double days = attempts / kSecondsPerDay;  // one attempt a second
  // With 86,400,000 attempts, days is 1000, which is past a year and reads "约2.7年"; shorter times
  // are given in whole days.
  const std::string time =
      days < kDaysPerYear ? Printed("约%.0f天", days) : Printed("约%.1f年", days / kDaysPerYear);
  return "这个目标几乎达不到：平均还要强化约" + AttemptsText(attempts) + "，每秒强化一次、日夜不停也要" + time +
         "。";
}

std::string LuckRangeText() { return "0 到 " + std::to_string(lab::kLuckLimit - 1); }

std::string BadLuckText() { return "幸运要写成 " + LuckRangeText() + " 之间的整数"; }

std::string SlotChoiceText(int slot, StarGrade grade) {
  const std::string number = std::to_string(slot + 1) + " ";
  return number + (grade == StarGrade::None ? std::string(kNoFigureText) : GradeStarName(grade));
}

std::string SlotTipText(int slot) { return "第" + std::to_string(slot + 1) + "颗星"; }

std::string AdvisorNoteText(const std::string& folder) {
  return "最优打法：每次强化或回退之后，都选剩下的平均花费最少的一步；回退时保留哪几颗星也算在内。"
         "这里的数字都是精确算出的平均值，不是模拟的结果。"
         "每个目标只算一次：算好的打法存在 " +
         folder + " 里，以后打开立刻就有。";
}

std::string BadWeaponText(const std::string& reason) { return "这把武器描述得不对：" + reason; }

std::string WorkingOutText(double share) {
  // Capping at 1 also keeps the cast to int below within range.
  const double done = share > 0 ? std::min(share, 1.0) : 0.0;  // not a number: nought
  // The cast cuts off rather than rounds: 0.996 shows 99 %, so 100 % waits for a share of 1, and
  // 0.009 shows no figure at all.
  const int percent = static_cast<int>(done * kPercent);
  return percent > 0 ? std::string(kWorkingOutText) + " " + std::to_string(percent) + " %" : kWorkingOutText;
}

// Works because both forms WorkingOutText returns begin with kWorkingOutText; keep that prefix
// first when changing the wording.
bool IsWorkingOut(const std::string& line) { return line.starts_with(kWorkingOutText); }

std::string BudgetFaultWords(BudgetFault fault) {
  switch (fault) {
    case BudgetFault::None:
      return {};
    case BudgetFault::TooSmall:
      return kBudgetTooSmallText;
    case BudgetFault::TooLarge:
      return kBudgetTooLargeText;
    case BudgetFault::NotAnAmount:
      break;
  }
  return kBadBudgetText;
}

std::string SolvingText(int round) { return "正在计算最优打法…第" + std::to_string(round) + "轮"; }

std::string FailedText(const std::string& error) { return "计算失败：" + error; }

}  // namespace korvane::report
