/*
 * Turns the advised weapon, the chosen goal and the typed budget into the panel the window draws.
 * Open and ChooseGoal tell the solver which plan is wanted; once it is ready, Follow asks for the
 * money still to pay, and Panel puts together whatever both have at hand without asking for work
 * itself. Follow and Panel build their question through the same Question and Advised, so an
 * answer is looked up under the terms it was asked with. Close cancels both kinds of work but
 * keeps the goal, the budget text and any described weapon for the next Open.
 */
#include "ui/frontend/advisor.h"

#include <charconv>
#include <stdexcept>

#include "lab/described_weapon.h"
#include "lab/grade_odds.h"
#include "report/money_text.h"

namespace korvane {

namespace {

// The plan's advice for `weapon`, or for a fresh weapon before the roll
// (none), with the clicks that tick the advised boxes where `view` shows
// that very weapon.
void DescribePlan(const lab::OptimalPlan& plan, const WeaponState* weapon, const DialogView* view,
                  AdvisorPanel& panel) {
  // Filled in before the weapon is looked at, so the goal's cost shows even when nothing has been
  // rolled.
  panel.goalCost = report::GoalCostText(plan.FromRoll());
  if (weapon == nullptr) {
    panel.advice = report::DescribeFromRoll(plan.FromRoll());
    return;
  }
  panel.advice = report::DescribeAdvice(plan.Advise(*weapon), *weapon);
  // Without a set to keep there is nothing to click: boxClicks stays empty and tickText keeps its
  // default caption.
  if (!panel.advice.keep) return;
  if (view == nullptr) {
    panel.tickText = report::kNotTheGamesWeaponText;
    return;
  }
  // No clicks means the boxes already match the advice. With clicks left, the caption changes only
  // when the advice keeps no star, since then every click is an untick.
  panel.boxClicks = StarBoxClicks(*view, *panel.advice.keep);
  const bool keepsNone = panel.advice.keep->none();
  if (panel.boxClicks.empty()) {
    panel.tickText = keepsNone ? report::kNothingToTickText : report::kTickedText;
  } else if (keepsNone) {
    panel.tickText = report::kUntickAllText;
  }
}

// The budget text: readable with an amount, readable and empty (no budget),
// or not readable (a budget the command line would refuse too).
struct BudgetReading {
  bool readable = true;
  std::optional<std::int64_t> amount;
  report::BudgetFault fault = report::BudgetFault::None;
};

// A luck the model allows, typed as a whole number (spaces around it are
// fine); nothing for anything else.
std::optional<int> ReadLuck(const std::string& text) {
  constexpr const char* kSpaces = " \t";
  const std::size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(kSpaces);
  int luck = 0;
  // One past the last character that is not blank. Parsing has to stop exactly here, which refuses
  // "12a" and "1 2"; a number too large for int comes back as an error, and a negative one parses
  // but fails the range test.
  const char* end = text.data() + last + 1;
  const auto [stop, error] = std::from_chars(text.data() + first, end, luck);
  if (error != std::errc{} || stop != end || luck < 0 || luck >= lab::kLuckLimit) return std::nullopt;
  return luck;
}

BudgetReading ReadBudget(const std::string& text) {
  constexpr const char* kSpaces = " \t";
  const std::size_t first = text.find_first_not_of(kSpaces);
  // Blank text yields the defaults, readable with no amount, so an empty field counts as no budget
  // and not as a fault.
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpaces);
  const report::BudgetReading read = report::ReadBudget(std::string_view(text).substr(first, last - first + 1));
  return {read.amount.has_value(), read.amount, read.fault};
}

}  // namespace

