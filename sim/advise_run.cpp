#include "sim/advise_run.h"

#include <unistd.h>

#include "lab/distribution.h"
#include "lab/plan_cache.h"
#include "report/advice_report.h"
#include "report/lab_report.h"
#include "sim/exact_progress.h"
#include "sim/lab_run.h"
#include "sim/play_script.h"
#include "sim/run_control.h"

namespace korvane {

namespace {

using namespace lab;

bool Shown() { return isatty(STDERR_FILENO) != 0; }

constexpr const char* kCommand = "korvane-sim advise";

// Best play's plan, or nothing when Ctrl-C stopped the solve.
std::optional<OptimalPlan> Solve(const Goal& goal, bool noCache, const InterruptGuard& interrupt,
                                 std::ostream& err) {
  ExactProgress progress(err, Shown(), "solving best play for " + GoalName(goal));
  const OptimiseProgress solving = [&](int, double share) {
    progress.Report(share);
    return !interrupt.Interrupted();
  };
  try {
    return SolveOrLoad(goal, PlanCacheFor(noCache, err, kCommand), solving);
  } catch (const ChainCancelled&) {
    return std::nullopt;
  }
}

// The exact distribution of what is still to pay, into the advice; Ctrl-C
// ends it where it is, and the advice says it is partial.
void AddRisk(const AdviseRequest& o, const OptimalPlan& plan, const WeaponState& weapon,
             const InterruptGuard& interrupt, report::Json& advice, std::ostream& err) {
  ExactProgress progress(err, Shown(), "working out what is still to pay");
  CarryUntil until;
  until.stop = interrupt.Flag();
  until.progress = progress.Callback();
  until.needed = report::FiguresRead(o.budget, std::nullopt);
  report::AddRisk(advice,
                  DistributionsFrom(o.goal, plan.BestPolicy(), until, weapon.luck, HeldGrades(weapon)),
                  o.budget);
  if (!interrupt.Interrupted()) return;
  advice["partial"] = true;
  err << kCommand << ": stopped by Ctrl-C; what is still to pay goes as far as it was worked out\n";
}

int Finish(const AdviseRequest& o, const ScriptRunner& runner, int status, const InterruptGuard& interrupt,
           std::ostream& out, std::ostream& err) {
  const Goal& goal = o.goal;
  if (interrupt.Interrupted()) {
    err << kCommand << ": stopped by Ctrl-C while playing the script; no advice\n";
    return ExitCode(ExitStatus::Failure);
  }
  if (!runner.Handlers().HasWeapon()) {
    err << kCommand << ": the script rolls no weapon: start it with 'roll'\n";
    return ExitCode(ExitStatus::Failure);
  }
  const WeaponState& weapon = runner.Handlers().Weapon();
  const std::optional<OptimalPlan> plan = Solve(goal, o.noCache, interrupt, err);
  if (!plan) {
    err << kCommand << ": stopped by Ctrl-C while solving best play; no advice\n";
    return ExitCode(ExitStatus::Failure);
  }
  const Advice advice = plan->Advise(weapon);
  const std::string warning = report::OutOfReachLine(goal, advice.expected.money, "best play from here");
  if (!warning.empty()) err << kCommand << ": " << warning << '\n';
  report::Json json = report::AdviceJson(goal, weapon, advice);
  if ((o.risk || o.budget) && warning.empty()) AddRisk(o, *plan, weapon, interrupt, json, err);
  if ((o.risk || o.budget) && !warning.empty()) err << kCommand << ": its percentiles are not worked out\n";
  out << json.dump() << '\n';
  return interrupt.Interrupted() ? ExitCode(ExitStatus::Failure) : status;
}

}  // namespace

ExitStatus RunAdvise(const AdviseRequest& o, std::ostream& out, std::ostream& err) {
  if (!DependsOnGradesOnly(o.goal)) {
    err << "korvane-sim advise: " << GoalName(o.goal)
        << " weighs bonuses; best play is worked out for gold:K and silver:N goals only\n";
    return ExitStatus::Usage;
  }
  // From here on the first Ctrl-C stops the work, and what was worked out is said.
  const InterruptGuard interrupt;
  const ScriptRunner::AnswerSink answers = [&](const ScriptRunner::Json& answer) {
    if (o.echo) err << answer.dump() << '\n';
    if (!answer["ok"].get<bool>()) {
      err << "korvane-sim advise: '" << answer["cmd"].get<std::string>()
          << "': " << answer["error"].get<std::string>() << '\n';
    }
    return !interrupt.Interrupted();
  };
  const int status = PlayScript(o.script, o.assets, answers, [&](const ScriptRunner& runner, int s) {
    return Finish(o, runner, s, interrupt, out, err);
  });
  return static_cast<ExitStatus>(status);
}

}  // namespace korvane
