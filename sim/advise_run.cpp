/*
 * Finds the weapon to advise on, either described by luck and stars or left by a play script, then
 * solves best play and writes the advice. Both ways meet in AdviseWeapon, which can add the
 * distributions of what is still to pay. One InterruptGuard made in RunAdvise is passed down
 * through all stages, so each can tell whether Ctrl-C came and say what was lost. Exit statuses
 * travel as int inside and become ExitStatus again in RunAdvise.
 */
#include "sim/advise_run.h"

#include <unistd.h>

#include <stdexcept>

#include "lab/described_weapon.h"
#include "lab/distribution.h"
#include "plans/plan_cache.h"
#include "report/advice_report.h"
#include "report/grade_names.h"
#include "report/lab_report.h"
#include "sim/exact_progress.h"
#include "sim/lab_run.h"
#include "sim/play_script.h"
#include "sim/run_control.h"

namespace korvane {

namespace {

using namespace lab;

constexpr const char* kCommand = "korvane-sim advise";

// Asks about the process's standard error, whatever stream `err` is.
bool Shown() { return isatty(STDERR_FILENO) != 0; }

// Best play's plan, or nothing when Ctrl-C stopped the solve.
std::optional<OptimalPlan> Solve(const Goal& goal, bool noCache, const InterruptGuard& interrupt,
                                 std::ostream& err) {
  // Named and not a temporary, so that it outlives the solve that reports to its sink.
  ExactProgress progress(err, Shown(), "solving best play for " + GoalName(goal));
  return PlansFor(noCache, err, kCommand)(goal, Effort(interrupt.Flag(), progress.Sink()));
}

// The exact distributions of what is still to pay; Ctrl-C ends them where
// they are.
ExactDistributions StillToPayFrom(const AdviseRequest& o, const OptimalPlan& plan, const WeaponState& weapon,
                                  const InterruptGuard& interrupt, std::ostream& err) {
  ExactProgress progress(err, Shown(), "working out what is still to pay");
  CarryUntil until;
  until.needed = report::FiguresRead(o.budget, std::nullopt);
  // Starts from the luck and grades this weapon has now, not from a fresh one, so money already
  // spent isn't counted.
  ExactDistributions still = DistributionsFrom(o.goal, plan.BestPolicy(), until, weapon.luck, HeldGrades(weapon),
                                               Effort(interrupt.Flag(), progress.Sink()));
  // Unlike an interrupted solve, a shortened distribution is still usable: it is returned, with a
  // message that it ends early.
  if (interrupt.Interrupted())
    err << kCommand << ": stopped by Ctrl-C; what is still to pay goes as far as it was worked out\n";
  return still;
}

// The answer, as text or JSON.
void Answer(const AdviseRequest& o, const WeaponState& weapon, const Advice& advice,
            const std::optional<ExactDistributions>& still, bool partial, std::ostream& out) {
  if (!o.json) {
    out << report::AdviceText(o.goal, weapon, advice, {still ? &*still : nullptr, o.budget, partial});
    return;
  }
  report::Json json = report::AdviceJson(o.goal, weapon, advice);
  if (still) report::AddRisk(json, *still, o.budget);
  // The key appears just when the work was cut short; its absence means a full answer.
  if (partial) json["partial"] = true;
  out << json.dump() << '\n';
}

// Advises `weapon`: the plan, the advice and, when asked, what is still to pay.
int AdviseWeapon(const AdviseRequest& o, const WeaponState& weapon, int status, const InterruptGuard& interrupt,
                 std::ostream& out, std::ostream& err) {
  // `status` is the script's exit status, or 0 for a described weapon. It is returned unless
  // Ctrl-C came, so a script that failed in part still gets advice but keeps its failing status.
  const std::optional<OptimalPlan> plan = Solve(o.goal, o.noCache, interrupt, err);
  if (!plan) {
    err << kCommand << ": stopped by Ctrl-C while solving best play; no advice\n";
    return ExitCode(ExitStatus::Failure);
  }
  const Advice advice = plan->Advise(weapon);
  const std::string warning = report::OutOfReachLine(o.goal, advice.expected.money, "best play from here");
  if (!warning.empty()) err << kCommand << ": " << warning << '\n';
  // A budget alone asks for the distributions too, since its chance is read from them. A weapon
  // already at the goal has nothing left to pay.
  const bool risk = (o.risk || o.budget) && !advice.done;
  if (risk && !warning.empty()) err << kCommand << ": its percentiles are not worked out\n";
  std::optional<ExactDistributions> still;
  // A goal reported as out of reach skips this work; the advice itself is still given.
  if (risk && warning.empty()) still.emplace(StillToPayFrom(o, *plan, weapon, interrupt, err));
  Answer(o, weapon, advice, still, interrupt.Interrupted(), out);
  return interrupt.Interrupted() ? ExitCode(ExitStatus::Failure) : status;
}

int Finish(const AdviseRequest& o, const ScriptRunner& runner, int status, const InterruptGuard& interrupt,
           std::ostream& out, std::ostream& err) {
  // Tested before the weapon, or a script stopped ahead of its first roll would be blamed for
  // having none.
  if (interrupt.Interrupted()) {
    err << kCommand << ": stopped by Ctrl-C while playing the script; no advice\n";
    return ExitCode(ExitStatus::Failure);
  }
  if (!runner.Handlers().HasWeapon()) {
    err << kCommand << ": the script rolls no weapon: start it with 'roll'\n";
    return ExitCode(ExitStatus::Failure);
  }
  return AdviseWeapon(o, runner.Handlers().Weapon(), status, interrupt, out, err);
}

// The weapon --luck and --stars describe, or why they do not describe one.
std::optional<WeaponState> Described(const AdviseRequest& o, std::ostream& err) {
  // An empty `why` means no objection so far. The script check comes after the luck check and
  // overwrites it, so with both mistakes the script is named; later checks leave an earlier reason
  // standing.
  std::string why;
  if (!o.luck) why = "--stars needs --luck: give the weapon's luck as well";
  if (!o.script.empty()) why = "a described weapon (--luck, --stars) takes no play script";
  const report::GradeList grades = report::ParseGradeList(o.stars.value_or(""));
  if (why.empty() && grades.error) why = "--stars: " + *grades.error;
  if (why.empty()) {
    try {
      // Reading *o.luck is sound here because a missing luck has already filled `why`.
      return DescribedWeapon(*o.luck, grades.grades);
    } catch (const std::invalid_argument& e) {
      // The exception doesn't tell which option is at fault, so a luck outside 0 to kLuckLimit - 1
      // is put down to --luck and anything else to --stars.
      why = std::string(o.luck && (*o.luck < 0 || *o.luck >= kLuckLimit) ? "--luck: " : "--stars: ") + e.what();
    }
  }
  err << kCommand << ": " << why << '\n';
  return std::nullopt;
}

}  // namespace

ExitStatus RunAdvise(const AdviseRequest& o, std::ostream& out, std::ostream& err) {
  // Refused before any script is played or plan solved, so a wrong goal costs no waiting.
  if (!DependsOnGradesOnly(o.goal)) {
    err << kCommand << ": " << report::GradeGoalsOnlyText(o.goal) << '\n';
    return ExitStatus::Usage;
  }
  // From here on the first Ctrl-C stops the work, and what was worked out is said.
  const InterruptGuard interrupt;
  // Either option is enough to take this path; Described then reports what is missing.
  if (o.luck || o.stars) {
    const std::optional<WeaponState> weapon = Described(o, err);
    if (!weapon) return ExitStatus::Usage;
    return static_cast<ExitStatus>(AdviseWeapon(o, *weapon, 0, interrupt, out, err));
  }
  // Holds references to the guard and the streams, so it must not outlive this call. A failed
  // command is reported even without echo.
  const ScriptRunner::AnswerSink answers = [&](const ScriptRunner::Json& answer) {
    if (o.echo) err << answer.dump() << '\n';
    if (!answer["ok"].get<bool>()) {
      err << kCommand << ": '" << answer["cmd"].get<std::string>() << "': " << answer["error"].get<std::string>()
          << '\n';
    }
    // A failed command doesn't make this false; Ctrl-C does.
    return !interrupt.Interrupted();
  };
  // The advice is made inside the callback, while the runner that owns the handlers is at hand,
  // and the callback's result carries the final status.
  const int status = PlayScript(o.script, o.assets, answers, [&](const ScriptRunner& runner, int s) {
    return Finish(o, runner, s, interrupt, out, err);
  });
  return static_cast<ExitStatus>(status);
}

}  // namespace korvane