// Works from the ticks as they are now and clicks nothing itself, so the list holds only until a
// box changes. With boxes 0, 1, 2 and 3 ticked and 1 and 4 to keep, it gives 0, 2, 3, 4: the ticks
// fall from four to one before rising to two.
std::vector<int> StarBoxClicks(const DialogView& view, const KeptSet& keep) {
  std::vector<int> clicks;
  for (int box = 0; box < kStarBoxCount; ++box) {
    if (view.IsStarBoxTicked(box) && !keep.test(static_cast<std::size_t>(box))) {
      clicks.push_back(box);
    }
  }
  for (int box = 0; box < kStarBoxCount; ++box) {
    if (!view.IsStarBoxTicked(box) && keep.test(static_cast<std::size_t>(box))) {
      clicks.push_back(box);
    }
  }
  return clicks;
}

// `notify` goes to both workers, so it is copied here; moving it into the first could leave the
// second without one.
Advisor::Advisor(PlanSolver::Notify notify, PlanSolver::SolveFunction solve,
                 PlanSolver::ThreadStart start)
    : thread_(std::move(start)), solver_(thread_, notify, std::move(solve)), stillToPay_(thread_, notify) {}

void Advisor::SetBudgetText(std::string text) { budgetText_ = std::move(text); }

// A described weapon wins even when the game has one. The pointer refers to described_ or to the
// handlers' own weapon, so use it at once: DescribeWeapon or FollowGame can change or end what it
// points to.
const WeaponState* Advisor::Advised(const DialogHandlers& handlers) const {
  if (described_) return &*described_;
  return handlers.HasWeapon() ? &handlers.Weapon() : nullptr;
}

// When closed, or when the budget does not read, this returns without cancelling anything: earlier
// work is left as it was.
void Advisor::Follow(const DialogHandlers& handlers) {
  if (!open_) return;
  const BudgetReading budget = ReadBudget(budgetText_);
  if (!budget.readable) return;
  if (const auto question = Question(solver_.Current(), Advised(handlers), budget.amount))
    stillToPay_.Ask(*question);
}

std::optional<StillToPayQuestion> Advisor::Question(const PlanSolver::Status& status,
                                                    const WeaponState* advised,
                                                    std::optional<std::int64_t> budget) const {
  // The goals can differ because ChooseGoal on a closed advisor changes goal_ without telling the
  // solver, whose status then still belongs to the earlier goal.
  if (status.goal != goal_ || status.phase != PlanSolver::Phase::Ready || advised == nullptr) {
    return std::nullopt;
  }
  const WeaponState& weapon = *advised;
  const lab::Advice advice = status.plan->Advise(weapon);
  if (advice.done) return std::nullopt;
  StillToPayQuestion question{goal_, status.plan, weapon.luck, lab::HeldGrades(weapon), budget};
  // Out of reach, half the chance lies beyond any carry: only a budget is
  // worth working out, as far as it goes.
  if (lab::OutOfReach(advice.expected)) {
    if (!budget) return std::nullopt;
    // Zero also serves as a mark: DescribeRisk reads it as "only the budget's line is shown".
    question.chance = 0;
  }
  return question;
}

// A budget that does not read asks nothing; what is at hand for the weapon
// is still shown.
void Advisor::DescribeRisk(const PlanSolver::Status& status, const WeaponState* weapon,
                           AdvisorPanel& panel) const {
  const BudgetReading budget = ReadBudget(budgetText_);
  const bool advising = status.phase == PlanSolver::Phase::Ready && weapon != nullptr &&
                        !status.plan->Advise(*weapon).done;
  // These words survive the rest of the method: an unreadable budget has no amount, so no later
  // branch writes withinBudget.
  if (advising && !budget.readable) panel.withinBudget = report::BudgetFaultWords(budget.fault);
  const auto question = Question(status, weapon, budget.amount);
  if (!question) return;
  const bool lines = question->chance > 0;  // else out of reach: the budget's line alone
  const StillToPay::Answer answer = stillToPay_.For(*question);
  if (answer.money) panel.picture = RiskPictureOf(*answer.money, budget.amount);
  switch (answer.phase) {
    case StillToPay::Phase::None:
    case StillToPay::Phase::Working:
      // Follow asks nothing while the budget does not read, so without this test a progress text
      // could stand here with no work behind it. Phase None shares the branch because the plan can
      // be ready before Follow has asked.
      if (budget.readable && lines) {
        if (answer.money) {
          panel.stillToPay = report::StillToPayLinesOf(*answer.money);
        } else {
          panel.stillToPayStatus = report::WorkingOutText(answer.share);
        }
      }
      if (budget.amount) panel.withinBudget = report::WorkingOutText(answer.share);
      break;
    case StillToPay::Phase::Ready:
      if (lines) panel.stillToPay = report::StillToPayLinesOf(*answer.money);
      if (budget.amount)
        panel.withinBudget = lines ? report::WithinBudgetText(*answer.money, *budget.amount)
                                   : report::OutOfReachBudgetText(*answer.money, *budget.amount);
      break;
    // A failure is reported where the result would have stood. Without lines the question exists
    // only because there is a budget, so the budget's field takes it.
    case StillToPay::Phase::Failed:
      (lines ? panel.stillToPayStatus : panel.withinBudget) = report::FailedText(answer.error);
      break;
  }
}

