/*
 * Puts the lab's figures into the words the advisor window shows. DescribeAdvice gathers the
 * recommended move, its expected cost, the moves to compare, the saving and the warning; the moves
 * and the saving share one test for whether a revert counts, so they never disagree. The chance
 * texts build on ChanceText, and two of them read its leading sign to decide what to add, so its
 * "<" and ">" forms are part of how they work. The functions keep no state apart from the list of
 * goals, which is built once.
 */
#include "ui/frontend/advisor_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "lab/grade_odds.h"
#include "report/money_text.h"
#include "model/ledger.h"

namespace korvane {

namespace {

constexpr double kSecondsPerDay = 86400, kDaysPerYear = 365.25;
// Where the carried mass does not reach a figure.
constexpr const char* kNotWorkedOutText = "算不出";

// The buffer holds 63 bytes and the end mark; longer text is cut. Each Chinese character takes
// three bytes in UTF-8, so keep formats short. The arguments go straight to snprintf, so their
// types must match the format.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

MoveText Move(std::string action, const lab::Cost& cost, bool best) {
  return {std::move(action), ExpectedMoneyText(cost.money), AttemptsText(cost.attempts), best};
}

// The lab decides which grades to keep, not which slots; SlotsForMix picks the slots on this
// weapon. When the decision is to go on, `keep` is not read.
std::string DecisionText(const WeaponState& weapon, const lab::Decision& decision) {
  if (!decision.revert) return kGoOnText;
  return RevertText(lab::SlotsForMix(weapon, decision.keep), weapon.starLevel);
}

// Without a star a revert changes nothing, and right after a roll the
// dialog does not even offer it; nor does one that keeps every held star.
bool OffersRevert(const lab::Advice& advice, const WeaponState& weapon) {
  return weapon.starLevel > 0 && !lab::KeepsEverything(advice.bestRevert, lab::HeldGrades(weapon));
}

// What best play saves against the other move listed, when that saves at
// least one 两.
std::string SavingText(const lab::Advice& advice, const WeaponState& weapon) {
  constexpr double kLeastSaving = 0.5;  // rounds to at least 1 两
  const bool revertBest = advice.best.revert;
  // The saving needs a second move to compare with. If reverting is best but going on is not
  // possible, or going on is best but no revert is offered, there is none.
  if (revertBest && !advice.goOn) return {};
  if (!revertBest && !OffersRevert(advice, weapon)) return {};
  const double other = revertBest ? advice.goOn->money : advice.revert.money;
  const double saved = other - advice.expected.money;
  // Written as a negated test so that a difference that is not a number, such as infinity less
  // infinity, also says nothing.
  if (!(saved >= kLeastSaving)) return {};
  const std::string otherText = revertBest ? kGoOnText : DecisionText(weapon, advice.bestRevert);
  return "比" + otherText + "少花约" + ExpectedMoneyText(saved);
}

}  // namespace

const std::vector<lab::Goal>& AdvisorGoals() {
  // Built on the first call and shared from then on, so the reference stays good for the rest of
  // the program.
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
  for (const lab::Goal& offered : AdvisorGoals()) {
    if (offered == goal) return true;
  }
  return false;
}

std::string GoalLabel(const lab::Goal& goal) {
  // The check comes first because the choice below knows two kinds only: a kind other than gold
  // would be labelled as silver.
  if (!IsAdvisorGoal(goal)) throw std::invalid_argument("the advisor does not offer this goal");
  const char* stars = goal.kind == lab::Goal::Kind::GoldStars ? "金星" : "银星及以上";
  return std::string(stars) + " ×" + std::to_string(goal.target);
}

OddsTexts NextStarOdds(const WeaponState& weapon) {
  if (weapon.starLevel >= kMaxStars) return {"已满八星：回退后才有下一颗星", {}};
  const lab::GradeOdds& odds = lab::GradeOddsAt(weapon.luck, weapon.goldStars);
  OddsTexts texts{Printed("幸运 %d，已有 %d 颗金星", weapon.luck, weapon.goldStars), {}};
  for (const StarGrade grade :
       {StarGrade::Iron, StarGrade::Copper, StarGrade::Silver, StarGrade::Gold}) {
    // Stored by GradeIndex and not by loop position. A probability of 0.3914 becomes "39.14 %".
    texts.percent[GradeIndex(grade)] = Printed("%.2f %%", 100 * odds.Probability(grade));
  }
  return texts;
}

AdviceTexts DescribeAdvice(const lab::Advice& advice, const WeaponState& weapon) {
  // Once the goal holds, no cost, move or warning is given, and `keep` stays unset.
  if (advice.done) return {kGoalReachedText, "不用再花钱了", {}, {}, {}, {}};
  AdviceTexts texts;
  texts.advice = DecisionText(weapon, advice.best);
  texts.expected = "预计还要花 " + ExpectedMoneyText(advice.expected.money) + "，强化约" +
                   AttemptsText(advice.expected.attempts);
  if (advice.goOn) texts.moves.push_back(Move(kGoOnText, *advice.goOn, !advice.best.revert));
  if (OffersRevert(advice, weapon)) {
    texts.moves.push_back(Move(DecisionText(weapon, advice.bestRevert), advice.revert,
                               advice.best == advice.bestRevert));
  }
  texts.saving = SavingText(advice, weapon);
  texts.warning = OutOfReachWarning(advice.expected);
  // A revert that keeps no star still sets `keep`, to a set without slots; an unset `keep` means
  // there is nothing to revert. Callers must tell the two apart.
  if (advice.best.revert) texts.keep = lab::SlotsForMix(weapon, advice.best.keep);
  return texts;
}

AdviceTexts DescribeFromRoll(const lab::Cost& fromRoll) {
  AdviceTexts texts;
  texts.advice = kRollFirstText;
  texts.warning = OutOfReachWarning(fromRoll);
  return texts;
}

std::string GoalCostText(const lab::Cost& fromRoll) {
  return "从新武器开始，平均要花 " + ExpectedMoneyText(fromRoll.money) + "，强化约" +
         AttemptsText(fromRoll.attempts) + "，回退约" + AttemptsText(fromRoll.reverts);
}

std::string RevertText(const KeptSet& kept, int starLevel) {
  std::string stars;
  // Stops at starLevel, so marks in `kept` for slots without a star are left out of the text.
  for (int slot = 0; slot < starLevel; ++slot) {
    if (!kept.test(static_cast<std::size_t>(slot))) continue;
    if (!stars.empty()) stars += "、";
    stars += std::to_string(slot + 1);
  }
  return stars.empty() ? "回退，不保留任何星" : "回退并保留第" + stars + "颗星";
}

std::string ExpectedMoneyText(double money) { return report::MoneyText(money); }

std::string AttemptsText(double attempts) { return report::CountText(attempts, 1) + "次"; }

namespace {

// "九成的可能不超过…"; where the money was not worked out that far, what is
// known instead: that share needs more than the amount it was worked out to.
std::string ShareText(const std::string& share, const lab::PaidDistribution& money, double q) {
  if (const std::optional<double> at = money.Percentile(q)) {
    return share + "的可能不超过" + ExpectedMoneyText(*at);
  }
  const double known = money.KnownUpTo();
  // Without a finite bound no amount can be named, so the text says only that the figure could not
  // be worked out.
  if (!std::isfinite(known)) return share + "的可能不超过" + kNotWorkedOutText;
  return "要有" + share + "把握得备下多于" + ExpectedMoneyText(known) + "（没算到那么远）";
}

}  // namespace

std::string StillToPayText(const lab::PaidDistribution& money) {
  const std::string half = ShareText("一半", money, kHalfChance);
  // Where half is beyond what was worked out, nine tenths is too.
  if (!money.Percentile(kHalfChance)) return "还要花：" + half;
  return "还要花：" + half + "，" + ShareText("九成", money, kNineTenthsChance);
}

std::string WithinBudgetText(const lab::PaidDistribution& money, std::int64_t budget) {
  // The two ends are compared as text, after rounding. A range of 0.73521 to 0.73523 reads "73.52
  // %" at both ends and is given as known, while 0.9931 to 0.9950 is given as at least 99.31 %.
  const lab::ChanceRange chance = money.WithinRange(static_cast<double>(budget));
  const std::string low = ChanceText(chance.low);
  // Not worked out that far: what had reached the goal by then, at least
  // ("> 99.99 %" says so itself).
  const bool known = low == ChanceText(chance.high) || low.starts_with('>');
  return std::string("在这个预算内达成目标的概率：") + (known ? low : "至少" + low);
}

namespace {

// A chance below what two decimals show, to two significant digits while
// those fit six decimals: "约 0.0048 %", else "不到 0.000001 %".
std::string TinyChanceText(double chance) {
  constexpr double kSmallestShown = 1e-6;  // percent, six decimals
  constexpr int kSignificant = 2;
  const double percent = report::kPercent * chance;
  // Returning here also keeps a chance of zero away from the logarithm below.
  if (percent < kSmallestShown) return "不到 0.000001 %";
  // For a chance of 0.000048 the percentage is 0.0048, whose logarithm rounds down to -3; 2 - 1 +
  // 3 gives four decimals, printed as 0.0048. Callers pass chances below 0.00005, so the count is
  // at least four.
  const int decimals = kSignificant - 1 - static_cast<int>(std::floor(std::log10(percent)));
  return Printed("约 %.*f %%", decimals, percent);
}

}  // namespace

std::string OutOfReachBudgetText(const lab::PaidDistribution& money, std::int64_t budget) {
  const double amount = static_cast<double>(budget);
  const std::string head = "在这个预算内达成目标的概率：";
  // What two decimals round away is still said, with its figure.
  const auto shown = [](double chance) {
    const std::string text = ChanceText(chance);
    // The leading "<" is ChanceText's sign that two decimals were too few. A chance of exactly
    // zero has no such sign and stays "0.00 %".
    return text.starts_with('<') ? "几乎为 0 %（" + TinyChanceText(chance) + "）" : text;
  };
  // A value here means the money was worked out as far as the budget. Otherwise the low end of the
  // range is used, the chance reached by the amount the text names.
  if (const std::optional<double> chance = money.KnownWithin(amount)) return head + shown(*chance);
  return head + "没算到这么远；花到" + ExpectedMoneyText(money.KnownUpTo()) + "为止达成的概率" +
         shown(money.WithinRange(amount).low);
}

std::string BadLuckText() {
  return "幸运要写成 0 到 " + std::to_string(lab::kLuckLimit - 1) + " 之间的整数";
}

std::string WorkingOutText(double share) {
  // Limited before the cast below, since turning a double that does not fit, or is not a number,
  // into an int is undefined. A share of 0.436 gives 43.
  const double done = share > 0 ? std::min(share, 1.0) : 0.0;  // not a number: nought
  const int percent = static_cast<int>(done * report::kPercent);
  return percent > 0 ? std::string(kWorkingOutText) + " " + std::to_string(percent) + " %" : kWorkingOutText;
}

// Relies on WorkingOutText starting with kWorkingOutText whether or not a percentage follows.
bool IsWorkingOut(const std::string& line) { return line.starts_with(kWorkingOutText); }

std::string ChanceText(double chance) {
  constexpr double kLeast = 0.00005;  // what two decimals show
  // Without this, 0.99996 would print as "100.00 %". Exactly 1 passes both tests and does print
  // that, as exactly 0 prints "0.00 %".
  if (chance < 1 && chance >= 1 - kLeast) return "> 99.99 %";
  if (chance > 0 && chance < kLeast) return "< 0.01 %";
  return Printed("%.2f %%", report::kPercent * chance);
}

std::string OutOfReachWarning(const lab::Cost& expected) {
  if (!lab::OutOfReach(expected)) return {};
  const double attempts = expected.attempts;
  const double days = attempts / kSecondsPerDay;  // one attempt a second
  // Whole days below a year, years with one decimal from there on: 3,155,760,000 attempts are
  // 36,525 days and read as 100.0 years.
  const std::string time =
      days < kDaysPerYear ? Printed("约%.0f天", days) : Printed("约%.1f年", days / kDaysPerYear);
  return "这个目标几乎达不到：平均还要强化约" + AttemptsText(attempts) +
         "，每秒强化一次、日夜不停也要" + time + "。";
}

std::string BudgetFaultWords(report::BudgetFault fault) {
  // There is no default case, so a compiler can warn when a new fault is added; until it has its
  // own case it gets the general text at the end.
  switch (fault) {
    case report::BudgetFault::None:
      return {};
    case report::BudgetFault::TooSmall:
      return kBudgetTooSmallText;
    case report::BudgetFault::TooLarge:
      return kBudgetTooLargeText;
    case report::BudgetFault::NotAnAmount:
      break;
  }
  return kBadBudgetText;
}

}  // namespace korvane
