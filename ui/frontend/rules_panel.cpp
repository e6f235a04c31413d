/*
 * Fits the rules once and words both the list and the price from that fit, so the two agree.
 */
#include "ui/frontend/rules_panel.h"

#include "lab/rules.h"
#include "report/rules_report.h"

namespace korvane {

RulesPanel RulesPanelFor(const lab::OptimalPlan& plan) {
  const lab::RulesFit fit = lab::FitRules(plan);
  return {report::kRulesTitleZh, report::NumberedLines(report::RuleTextsZh(fit.list)), report::kRulesNoteZh,
          report::RulesPriceTextZh(fit)};
}

}  // namespace korvane