std::optional<std::string> Advisor::DescribeWeapon(const std::string& luckText,
                                                  const std::vector<std::optional<StarGrade>>& slots) {
  const std::optional<int> luck = ReadLuck(luckText);
  if (!luck) return report::BadLuckText();
  std::vector<StarGrade> stars;
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    if (!slots[slot]) continue;
    // A star is accepted only when every slot before it was filled. For gold, empty, iron, the
    // third slot has index 2 while one star is collected, so the gap is reported; empty slots at
    // the end are fine.
    if (stars.size() != slot) return report::kStarGapText;
    stars.push_back(*slots[slot]);
  }
  try {
    // Assigned only once the weapon has been built, so a refusal leaves the earlier description in
    // force. Exceptions of other types pass through to the caller.
    described_ = lab::DescribedWeapon(*luck, stars);
  } catch (const std::invalid_argument& e) {
    return report::BadWeaponText(e.what());
  }
  return std::nullopt;
}

void Advisor::ChooseGoal(const lab::Goal& goal) {
  if (!report::IsAdvisorGoal(goal)) throw std::invalid_argument("the advisor does not offer this goal");
  goal_ = goal;
  // While closed the goal is only remembered; Open passes it to the solver.
  if (open_) solver_.Want(goal_);
}

void Advisor::Open() {
  open_ = true;
  solver_.Want(goal_);
}

void Advisor::Close() {
  open_ = false;
  solver_.Cancel();
  stillToPay_.Cancel();
}

AdvisorPanel Advisor::Panel(const DialogHandlers& handlers, const DialogView& view) const {
  AdvisorPanel panel;
  panel.goal = report::GoalLabel(goal_);
  panel.describedWeapon = described_.has_value();
  const WeaponState* weapon = Advised(handlers);
  if (weapon != nullptr) {
    panel.odds = report::NextStarOdds(*weapon);
  } else {
    panel.odds.situation = panel.advice.move = report::kRollFirstText;
  }
  const PlanSolver::Status status = solver_.Current();
  // The status belongs to another goal, so nothing from it may be shown under this label; the
  // label and the odds need no plan and stay.
  if (status.goal != goal_) return panel;
  switch (status.phase) {
    case PlanSolver::Phase::Idle:
      break;
    case PlanSolver::Phase::Solving:
      panel.solving = true;
      // The cast drops the fraction, so the figure never runs ahead of the work done.
      panel.percent = static_cast<int>(status.share * report::kPercent);
      panel.status = report::SolvingText(status.round);
      break;
    case PlanSolver::Phase::Ready:
      // The dialog's boxes are the game's weapon's, not a described one's.
      DescribePlan(*status.plan, weapon, described_ ? nullptr : &view, panel);
      DescribeRisk(status, weapon, panel);
      break;
    case PlanSolver::Phase::Failed:
      panel.status = status.outOfResources ? report::kCannotSolveNowText : report::FailedText(status.error);
      break;
  }
  return panel;
}

}  // namespace korvane
