/*
 * Pins the exact Chinese wording that the advice text functions produce, from single figures up to
 * a whole set of advisor fields. The first tests cover goal labels, revert texts, money, attempts
 * and chances one at a time. The later ones build lab::Advice values by hand and pass them with a
 * weapon to DescribeAdvice, so no lab calculation decides the outcome. Those field tests reuse
 * figures already pinned on their own, so a change in number style shows up in both places. The
 * tests share no mutable state and can run in any order.
 */
#include "report/advice_panel_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/held_weapon.h"

namespace korvane::report {
namespace {

using lab::Goal;
using G = StarGrade;

using fixtures::Holding;
using fixtures::Slots;

// The order is part of the contract: Gold targets 1 to 8 take indexes 0 to 7 and Silver targets 1
// to 8 take 8 to 15, so index 11 is Silver ×4. The size is asserted first because the lines after
// it index into the vector.
TEST(AdvisorGoalsTest, OffersGoldThenSilverOneToEightWithReadableLabels) {
  std::vector<std::string> labels;
  for (const Goal& goal : AdvisorGoals()) labels.push_back(GoalLabel(goal));
  ASSERT_EQ(labels.size(), 16u);
  EXPECT_EQ(labels.front(), "金星 ×1");
  EXPECT_EQ(labels[2], "金星 ×3");
  EXPECT_EQ(labels[7], "金星 ×8");
  EXPECT_EQ(labels[8], "银星及以上 ×1");
  EXPECT_EQ(labels[11], "银星及以上 ×4");
  EXPECT_EQ(labels.back(), "银星及以上 ×8");
}

// Covers a target past eight, zero, a negative one and a kind that is not offered at all.
// IsAdvisorGoal and GoalLabel must agree: what the first refuses, the second throws on rather than
// labelling.
TEST(AdvisorGoalsTest, RefusesGoalsItDoesNotOffer) {
  const std::vector<Goal> refused{{Goal::Kind::GoldStars, 9},
                                  {Goal::Kind::SilverStars, 0},
                                  {Goal::Kind::GoldStars, -1},
                                  {Goal::Kind::BonusSum, 100}};
  for (const Goal& goal : refused) {
    SCOPED_TRACE(goal.target);
    EXPECT_FALSE(IsAdvisorGoal(goal));
    EXPECT_THROW(GoalLabel(goal), std::invalid_argument);
  }
}

struct RevertCase {
  const char* name;
  // Slots count from 0 here while the text counts from 1, so Slots({0, 2}) reads as stars 1 and 3.
  KeptSet kept;
  // How many stars the weapon has. A kept slot at or above this number names no star: slot 5 at
  // level 3 drops out, which leaves the same text as keeping nothing.
  int starLevel;
  const char* text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RevertCase& c, std::ostream* os) { *os << c.name; }

class RevertTextTest : public testing::TestWithParam<RevertCase> {};

TEST_P(RevertTextTest, CountsStarsFromOneAsTheListShowsThem) {
  EXPECT_EQ(RevertText(GetParam().kept, GetParam().starLevel), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Keeps, RevertTextTest,
    testing::Values(RevertCase{"none", {}, 3, "回退，不保留任何星"},
                    RevertCase{"first", Slots({0}), 1, "回退并保留第1颗星"},
                    RevertCase{"first_and_third", Slots({0, 2}), 4, "回退并保留第1、3颗星"},
                    RevertCase{"four", Slots({1, 3, 5, 7}), 8, "回退并保留第2、4、6、8颗星"},
                    RevertCase{"slots_above_the_stars_ignored", Slots({5}), 3,
                               "回退，不保留任何星"}),
    [](const auto& p) { return std::string(p.param.name); });

// Shared by the money and the attempts suites, which feed the same kind of value to different
// formatters.
struct FigureCase {
  const char* name;
  double value;
  const char* text;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class MoneyFigureTest : public testing::TestWithParam<FigureCase> {};

// Rounding has to come before the split into 亿, 万 and 两: 9999.5 becomes 10000 and then 1万两, with
// the zero remainder left out. 11766934620956370 splits into 117,669,346亿, 2095万 and 6370, with
// commas in the 亿 part only. 1e19 is more than a signed 64-bit integer can hold, so it is written
// as a power of ten.
TEST_P(MoneyFigureTest, RoundsToWholeLiangInTheReportsStyle) {
  EXPECT_EQ(MoneyText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyFigureTest,
    testing::Values(FigureCase{"nothing", 0, "0两"},
                    FigureCase{"one_attempt", 5491.4, "5491两"},
                    FigureCase{"rounds_up_into_the_next_wan", 9999.5, "1万两"},
                    FigureCase{"gold_three_from_a_roll", 13006439.2, "1300万6439两"},
                    FigureCase{"gold_eight_from_a_roll", 1.1766934620956370e16,
                               "117,669,346亿2095万6370两"},
                    FigureCase{"beyond_64_bits", 1e19, "1.000×10^19两"}),
    [](const auto& p) { return std::string(p.param.name); });

class AttemptsFigureTest : public testing::TestWithParam<FigureCase> {};

// Digit groups follow the rounded value: 9999.94 stays at 9,999.9, while 9999.96 rounds to
// 10,000.0 and keeps its decimal. Unlike money, attempts are not split into 万 and 亿.
TEST_P(AttemptsFigureTest, OneDecimalInDigitGroups) {
  EXPECT_EQ(AttemptsText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Counts, AttemptsFigureTest,
                         testing::Values(FigureCase{"plain", 180.86, "180.9次"},
                                         FigureCase{"just_below_ten_thousand", 9999.94, "9,999.9次"},
                                         FigureCase{"rounds_up", 9999.96, "10,000.0次"},
                                         FigureCase{"many", 6.0809e7, "60,809,000.0次"},
                                         FigureCase{"gold_eight", 2.44854e11, "244,854,000,000.0次"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Also serves the progress texts below, where chance holds the fraction of the work done.
struct ChanceCase {
  const char* name;
  double chance;
  const char* text;
};

TEST(ChanceTextTest, TwoDecimalsThatNeverRoundToCertaintyOrNone) {
  const std::vector<ChanceCase> cases{
      {"none", 0, "0.00 %"},
      {"certain", 1, "100.00 %"},
      {"rounds_half_up", 0.73519, "73.52 %"},
      {"short_of_certain", 0.99999, "> 99.99 %"},
      {"just_above_none", 1e-6, "< 0.01 %"},
      {"at_two_decimals", 0.9999, "99.99 %"},
  };
  for (const ChanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChanceText(c.chance), c.text);
  }
}

// The percentage is cut down, not rounded, so 0.436 shows 43. Below one percent, and for NaN, the
// text has no figure, and 1.2 is capped at 100.
TEST(WorkingOutTextTest, AWholePercentOnceThereIsOne) {
  const std::vector<ChanceCase> cases{
      {"not_begun", 0, "正在计算…"},
      {"under_a_percent", 0.009, "正在计算…"},
      {"not_a_number", std::numeric_limits<double>::quiet_NaN(), "正在计算…"},
      {"partway", 0.436, "正在计算… 43 %"},
      {"done", 1.2, "正在计算… 100 %"},
  };
  for (const ChanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WorkingOutText(c.chance), c.text);
    // IsWorkingOut must recognise the text with and without a percentage, and must not take a
    // finished answer for progress.
    EXPECT_TRUE(IsWorkingOut(WorkingOutText(c.chance)));
  }
  EXPECT_FALSE(IsWorkingOut("还要花：一半的可能不超过1万两，九成的可能不超过2万两"));
}

struct WithinBudgetCase {
  const char* name;
  // Entry i is the chance of having paid i ticks, starting from nothing paid: a budget of 5,000
  // covers entry 0 only, and 15,000 covers entries 0 and 1.
  std::vector<double> byTick;  // of 1万两 each, all known
  // The chance left over past the last entry. Together with byTick it adds up to 1, so new cases
  // have to keep that balance.
  double unresolved;
  std::int64_t budget;
  const char* text;
};

// Beyond where the money was worked out, the chance had reached at least
// what had arrived by then.
TEST(WithinBudgetTextTest, ExactOrAtLeastWhatWasWorkedOut) {
  const std::vector<WithinBudgetCase> cases{
      {"worked_out", {0.25, 0.5, 0.25}, 0, 15'000, "在这个预算内达成目标的概率：75.00 %"},
      {"cut_short_before_the_budget", {0.25, 0.5}, 0.25, 90'000, "在这个预算内达成目标的概率：至少75.00 %"},
      {"cut_short_after_the_budget", {0.25, 0.5}, 0.25, 5'000, "在这个预算内达成目标的概率：25.00 %"},
      {"cut_short_but_all_but_certain", {0.99999}, 0.00001, 90'000, "在这个预算内达成目标的概率：> 99.99 %"},
  };
  // With 0.25 and 0.5 worked out, a budget of 90,000 lies past the last tick at 10,000, so 75 % is
  // only a lower bound and gets 至少. A budget of 5,000 lies within the worked-out part, so its 25 %
  // is exact despite the unresolved rest. 0.99999 already reads as "> 99.99 %" and takes no second
  // bound.
  for (const WithinBudgetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const lab::PaidDistribution money(10'000, c.byTick, static_cast<std::int64_t>(c.byTick.size()), c.unresolved);
    EXPECT_EQ(WithinBudgetText(money, c.budget), c.text);
  }
}

// Out of reach, the budget's chance is mostly tiny: it still answers, with
// the figure two decimals would hide, or says how far it was worked out.
TEST(OutOfReachBudgetTextTest, NearlyNoneWithItsFigureOrHowFarItWasWorkedOut) {
  const std::vector<WithinBudgetCase> cases{
      {"tiny", {0.000048, 0.5}, 0.499952, 5'000, "在这个预算内达成目标的概率：几乎为 0 %（约 0.0048 %）"},
      {"tinier", {0.00000012, 0.5}, 0.49999988, 5'000,
       "在这个预算内达成目标的概率：几乎为 0 %（约 0.000012 %）"},
      {"below_six_decimals", {1e-12, 0.5}, 0.5 - 1e-12, 5'000,
       "在这个预算内达成目标的概率：几乎为 0 %（不到 0.000001 %）"},
      {"none_at_all", {0, 0.5}, 0.5, 5'000, "在这个预算内达成目标的概率：0.00 %"},
      {"shown_as_usual", {0.25, 0.5}, 0.25, 5'000, "在这个预算内达成目标的概率：25.00 %"},
      {"budget_beyond_the_carry", {0.00001, 0.00002}, 0.99997, 90'000,
       "在这个预算内达成目标的概率：没算到这么远；花到1万两为止达成的概率几乎为 0 %（约 0.0030 %）"},
      {"budget_beyond_the_carry_with_a_figure", {0.25, 0.5}, 0.25, 90'000,
       "在这个预算内达成目标的概率：没算到这么远；花到1万两为止达成的概率75.00 %"},
  };
  // Tiny chances keep two significant digits: 0.000048 is 0.0048 % and 0.00000012 is 0.000012 %.
  // 1e-12 falls under the smallest figure shown and becomes 不到 0.000001 %, while a true zero stays
  // a plain 0.00 %. Past the last tick the text names the money reached and the sum so far, such
  // as 0.00001 + 0.00002 = 0.0030 %.
  for (const WithinBudgetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const lab::PaidDistribution money(10'000, c.byTick, static_cast<std::int64_t>(c.byTick.size()),
                                      c.unresolved);
    EXPECT_EQ(OutOfReachBudgetText(money, c.budget), c.text);
  }
}

struct StillToPayCase {
  const char* name;
  std::vector<double> byTick;
  double unresolved;
  // Ends in a comma when a second line follows, and without one when it stands alone.
  const char* half;
  const char* nineTenths;
};

// A share the carried money does not reach needs more than where it was
// worked out: said so, not left as a blank.
TEST(StillToPayLinesTest, HalfAndNineTenthsOrMoreThanWhereItWasWorkedOut) {
  const std::vector<StillToPayCase> cases{
      {"worked_out", {0.25, 0.5, 0.25}, 0, "还要花：一半的可能不超过1万两，", "九成的可能不超过2万两"},
      {"nine_tenths_beyond",
       {0.25, 0.5},
       0.25,
       "还要花：一半的可能不超过1万两，",
       "要有九成把握得备下多于1万两（没算到那么远）"},
      {"half_beyond_so_nine_tenths_too",
       {0.25, 0.125},
       0.625,
       "还要花：要有一半把握得备下多于1万两（没算到那么远）",
       ""},
  };
  // Each share is met at the first tick where the running sum reaches it: 0.25, 0.75, 1 gives half
  // at 1万两 and nine tenths at 2万两. A sum that stops at 0.375 misses even half, so nineTenths stays
  // empty rather than repeating the same limit.
  for (const StillToPayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const lab::PaidDistribution money(10'000, c.byTick, static_cast<std::int64_t>(c.byTick.size()),
                                      c.unresolved);
    const StillToPayLines lines = StillToPayLinesOf(money);
    EXPECT_EQ(lines.half, c.half);
    EXPECT_EQ(lines.nineTenths, c.nineTenths);
  }
}

// Each brace list is money, attempts, reverts. Money alone decides, and it must be strictly above
// the limit: 3.6e7 attempts, over a year at one a second, give no warning at the limit itself.
// Years have 365.25 days: 2.44854e11 seconds over 31,557,600 is 7759.0, where 365-day years would
// give 7764.3.
TEST(OutOfReachWarningTest, SaysHowLongTheAttemptsTakeOnceTheLabCallsItOutOfReach) {
  EXPECT_EQ(OutOfReachWarning({0, 0, 0}), "");
  EXPECT_EQ(OutOfReachWarning({lab::kOutOfReachMoney, 3.6e7, 1e7}), "") << "not beyond it";
  EXPECT_EQ(OutOfReachWarning({6.56346e12, 6.0809e7, 3.07e7}),
            "这个目标几乎达不到：平均还要强化约60,809,000.0次，每秒强化一次、日夜不停也要约1.9年。");
  EXPECT_EQ(OutOfReachWarning({1.64702e16, 2.44854e11, 6.1e10}),
            "这个目标几乎达不到：平均还要强化约244,854,000,000.0次，每秒强化一次、日夜不停也要约7759.0年。");
}

struct OddsCase {
  const char* name;
  int luck;
  int gold;
  // Each figure is rounded on its own, so a row need not add up to 100: the lucky_two_gold row
  // comes to 99.99.
  std::array<const char*, 4> percent;
};

void PrintTo(const OddsCase& c, std::ostream* os) { *os << c.name; }

class NextStarOddsTest : public testing::TestWithParam<OddsCase> {};

TEST_P(NextStarOddsTest, GivesTheExactOddsAtTheWeaponsLuckAndGoldCount) {
  const OddsCase& c = GetParam();
  // The weapon holds Gold stars and nothing else, so its star level equals its Gold count.
  std::vector<G> grades(static_cast<std::size_t>(c.gold), G::Gold);
  const OddsFields odds = NextStarOdds(Holding(c.luck, grades));
  EXPECT_EQ(odds.situation,
            "幸运 " + std::to_string(c.luck) + "，已有 " + std::to_string(c.gold) + " 颗金星");
  for (int grade = 0; grade < 4; ++grade) EXPECT_EQ(odds.percent[grade], c.percent[grade]);
}

// The figures korvane-sim odds prints for the same luck and Gold count.
INSTANTIATE_TEST_SUITE_P(
    Weapons, NextStarOddsTest,
    testing::Values(OddsCase{"fresh", 0, 0, {"39.14 %", "58.86 %", "1.80 %", "0.20 %"}},
                    OddsCase{
                        "lucky_two_gold", 1000, 2, {"21.55 %", "32.40 %", "43.04 %", "3.00 %"}},
                    OddsCase{"seven_gold", 650, 7, {"23.55 %", "35.41 %", "39.84 %", "1.20 %"}}),
    [](const auto& p) { return std::string(p.param.name); });

// With eight stars there is no next one, so the percentages are empty strings rather than zeros,
// and the situation text gives the reason instead of luck and Gold count.
TEST(NextStarOddsTest, NoneAtEightStars) {
  const OddsFields odds = NextStarOdds(Holding(300, std::vector<G>(8, G::Gold)));
  EXPECT_EQ(odds.situation, "已满八星：回退后才有下一颗星");
  for (const std::string& percent : odds.percent) EXPECT_EQ(percent, "");
}

// Advice as the lab gives it, with chosen figures.
lab::Advice RevertAdvice(const lab::GradeMix& keep) {
  lab::Advice advice;
  advice.best = {true, keep};
  advice.expected = {1300e4 + 6439, 994.66, 684.4};
  // Going on costs 13,100,000 against 13,006,439 for the revert, so the saving comes to 93,561,
  // shown as 9万3561两.
  advice.goOn = lab::Cost{1310e4, 1001, 690};
  advice.bestRevert = advice.best;
  advice.revert = advice.expected;
  return advice;
}

// Which fields each advisor state fills: the window shows every field it is
// given and hides an empty one, so a state must fill the ones it has words
// for and leave the others empty; every listed move has all its figures.
struct FilledCase {
  const char* name;
  AdviceFields fields;
  bool expected;
  bool saving;
  bool warning;
  // Whether the optional is engaged, not whether it holds a star: a revert that keeps nothing
  // still counts as true.
  bool keep;
  std::size_t moves;
};

void PrintTo(const FilledCase& c, std::ostream* os) { *os << c.name; }

// Leaves best at its default, which stands for going on, and offers a revert that keeps nothing as
// the alternative.
lab::Advice GoingOnAdvice(const lab::Cost& expected, const lab::Cost& revert) {
  lab::Advice advice;
  advice.expected = expected;
  advice.goOn = expected;
  advice.bestRevert = {true, {}};
  advice.revert = revert;
  return advice;
}

// Clears goOn, since a full weapon cannot be strengthened further. The revert then has nothing to
// be compared with, which is why this state shows no saving.
lab::Advice AtEightStars() {
  lab::Advice advice = RevertAdvice({});
  advice.goOn.reset();
  return advice;
}

// Runs when GoogleTest registers the suite, before any test body, so DescribeAdvice is called that
// early too. In the out_of_reach row both moves cost the same, so a warning appears but no saving.
// A weapon without stars has nothing to revert, which leaves one move and no saving.
std::vector<FilledCase> FilledCases() {
  constexpr lab::Cost kNear{993107, 180.9, 179.9}, kDearer{2e6, 300, 290}, kFar{1.64702e16, 2.44854e11, 6.1e10};
  const WeaponState fourStars = Holding(40, {G::Silver, G::Iron, G::Silver, G::Copper});
  lab::Advice reached;
  reached.done = true;
  return {
      {"goal_reached", DescribeAdvice(reached, Holding(0, {G::Gold})), true, false, false, false, 0},
      {"revert_keeping_stars", DescribeAdvice(RevertAdvice({0, 2, 0}), fourStars), true, true, false, true, 2},
      {"go_on", DescribeAdvice(GoingOnAdvice(kNear, kDearer), fourStars), true, true, false, false, 2},
      {"go_on_without_a_star", DescribeAdvice(GoingOnAdvice(kNear, kDearer), Holding(0, {})), true, false, false,
       false, 1},
      {"revert_at_eight_stars", DescribeAdvice(AtEightStars(), Holding(0, std::vector<G>(8, G::Iron))), true,
       false, false, true, 1},
      {"out_of_reach", DescribeAdvice(GoingOnAdvice(kFar, kFar), fourStars), true, false, true, false, 2},
      {"before_the_roll", DescribeFromRoll(kNear), false, false, false, false, 0},
      {"before_the_roll_out_of_reach", DescribeFromRoll(kFar), false, false, true, false, 0},
  };
}

class AdviceFieldsTest : public testing::TestWithParam<FilledCase> {};

TEST_P(AdviceFieldsTest, FillsTheFieldsItsStateHasWordsFor) {
  const FilledCase& c = GetParam();
  EXPECT_FALSE(c.fields.move.empty());
  EXPECT_EQ(!c.fields.expected.empty(), c.expected) << c.fields.expected;
  EXPECT_EQ(!c.fields.saving.empty(), c.saving) << c.fields.saving;
  EXPECT_EQ(!c.fields.warning.empty(), c.warning) << c.fields.warning;
  EXPECT_EQ(c.fields.keep.has_value(), c.keep);
  // Asserted, unlike the checks above, so that a wrong number of moves stops here before the loop
  // looks at them.
  ASSERT_EQ(c.fields.moves.size(), c.moves);
  for (const MoveFields& move : c.fields.moves) {
    EXPECT_FALSE(move.action.empty());
    EXPECT_FALSE(move.money.empty());
    EXPECT_FALSE(move.attempts.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(States, AdviceFieldsTest, testing::ValuesIn(FilledCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Going on is listed first and the revert second whichever is best; only the best flag moves. The
// mix {0, 2, 0} asks for two Silver stars, which this weapon has in slots 0 and 2.
TEST(DescribeAdviceTest, ARevertNamesTheKeptStarsAndTicksTheirBoxes) {
  const WeaponState weapon = Holding(40, {G::Silver, G::Iron, G::Silver, G::Copper});
  const AdviceFields texts = DescribeAdvice(RevertAdvice({0, 2, 0}), weapon);
  EXPECT_EQ(texts.move, "回退并保留第1、3颗星");
  EXPECT_EQ(texts.expected, "预计还要花 1300万6439两，强化约994.7次");
  ASSERT_EQ(texts.moves.size(), 2u);
  EXPECT_EQ(texts.moves[0].action, "继续强化");
  EXPECT_EQ(texts.moves[0].money, "1310万两");
  EXPECT_EQ(texts.moves[0].attempts, "1,001.0次");
  EXPECT_FALSE(texts.moves[0].best);
  EXPECT_EQ(texts.moves[1].action, "回退并保留第1、3颗星");
  EXPECT_EQ(texts.moves[1].money, "1300万6439两");
  EXPECT_TRUE(texts.moves[1].best);
  EXPECT_EQ(texts.warning, "");
  EXPECT_EQ(texts.keep, Slots({0, 2}));
  EXPECT_EQ(texts.saving, "比继续强化少花约9万3561两");
}

TEST(DescribeAdviceTest, KeepsTheLabsChoiceOfStarsWithinAGrade) {
  // Two of three Silver stars: the ones with the larger bonuses.
  const WeaponState weapon = Holding(0, {G::Silver, G::Silver, G::Iron, G::Silver}, {5, 20, 30, 9});
  // The Silver bonuses are 5, 20 and 9 in slots 0, 1 and 3, so slots 1 and 3 win. The bonus of 30
  // belongs to an Iron star, which the mix does not ask for.
  const AdviceFields texts = DescribeAdvice(RevertAdvice({0, 2, 0}), weapon);
  EXPECT_EQ(texts.move, "回退并保留第2、4颗星");
  EXPECT_EQ(texts.keep, Slots({1, 3}));
}

// The revert is still listed for comparison, but since it is not the best move, keep must be
// nullopt and not an empty set.
TEST(DescribeAdviceTest, GoingOnTicksNothing) {
  lab::Advice advice = RevertAdvice({});
  advice.best = {};
  advice.expected = *advice.goOn;
  const AdviceFields texts = DescribeAdvice(advice, Holding(0, {G::Iron}));
  EXPECT_EQ(texts.move, "继续强化");
  ASSERT_EQ(texts.moves.size(), 2u);
  EXPECT_TRUE(texts.moves[0].best);
  EXPECT_EQ(texts.moves[1].action, "回退，不保留任何星");
  EXPECT_FALSE(texts.moves[1].best);
  EXPECT_EQ(texts.keep, std::nullopt);
}

TEST(DescribeAdviceTest, AtEightStarsOnlyARevertIsOffered) {
  lab::Advice advice = RevertAdvice({});
  advice.goOn.reset();
  const AdviceFields texts = DescribeAdvice(advice, Holding(0, std::vector<G>(8, G::Iron)));
  EXPECT_EQ(texts.move, "回退，不保留任何星");
  ASSERT_EQ(texts.moves.size(), 1u);
  EXPECT_EQ(texts.moves[0].action, "回退，不保留任何星");
  // An empty set, not nullopt: the advice is to revert with every box unticked.
  EXPECT_EQ(texts.keep, KeptSet{});
}

// The advice still carries revert figures here, so it is the weapon's lack of stars that removes
// the row.
TEST(DescribeAdviceTest, WithoutAStarNoRevertIsListed) {
  lab::Advice advice = RevertAdvice({});
  advice.best = {};
  const AdviceFields texts = DescribeAdvice(advice, Holding(0, {}));
  ASSERT_EQ(texts.moves.size(), 1u);
  EXPECT_EQ(texts.moves[0].action, "继续强化");
}

TEST(DescribeAdviceTest, AReachedGoalAsksForNothing) {
  lab::Advice advice;
  advice.done = true;
  const AdviceFields texts = DescribeAdvice(advice, Holding(0, {G::Gold}));
  EXPECT_EQ(texts.move, "目标已达成");
  EXPECT_TRUE(texts.moves.empty());
  EXPECT_EQ(texts.keep, std::nullopt);
  EXPECT_EQ(texts.warning, "");
}

TEST(DescribeAdviceTest, AnAstronomicalGoalShowsItsFigureAndAWarning) {
  lab::Advice advice = RevertAdvice({});
  advice.best = {};
  advice.expected = {1.64702e16, 2.44854e11, 6.1e10};
  advice.goOn = advice.expected;
  const AdviceFields texts = DescribeAdvice(advice, Holding(0, {G::Iron}));
  EXPECT_EQ(texts.expected, "预计还要花 164,702,000亿两，强化约244,854,000,000.0次");
  EXPECT_EQ(texts.warning, OutOfReachWarning(advice.expected));
  // Without this, the comparison above would also pass if both warnings were empty.
  EXPECT_NE(texts.warning, "");
}

TEST(DescribeFromRollTest, AsksForARollAndStillWarns) {
  EXPECT_EQ(DescribeFromRoll({993107, 180.9, 179.9}).move, "请先ROLL武器");
  EXPECT_EQ(DescribeFromRoll({993107, 180.9, 179.9}).warning, "");
  EXPECT_EQ(DescribeFromRoll({1.6e16, 2.4e11, 6e10}).warning,
            OutOfReachWarning({1.6e16, 2.4e11, 6e10}));
  EXPECT_NE(DescribeFromRoll({1.6e16, 2.4e11, 6e10}).warning, "");
  // The third figure counts reverts and is rounded like attempts, so 684.37 reads as 684.4.
  EXPECT_EQ(GoalCostText({13006439, 994.66, 684.37}),
            "从新武器开始，平均要花 1300万6439两，强化约994.7次，回退约684.4次");
}

}  // namespace
}  // namespace korvane::report
