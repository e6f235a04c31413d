/*
 * Checks the goal, gets best play's plan for it, fits the rules to that plan and writes them as
 * one JSON line or as text.
 */
#include "sim/rules_run.h"

#include "lab/rules.h"
#include "report/advice_report.h"
#include "report/rules_report.h"

namespace korvane {

ExitStatus RunRules(const RulesRequest& r, const LabStreams& io) {
  // Refused before the plan is asked for, so an unsuitable goal costs no solving.
  if (!lab::DependsOnGradesOnly(r.goal)) {
    io.err << "korvane-sim lab: --rules: " << report::GradeGoalsOnlyText(r.goal) << '\n';
    return ExitStatus::Usage;
  }
  // An effort that never stops always ends with the plan.
  const lab::OptimalPlan plan = *PlansFor(r.noCache, io.err, "korvane-sim lab")(r.goal, {});
  const report::RulesAnswer answer{r.goal, lab::FitRules(plan)};
  if (r.json) {
    io.out << report::RulesJson(answer).dump() << '\n';
  } else {
    io.out << report::RulesText(answer);
  }
  return ExitStatus::Success;
}

}  // namespace korvane
