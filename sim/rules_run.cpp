#include "sim/rules_run.h"

#include "lab/plan_cache.h"
#include "lab/rules.h"
#include "report/rules_report.h"

namespace korvane {

ExitStatus RunRules(const RulesRequest& r, const LabStreams& io) {
  if (!lab::DependsOnGradesOnly(r.goal)) {
    io.err << "korvane-sim lab: --rules covers the goals gold:K and silver:N, not "
           << lab::GoalName(r.goal) << '\n';
    return ExitStatus::Usage;
  }
  const lab::OptimalPlan plan =
      lab::SolveOrLoad(r.goal, PlanCacheFor(r.noCache, io.err, "korvane-sim lab"));
  const report::RulesAnswer answer{r.goal, lab::FitRules(plan)};
  if (r.json) {
    io.out << report::RulesJson(answer).dump() << '\n';
  } else {
    io.out << report::RulesText(answer);
  }
  return ExitStatus::Success;
}

}  // namespace korvane
