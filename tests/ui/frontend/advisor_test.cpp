#include "ui/frontend/advisor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "lab/described_weapon.h"
#include "report/money_text.h"
#include "tests/support/goals.h"
#include "tests/support/held_weapon.h"
#include "tests/ui/frontend/fake_view.h"

namespace korvane::report {

// Names the lines in failures instead of dumping their bytes.
void PrintTo(const StillToPayLines& lines, std::ostream* os) { *os << lines.half << " | " << lines.nineTenths; }

}  // namespace korvane::report

namespace korvane {
namespace {

using lab::Goal;
using G = StarGrade;

using testing::kSilver2;
constexpr int kMostCommands = 300;

using fixtures::Holding;
using fixtures::Slots;

class AdvisorTest : public ::testing::Test {
 protected:
  AdvisorTest() : pictures(view), handlers(view, pictures) { handlers.OnInitDialog(); }

  // The goal silver:2, solved by the lab at most once per test binary.
  static const lab::OptimalPlan& Plan() {
    static const lab::OptimalPlan plan = lab::Optimise(kSilver2);
    return plan;
  }
  // The advisor under test gets copies of Plan(), so its own solves cost nothing.
  static PlanSolver::SolveFunction CopyOfPlan() {
    return [](const Goal& goal, const lab::Effort&) {
      if (goal != kSilver2) throw std::logic_error("only silver:2 is solved here");
      return Plan();
    };
  }
  void OpenAndSolve(Advisor& advisor) {
    advisor.ChooseGoal(kSilver2);
    advisor.Open();
    advisor.Solver().WaitWhileSolving();
  }
  // A star box click as the window makes it: the box toggles, then the handler runs.
  void Click(int box) {
    view.ticked[box] = !view.ticked[box];
    handlers.OnStarCheck();
  }
  // Takes the advice: ticks what it keeps and reverts, or enhances.
  void FollowAdvice(const AdvisorPanel& panel) {
    if (panel.advice.keep) {
      for (const int box : panel.boxClicks) Click(box);
      ASSERT_TRUE(handlers.OnRevert());
    } else if (panel.advice.move != report::kGoalReachedText) {
      ASSERT_TRUE(handlers.OnEnhance());
    }
  }
  // Follows the advice from a roll until `wanted` holds; false when it does
  // not within a few hundred commands.
  bool PlayUntil(const Advisor& advisor, const std::function<bool(const AdvisorPanel&)>& wanted) {
    handlers.OnRoll();
    for (int command = 0; command < kMostCommands; ++command) {
      const AdvisorPanel panel = advisor.Panel(handlers, view);
      if (wanted(panel)) return true;
      FollowAdvice(panel);
    }
    return false;
  }
  std::vector<int> TickedBoxes() const {
    std::vector<int> ticked;
    for (int box = 0; box < kStarBoxCount; ++box) {
      if (view.ticked[box]) ticked.push_back(box);
    }
    return ticked;
  }

  // The panel once what is still to pay, and the chance within the budget,
  // are no longer being worked out.
  AdvisorPanel SettledPanel(const Advisor& advisor) {
    for (;;) {
      const AdvisorPanel panel = advisor.Panel(handlers, view);
      if (!report::IsWorkingOut(panel.stillToPayStatus) && !report::IsWorkingOut(panel.withinBudget)) return panel;
      std::this_thread::yield();
    }
  }
  // The oracle: the lab's exact distribution of the money still to pay from
  // the dialog's weapon under silver:2's best play.
  lab::PaidDistribution MoneyFromHere() const {
    const WeaponState& weapon = handlers.Weapon();
    return lab::DistributionsFrom(kSilver2, Plan().BestPolicy(), {},
                                  weapon.luck, lab::HeldGrades(weapon))
        .money;
  }
  report::StillToPayLines StillToPayFromHere() const {
    const lab::PaidDistribution money = MoneyFromHere();
    return {"还要花：一半的可能不超过" + report::MoneyText(*money.Percentile(0.5)) + "，",
            "九成的可能不超过" + report::MoneyText(*money.Percentile(0.9))};
  }
  // Neither the lines nor anything in their place.
  static bool NothingStillToPay(const AdvisorPanel& panel) {
    return panel.stillToPay == report::StillToPayLines{} && panel.stillToPayStatus.empty();
  }

