#include "sim/advise_run.h"

#include <unistd.h>

#include "lab/distribution.h"
#include "lab/plan_cache.h"
#include "report/advice_report.h"
#include "report/lab_report.h"
#include "sim/exact_progress.h"
#include "sim/lab_run.h"
#include "sim/play_script.h"

namespace korvane {

namespace {

using namespace lab;

bool Shown() { return isatty(STDERR_FILENO) != 0; }

OptimalPlan Solve(const Goal& goal, bool noCache, std::ostream& err) {
  ExactProgress progress(err, Shown(), "solving best play for " + GoalName(goal));
  return SolveOrLoad(goal, PlanCacheFor(noCache, err, "korvane-sim advise"), progress.SolveCallback());
}

// The exact distribution of what is still to pay, into the advice.
void AddRisk(const AdviseRequest& o, const OptimalPlan& plan, const WeaponState& weapon,
             report::Json& advice, std::ostream& err) {
  ExactProgress progress(err, Shown(), "working out what is still to pay");
  CarryUntil until;
  until.progress = progress.Callback();
  until.needed = report::FiguresRead(o.budget, std::nullopt);
  report::AddRisk(advice,
                  DistributionsFrom(o.goal, plan.BestPolicy(), until, weapon.luck, HeldGrades(weapon)),
                  o.budget);
}

int Finish(const AdviseRequest& o, const ScriptRunner& runner, int status, std::ostream& out,
           std::ostream& err) {
  const Goal& goal = o.goal;
  if (!runner.Handlers().HasWeapon()) {
    err << "korvane-sim advise: the script rolls no weapon: start it with 'roll'\n";
    return ExitCode(ExitStatus::Failure);
  }
  const WeaponState& weapon = runner.Handlers().Weapon();
  const OptimalPlan plan = Solve(goal, o.noCache, err);
  const Advice advice = plan.Advise(weapon);
  const std::string warning = report::OutOfReachLine(goal, advice.expected.money, "best play from here");
  if (!warning.empty()) err << "korvane-sim advise: " << warning << '\n';
  report::Json json = report::AdviceJson(goal, weapon, advice);
  if ((o.risk || o.budget) && warning.empty()) AddRisk(o, plan, weapon, json, err);
  if ((o.risk || o.budget) && !warning.empty())
    err << "korvane-sim advise: its percentiles are not worked out\n";
  out << json.dump() << '\n';
  return status;
}

}  // namespace

ExitStatus RunAdvise(const AdviseRequest& o, std::ostream& out, std::ostream& err) {
  if (!DependsOnGradesOnly(o.goal)) {
    err << "korvane-sim advise: " << GoalName(o.goal)
        << " weighs bonuses; best play is worked out for gold:K and silver:N goals only\n";
    return ExitStatus::Usage;
  }
  const ScriptRunner::AnswerSink answers = [&](const ScriptRunner::Json& answer) {
    if (o.echo) err << answer.dump() << '\n';
    if (!answer["ok"].get<bool>()) {
      err << "korvane-sim advise: '" << answer["cmd"].get<std::string>()
          << "': " << answer["error"].get<std::string>() << '\n';
    }
    return true;
  };
  const int status = PlayScript(o.script, o.assets, answers, [&](const ScriptRunner& runner, int s) {
    return Finish(o, runner, s, out, err);
  });
  return static_cast<ExitStatus>(status);
}

}  // namespace korvane