  testing::FakeView view;
  testing::FakePictures pictures;
  DialogHandlers handlers;
};

struct WeaponCase {
  const char* name;
  WeaponState weapon;
  const char* advice;
  std::optional<KeptSet> keep;
  std::size_t moves;  // only moves that differ: a revert keeping every star is left out
  bool saves;         // says what best play saves against the other move
};

TEST_F(AdvisorTest, SaysTheLabsBestMoveForEachWeapon) {
  const std::vector<WeaponCase> cases{
      {"fresh", Holding(0, {}), "继续强化", std::nullopt, 1, false},
      {"one_silver", Holding(0, {G::Silver}), "继续强化", std::nullopt, 1, false},
      {"one_iron", Holding(0, {G::Iron}), "回退，不保留任何星", KeptSet{}, 2, true},
      {"silver_behind_iron", Holding(0, {G::Iron, G::Silver}), "回退并保留第2颗星", Slots({1}), 2,
       true},
      {"silver_among_others", Holding(300, {G::Silver, G::Iron, G::Copper}), "回退并保留第1颗星",
       Slots({0}), 2, true},
      {"gold_counts_as_silver", Holding(0, {G::Gold, G::Iron}), "回退并保留第1颗星", Slots({0}), 2,
       true},
      {"eight_stars",
       Holding(0, {G::Iron, G::Iron, G::Iron, G::Iron, G::Iron, G::Iron, G::Iron, G::Silver}),
       "回退并保留第8颗星", Slots({7}), 1, false},
      {"reached", Holding(0, {G::Silver, G::Iron, G::Silver}), "目标已达成", std::nullopt, 0, false},
  };
  for (const WeaponCase& c : cases) {
    SCOPED_TRACE(c.name);
    const lab::Advice advice = Plan().Advise(c.weapon);
    const report::AdviceFields texts = report::DescribeAdvice(advice, c.weapon);
    EXPECT_EQ(texts.move, c.advice);
    EXPECT_EQ(texts.keep, c.keep);
    ASSERT_EQ(texts.moves.size(), c.moves);
    EXPECT_EQ(!texts.saving.empty(), c.saves) << texts.saving;
    if (c.saves) {
      EXPECT_EQ(texts.saving, "比继续强化少花约" + report::MoneyText(advice.goOn->money - advice.expected.money));
    }
    if (advice.done) continue;
    EXPECT_EQ(texts.expected, "预计还要花 " + report::MoneyText(advice.expected.money) + "，强化约" +
                                  report::AttemptsText(advice.expected.attempts));
    // The best move's row carries the expected figures; the other costs more.
    for (const report::MoveFields& move : texts.moves) {
      if (move.best) {
        EXPECT_EQ(move.money, report::MoneyText(advice.expected.money));
      }
    }
  }
}

TEST_F(AdvisorTest, AClosedAdvisorSolvesNothing) {
  Advisor advisor({}, CopyOfPlan());
  EXPECT_EQ(advisor.Goal(), kDefaultAdvisorGoal);
  advisor.ChooseGoal(kSilver2);
  EXPECT_EQ(advisor.Solver().SolvesStarted(), 0);
  const AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.goal, "银星及以上 ×2");
  EXPECT_FALSE(panel.solving);
  EXPECT_EQ(panel.goalCost, "");
  advisor.Open();
  EXPECT_EQ(advisor.Solver().SolvesStarted(), 1);
}

TEST_F(AdvisorTest, RefusesGoalsItDoesNotOfferChangingNothing) {
  Advisor advisor({}, CopyOfPlan());
  advisor.ChooseGoal(kSilver2);
  for (const Goal& goal : {Goal{Goal::Kind::GoldStars, 9}, Goal{Goal::Kind::SilverStars, 0},
                           Goal{Goal::Kind::BonusSum, 150}}) {
    EXPECT_THROW(advisor.ChooseGoal(goal), std::invalid_argument);
    EXPECT_EQ(advisor.Goal(), kSilver2);
  }
}

TEST_F(AdvisorTest, BeforeARollAsksForOneAndTellsTheGoalsCost) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  const AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.odds.situation, "请先ROLL武器");
  EXPECT_EQ(panel.odds.percent[0], "");
  EXPECT_EQ(panel.advice.move, "请先ROLL武器");
  EXPECT_EQ(panel.goalCost, report::GoalCostText(Plan().FromRoll()));
  EXPECT_TRUE(panel.advice.moves.empty());
  EXPECT_TRUE(panel.boxClicks.empty());
}

TEST_F(AdvisorTest, FollowsTheDialogsWeaponAfterEveryCommand) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  handlers.OnRoll();
  for (int command = 0; command < 12; ++command) {
    const WeaponState& weapon = handlers.Weapon();
    SCOPED_TRACE(command);
    const AdvisorPanel panel = advisor.Panel(handlers, view);
    EXPECT_EQ(panel.odds.situation, report::NextStarOdds(weapon).situation);
    EXPECT_EQ(panel.advice.move, report::DescribeAdvice(Plan().Advise(weapon), weapon).move);
    FollowAdvice(panel);
  }
  EXPECT_TRUE(view.messages.empty());
}

TEST_F(AdvisorTest, TheTickButtonSaysWhatAPressWillDo) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  ASSERT_TRUE(PlayUntil(
      advisor, [](const AdvisorPanel& p) { return p.advice.keep && p.advice.keep->any(); }));
  for (const int box : TickedBoxes()) Click(box);  // the player clears the boxes
  AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.tickText, report::kTickAdvisedText);
  for (const int box : panel.boxClicks) Click(box);
  panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.tickText, report::kTickedText);
  EXPECT_TRUE(panel.boxClicks.empty());
}

TEST_F(AdvisorTest, WhenNothingIsKeptTheTickButtonClearsTheBoxes) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  ASSERT_TRUE(PlayUntil(advisor, [](const AdvisorPanel& p) {
    return p.advice.keep && p.advice.keep->none() && !p.advice.moves.empty();
  }));
  if (TickedBoxes().empty()) Click(0);
  AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.tickText, report::kUntickAllText);
  for (const int box : panel.boxClicks) Click(box);
  EXPECT_TRUE(TickedBoxes().empty());
  EXPECT_EQ(advisor.Panel(handlers, view).tickText, report::kNothingToTickText);
}

struct ClickCase {
  const char* name;
  std::vector<int> ticked;
  KeptSet keep;
  std::vector<int> clicks;
};

TEST_F(AdvisorTest, ClicksUntickBeforeTheyTick) {
  const std::vector<ClickCase> cases{
      {"nothing_to_do", {1}, Slots({1}), {}},
      {"ticks_the_kept", {}, Slots({0, 2}), {0, 2}},
      {"unticks_the_others_first", {0, 3}, Slots({1}), {0, 3, 1}},
      {"keeping_none_unticks_all", {2, 5}, KeptSet{}, {2, 5}},
      {"four_ticked_two_kept_elsewhere", {0, 1, 2, 3}, Slots({4, 5}), {0, 1, 2, 3, 4, 5}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    view.ticked.fill(false);
    for (const int box : c.ticked) view.ticked[box] = true;
    EXPECT_EQ(StarBoxClicks(view, c.keep), c.clicks);
  }
}

TEST_F(AdvisorTest, TheAdvisedClicksNeverMakeAFifthTickWhileTheRuleStillHolds) {
  handlers.OnRoll();
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(handlers.OnEnhance());
  for (const int box : {0, 1, 2, 3}) Click(box);  // the player's own four
  for (const int box : StarBoxClicks(view, Slots({4, 5}))) Click(box);
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(TickedBoxes(), (std::vector<int>{4, 5}));
  EXPECT_TRUE(handlers.IsEnabled(Command::Revert));
  // Three more by hand make five: the dialog refuses and clears them all.
  for (const int box : {0, 1, 2}) Click(box);
  EXPECT_EQ(view.messages, std::vector<std::string>{kTooManyTicksMessage});
  EXPECT_TRUE(TickedBoxes().empty());
}

TEST_F(AdvisorTest, ShowsTheProgressWhileSolvingAndNothingOnceClosedUntilReopened) {
  Advisor advisor({}, [](const Goal&, const lab::Effort& effort) -> std::optional<lab::OptimalPlan> {
    const lab::Effort round = effort.Step(3);
    while (!effort.StopAsked()) {
      round.Report(0.456);
      std::this_thread::yield();
    }
    return std::nullopt;
  });
  advisor.Open();
  AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_TRUE(panel.solving);
  while (advisor.Solver().Current().round == 0) std::this_thread::yield();
  panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.percent, 45);
  EXPECT_EQ(panel.status, "正在计算最优打法…第3轮");
  EXPECT_EQ(panel.advice.move, "请先ROLL武器");
  advisor.Close();
  panel = advisor.Panel(handlers, view);
  EXPECT_FALSE(panel.solving);
  EXPECT_EQ(panel.status, "");
  // Opened again, the cancelled goal is solved afresh.
  advisor.Open();
  EXPECT_TRUE(advisor.Panel(handlers, view).solving);
  EXPECT_EQ(advisor.Solver().SolvesStarted(), 2);
}

TEST_F(AdvisorTest, AFailedSolveIsShown) {
  Advisor advisor({}, [](const Goal&, const lab::Effort&) -> std::optional<lab::OptimalPlan> {
    throw std::runtime_error("policy iteration did not settle");
  });
  advisor.Open();
  advisor.Solver().WaitWhileSolving();
  const AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.status, "计算失败：policy iteration did not settle");
  EXPECT_FALSE(panel.solving);
  EXPECT_TRUE(panel.boxClicks.empty());
}

TEST_F(AdvisorTest, WithoutAThreadItSaysItCannotSolveNowAndTheGameGoesOn) {
  bool threadsLeft = false;
  Advisor advisor({}, CopyOfPlan(), [&threadsLeft](std::function<void()> body) {
    if (!threadsLeft) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(body));
  });
  advisor.ChooseGoal(kSilver2);
  advisor.Open();
  ASSERT_TRUE(handlers.OnRoll());
  const AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.status, report::kCannotSolveNowText);
  EXPECT_FALSE(panel.solving);
  EXPECT_EQ(panel.odds.situation, report::NextStarOdds(handlers.Weapon()).situation);
  EXPECT_TRUE(handlers.OnEnhance());

  // Choosing the goal again, once threads are to be had, solves it.
  threadsLeft = true;
  advisor.ChooseGoal(kSilver2);
  advisor.Solver().WaitWhileSolving();
  EXPECT_FALSE(advisor.Panel(handlers, view).advice.move.empty());
  EXPECT_EQ(advisor.Panel(handlers, view).status, "");
}

struct BudgetCase {
  const char* name;
  const char* text;
  std::optional<std::int64_t> budget;  // what the text reads; nothing for no chance line
  const char* refusal = nullptr;       // what the budget line says of a text that does not read
};

// After a roll and two enhancements: what is still to pay, as the lab's exact
// distribution from that very weapon gives it, and the chance within the budget.
TEST_F(AdvisorTest, ShowsWhatIsStillToPayAndTheChanceWithinTheTypedBudget) {
  const std::vector<BudgetCase> cases{
      {"no_budget", "", std::nullopt},
      {"blank", "  ", std::nullopt},
      {"wan", "2000万", 20'000'000},
      {"yi_with_decimals", "0.5亿", 50'000'000},
      {"digit_groups", " 20,000,000 ", 20'000'000},
      {"window_form", "1956万9365两", 19'569'365},
      {"least", "1", 1},
      {"two_units", "20MM", std::nullopt, report::kBadBudgetText},
      {"words", "很多", std::nullopt, report::kBadBudgetText},
      // The same budgets as the command line refuses, for the same reasons.
      {"nothing", "0", std::nullopt, report::kBudgetTooSmallText},
      {"past_64_bits", "1e30", std::nullopt, report::kBudgetTooLargeText},
  };
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  ASSERT_TRUE(handlers.OnRoll());
  ASSERT_TRUE(handlers.OnEnhance());
  ASSERT_TRUE(handlers.OnEnhance());
  ASSERT_FALSE(Plan().Advise(handlers.Weapon()).done);
  const report::StillToPayLines stillToPay = StillToPayFromHere();
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(c.name);
    advisor.SetBudgetText(c.text);
    advisor.Follow(handlers);
    const AdvisorPanel panel = SettledPanel(advisor);
    EXPECT_EQ(panel.stillToPay, stillToPay);
    if (c.refusal) {
      EXPECT_EQ(panel.withinBudget, c.refusal);
    } else if (!c.budget) {
      EXPECT_EQ(panel.withinBudget, "");
    } else {
      const double chance = *MoneyFromHere().KnownWithin(static_cast<double>(*c.budget));
      EXPECT_EQ(panel.withinBudget, "在这个预算内达成目标的概率：" + report::ChanceText(chance));
    }
  }
  // The first carry went as far as nine tenths of the chance; budgets past
  // that are worked out anew (see StillToPayTest).
  EXPECT_LT(advisor.Risk().WorkStarted(), 4) << "fewer carries than budgets read";
}

// The picture is drawn from the very distribution the lines are read from:
// every point is the lab's chance within its money, and the budget is marked.
TEST_F(AdvisorTest, ThePictureIsReadOffTheSameDistributionAsTheLines) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  advisor.SetBudgetText("2000万");
  advisor.Follow(handlers);
  EXPECT_FALSE(advisor.Panel(handlers, view).picture.has_value()) << "before the roll";
  ASSERT_TRUE(handlers.OnRoll());
  ASSERT_TRUE(handlers.OnEnhance());
  advisor.Follow(handlers);
  const AdvisorPanel panel = SettledPanel(advisor);
  ASSERT_TRUE(panel.picture.has_value());
  const lab::PaidDistribution full = MoneyFromHere();
  ASSERT_GE(panel.picture->curve.size(), 2u);
  for (const auto& [money, chance] : panel.picture->curve) EXPECT_DOUBLE_EQ(chance, full.Within(money));
  EXPECT_GE(panel.picture->curve.back().second, report::kNineTenthsChance) << "as far as the lines read";
  EXPECT_EQ(panel.picture->budget, 20'000'000.0);
  EXPECT_EQ(panel.stillToPay, StillToPayFromHere());
}

TEST_F(AdvisorTest, ABudgetThatDoesNotReadSaysSoAndAsksNothing) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  ASSERT_TRUE(handlers.OnRoll());
  advisor.SetBudgetText("2000万两两");
  advisor.Follow(handlers);
  const AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_EQ(panel.withinBudget, report::kBadBudgetText);
  EXPECT_TRUE(NothingStillToPay(panel));
  EXPECT_EQ(advisor.Risk().WorkStarted(), 0);
}

// An answer for the weapon before the last move is never shown for the one
// after it: the panel waits for its own.
TEST_F(AdvisorTest, AnAnswerForAnOlderWeaponIsNeverShown) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  advisor.SetBudgetText("2000万");
  ASSERT_TRUE(handlers.OnRoll());
  advisor.Follow(handlers);
  const AdvisorPanel before = SettledPanel(advisor);
  EXPECT_EQ(before.stillToPay, StillToPayFromHere());
  const WeaponState older = handlers.Weapon();
  ASSERT_TRUE(handlers.OnEnhance());
  ASSERT_TRUE(handlers.Weapon().luck != older.luck ||
              lab::MixIndex(lab::HeldGrades(handlers.Weapon())) != lab::MixIndex(lab::HeldGrades(older)));
  ASSERT_FALSE(Plan().Advise(handlers.Weapon()).done);
  const AdvisorPanel stale = advisor.Panel(handlers, view);
  EXPECT_TRUE(report::IsWorkingOut(stale.stillToPayStatus)) << stale.stillToPayStatus;
  EXPECT_TRUE(report::IsWorkingOut(stale.withinBudget)) << stale.withinBudget;
  // Two moves in quick succession: only the last weapon's answer is shown.
  advisor.Follow(handlers);
  ASSERT_TRUE(handlers.OnEnhance());
  advisor.Follow(handlers);
  ASSERT_FALSE(Plan().Advise(handlers.Weapon()).done);
  EXPECT_EQ(SettledPanel(advisor).stillToPay, StillToPayFromHere());
}

TEST_F(AdvisorTest, NoRiskLinesWithoutAWeaponOrOnceTheGoalHolds) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  advisor.SetBudgetText("2000万");
  advisor.Follow(handlers);
  AdvisorPanel panel = advisor.Panel(handlers, view);
  EXPECT_TRUE(NothingStillToPay(panel)) << "before the roll";
  EXPECT_EQ(panel.withinBudget, "");
  ASSERT_TRUE(PlayUntil(advisor, [](const AdvisorPanel& p) { return p.advice.move == report::kGoalReachedText; }));
  advisor.Follow(handlers);
  panel = advisor.Panel(handlers, view);
  EXPECT_TRUE(NothingStillToPay(panel)) << "the goal holds";
  EXPECT_EQ(panel.withinBudget, "");
  EXPECT_EQ(advisor.Risk().WorkStarted(), 0);
}

TEST_F(AdvisorTest, AClosedAdvisorWorksNothingOutUntilOpenedAgain) {
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  ASSERT_TRUE(handlers.OnRoll());
  advisor.Close();
  advisor.Follow(handlers);
  EXPECT_EQ(advisor.Risk().WorkStarted(), 0);
  advisor.Open();
  advisor.Follow(handlers);
  EXPECT_EQ(advisor.Risk().WorkStarted(), 1);
  EXPECT_EQ(SettledPanel(advisor).stillToPay, StillToPayFromHere());
}

// The held stars' grades of a played weapon, in slot order, as the player
// would pick them.
std::vector<std::optional<StarGrade>> GradesOf(const WeaponState& weapon) {
  std::vector<std::optional<StarGrade>> slots;
  for (int slot = 0; slot < weapon.starLevel; ++slot) slots.push_back(weapon.stars[slot].grade);
  return slots;
}

// The kept stars' grades, lowest slot first: what a revert keeps, whichever
// slots of a grade class hold them.
std::vector<StarGrade> KeptGrades(const WeaponState& weapon, const std::optional<KeptSet>& keep) {
  std::vector<StarGrade> kept;
  for (int slot = 0; keep && slot < weapon.starLevel; ++slot) {
    if (keep->test(static_cast<std::size_t>(slot))) kept.push_back(weapon.stars[slot].grade);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

// A weapon the player describes by its luck and grades is advised exactly as
// the played weapon with the same luck and grades: at every point of a game
// followed as advised, every figure, line and the picture are the same.
TEST_F(AdvisorTest, ADescribedWeaponIsAdvisedAsThePlayedOneWithTheSameLuckAndGrades) {
  Advisor played({}, CopyOfPlan());
  Advisor described({}, CopyOfPlan());
  for (Advisor* advisor : {&played, &described}) {
    OpenAndSolve(*advisor);
    advisor->SetBudgetText("300万");
  }
  ASSERT_TRUE(handlers.OnRoll());
  for (int command = 0; command < 12; ++command) {
    SCOPED_TRACE(command);
    const WeaponState& weapon = handlers.Weapon();
    ASSERT_EQ(described.DescribeWeapon(std::to_string(weapon.luck), GradesOf(weapon)), std::nullopt);
    played.Follow(handlers);
    described.Follow(handlers);
    const AdvisorPanel a = SettledPanel(played);
    const AdvisorPanel b = SettledPanel(described);
    EXPECT_FALSE(a.describedWeapon);
    EXPECT_TRUE(b.describedWeapon);
    EXPECT_EQ(b.odds.situation, a.odds.situation);
    EXPECT_EQ(b.odds.percent, a.odds.percent);
    EXPECT_EQ(b.goalCost, a.goalCost);
    EXPECT_EQ(b.advice.expected, a.advice.expected);
    EXPECT_EQ(b.advice.saving.empty(), a.advice.saving.empty());
    EXPECT_EQ(b.advice.warning, a.advice.warning);
    ASSERT_EQ(b.advice.moves.size(), a.advice.moves.size());
    for (std::size_t i = 0; i < a.advice.moves.size(); ++i) {
      EXPECT_EQ(b.advice.moves[i].money, a.advice.moves[i].money);
      EXPECT_EQ(b.advice.moves[i].attempts, a.advice.moves[i].attempts);
      EXPECT_EQ(b.advice.moves[i].best, a.advice.moves[i].best);
    }
    EXPECT_EQ(b.advice.keep.has_value(), a.advice.keep.has_value());
    if (!a.advice.keep) {
      EXPECT_EQ(b.advice.move, a.advice.move);
    }
    std::vector<StarGrade> grades;
    for (const auto& grade : GradesOf(weapon)) grades.push_back(*grade);
    const WeaponState own = lab::DescribedWeapon(weapon.luck, grades);
    EXPECT_EQ(KeptGrades(own, b.advice.keep), KeptGrades(weapon, a.advice.keep));
    EXPECT_EQ(b.stillToPay, a.stillToPay);
    EXPECT_EQ(b.stillToPayStatus, a.stillToPayStatus);
    EXPECT_EQ(b.withinBudget, a.withinBudget);
    ASSERT_EQ(b.picture.has_value(), a.picture.has_value());
    if (a.picture) {
      EXPECT_EQ(b.picture->curve, a.picture->curve);
    }
    EXPECT_TRUE(b.boxClicks.empty()) << "the dialog's boxes are the game's weapon's";
    if (a.advice.move == report::kGoalReachedText) break;
    FollowAdvice(a);
  }
}

struct DescriptionCase {
  const char* name;
  const char* luck;
  std::vector<std::optional<StarGrade>> slots;
  std::string message;  // empty: taken
};

// Bad input says what is wrong and changes nothing: the advisor goes on
// advising what it advised before.
TEST_F(AdvisorTest, ADescriptionThatIsWrongSaysSoAndChangesNothing) {
  const std::string badLuck = report::BadLuckText();
  const std::vector<DescriptionCase> cases{
      {"taken", "300", {G::Gold, G::Iron, G::Silver}, ""},
      {"spaces_around", " 0 ", {}, ""},
      {"highest_luck", "1959", {G::Gold}, ""},
      {"luck_past_the_model", "1960", {G::Gold}, badLuck},
      {"negative_luck", "-1", {}, badLuck},
      {"not_a_number", "很多", {}, badLuck},
      {"decimal", "3.5", {}, badLuck},
      {"empty", "", {}, badLuck},
      {"star_after_a_gap", "300", {G::Gold, std::nullopt, G::Silver}, report::kStarGapText},
  };
  Advisor advisor({}, CopyOfPlan());
  OpenAndSolve(advisor);
  ASSERT_TRUE(handlers.OnRoll());
  for (const DescriptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    advisor.FollowGame();
    const AdvisorPanel before = advisor.Panel(handlers, view);
    const std::optional<std::string> message = advisor.DescribeWeapon(c.luck, c.slots);
    EXPECT_EQ(message.value_or(""), c.message);
    EXPECT_EQ(advisor.FollowsGame(), !c.message.empty());
    if (!c.message.empty()) {
      EXPECT_EQ(advisor.Panel(handlers, view).odds.situation, before.odds.situation);
    }
  }
  // Back to the game's weapon.
  ASSERT_EQ(advisor.DescribeWeapon("1500", {G::Gold, G::Gold}), std::nullopt);
  EXPECT_EQ(advisor.Panel(handlers, view).odds.situation,
            report::NextStarOdds(Holding(1500, {G::Gold, G::Gold})).situation);
  advisor.FollowGame();
  EXPECT_EQ(advisor.Panel(handlers, view).odds.situation, report::NextStarOdds(handlers.Weapon()).situation);
}

// Gold:7 is out of reach from a fresh weapon (about 10^12 两 expected): its
// still-to-pay lines are not worked out, but a typed budget is answered, as
// the lab's carry from that very weapon gives it, never left blank.
TEST_F(AdvisorTest, OutOfReachTheBudgetsLineStillAnswers) {
  const Goal gold7{Goal::Kind::GoldStars, 7};
  static const lab::OptimalPlan plan = lab::Optimise(gold7);
  Advisor advisor({}, [](const Goal&, const lab::Effort&) { return plan; });
  advisor.ChooseGoal(gold7);
  advisor.Open();
  advisor.Solver().WaitWhileSolving();
  ASSERT_TRUE(handlers.OnRoll());
  ASSERT_TRUE(lab::OutOfReach(plan.Advise(handlers.Weapon()).expected));
  advisor.Follow(handlers);
  EXPECT_EQ(advisor.Panel(handlers, view).withinBudget, "") << "no budget, nothing asked";
  EXPECT_EQ(advisor.Risk().WorkStarted(), 0);

  constexpr std::int64_t kBudget = 5'000'000;
  advisor.SetBudgetText("500万");
  advisor.Follow(handlers);
  const AdvisorPanel panel = SettledPanel(advisor);
  lab::CarryUntil until;
  until.mostWork = lab::kWhileDecidingWork;
  until.needed = lab::Needed{0, static_cast<double>(kBudget)};
  const WeaponState& weapon = handlers.Weapon();
  const lab::PaidDistribution oracle = lab::MoneyDistributionFrom(
      gold7, plan.BestPolicy(), until, weapon.luck, lab::HeldGrades(weapon));
  EXPECT_EQ(panel.withinBudget, report::OutOfReachBudgetText(oracle, kBudget));
  EXPECT_TRUE(panel.withinBudget.starts_with("在这个预算内达成目标的概率：")) << panel.withinBudget;
  EXPECT_TRUE(NothingStillToPay(panel));
  EXPECT_FALSE(panel.advice.warning.empty());
  ASSERT_TRUE(panel.picture.has_value()) << "drawn as far as the budget's carry";
  EXPECT_EQ(panel.picture->budget, static_cast<double>(kBudget));
  EXPECT_DOUBLE_EQ(panel.picture->curve.back().second, oracle.Within(panel.picture->curve.back().first));

  advisor.SetBudgetText("500万两两");
  EXPECT_EQ(advisor.Panel(handlers, view).withinBudget, report::kBadBudgetText);
}

// Worked out a whole percent at a time: the window is told each time, the
// share only rises, and the answer comes at the end. Best play for gold:1
// carries its money over some 28,000 ticks, and a budget of 10亿 asks for
// all of them.
TEST(StillToPayTest, TellsHowFarTheWorkHasCome) {
  const Goal gold1{Goal::Kind::GoldStars, 1};
  constexpr std::int64_t kPastTheEnd = 1'000'000'000;
  const StillToPayQuestion question{
      gold1, std::make_shared<const lab::OptimalPlan>(lab::Optimise(gold1)), 0, {}, kPastTheEnd};
  RequestThread thread;
  std::vector<double> shares;  // written on the worker's thread only
  std::atomic<bool> ready{false};
  StillToPay* risk = nullptr;
  StillToPay stillToPay(thread, [&] {
    const StillToPay::Answer answer = risk->For(question);
    if (answer.phase == StillToPay::Phase::Working) shares.push_back(answer.share);
    if (answer.phase == StillToPay::Phase::Ready) ready = true;
  });
  risk = &stillToPay;
  stillToPay.Ask(question);
  while (!ready) std::this_thread::yield();
  EXPECT_GE(shares.size(), 3u);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  for (const double share : shares) {
    EXPECT_GT(share, 0);
    EXPECT_LE(share, 1);
  }
  EXPECT_EQ(stillToPay.For(question).phase, StillToPay::Phase::Ready);
}

// The mass is carried as far as the lines need: nine tenths of the chance,
// and the budget. A budget within that is answered by the same carry; one
// beyond it is worked out anew, the lines read so far still at hand
// meanwhile; and every figure read is the full carry's.
TEST(StillToPayTest, CarriesAsFarAsTheLinesNeedAndFartherForAFartherBudget) {
  const Goal gold1{Goal::Kind::GoldStars, 1};
  const auto plan = std::make_shared<const lab::OptimalPlan>(lab::Optimise(gold1));
  const lab::PaidDistribution full =
      lab::MoneyDistributionFrom(gold1, plan->BestPolicy(), {}, 0, {});
  RequestThread thread;
  constexpr std::int64_t kPastTheEnd = 1'000'000'000;  // gold:1's carry ends long before
  const StillToPayQuestion farther{gold1, plan, 0, {}, kPastTheEnd};
  std::vector<StillToPay::Answer> working;  // written on the worker's thread only
  StillToPay* risk = nullptr;
  StillToPay stillToPay(thread, [&] {
    const StillToPay::Answer answer = risk->For(farther);
    if (answer.phase == StillToPay::Phase::Working) working.push_back(answer);
  });
  risk = &stillToPay;
  const auto answer = [&](std::optional<std::int64_t> budget) {
    const StillToPayQuestion question{gold1, plan, 0, {}, budget};
    stillToPay.Ask(question);
    while (stillToPay.For(question).phase == StillToPay::Phase::Working) std::this_thread::yield();
    EXPECT_EQ(stillToPay.For(question).phase, StillToPay::Phase::Ready);
    return stillToPay.For(question).money;
  };
  const auto first = answer(std::nullopt);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(full.Complete());
  EXPECT_FALSE(first->Complete()) << "the far tail is left";
  for (const double q : {report::kHalfChance, report::kNineTenthsChance})
    EXPECT_EQ(first->Percentile(q), full.Percentile(q));
  const auto reach = static_cast<std::int64_t>(first->KnownUpTo());
  EXPECT_EQ(answer(reach), first) << "a budget it reaches: the same carry";
  EXPECT_EQ(stillToPay.WorkStarted(), 1);
  EXPECT_TRUE(working.empty());
  const auto second = answer(kPastTheEnd);
  EXPECT_EQ(stillToPay.WorkStarted(), 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->KnownWithin(static_cast<double>(kPastTheEnd)),
            full.Within(static_cast<double>(kPastTheEnd)));
  ASSERT_FALSE(working.empty());
  for (const StillToPay::Answer& meanwhile : working) EXPECT_EQ(meanwhile.money, first);
}


// The window's news fails with something of no exception class while the
// money is carried: the answer says the work failed instead of staying
// "working" for ever, and the next question is answered.
TEST(StillToPayTest, WhateverTheWorkThrowsItAnswersThatItFailed) {
  const Goal gold1{Goal::Kind::GoldStars, 1};
  constexpr std::int64_t kPastTheEnd = 1'000'000'000;
  const auto plan = std::make_shared<const lab::OptimalPlan>(lab::Optimise(gold1));
  const StillToPayQuestion question{gold1, plan, 0, {}, kPastTheEnd};
  RequestThread thread;
  std::atomic<bool> thrown{false};
  StillToPay stillToPay(thread, [&] {
    if (!thrown.exchange(true)) throw 42;
  });
  stillToPay.Ask(question);
  while (stillToPay.For(question).phase == StillToPay::Phase::Working) std::this_thread::yield();
  const StillToPay::Answer failed = stillToPay.For(question);
  EXPECT_EQ(failed.phase, StillToPay::Phase::Failed);
  EXPECT_EQ(failed.error, "unknown failure");
  const StillToPayQuestion next{gold1, plan, 0, {}, std::nullopt};
  stillToPay.Ask(next);
  while (stillToPay.For(next).phase == StillToPay::Phase::Working) std::this_thread::yield();
  EXPECT_EQ(stillToPay.For(next).phase, StillToPay::Phase::Ready);
}

}  // namespace
}  // namespace korvane
