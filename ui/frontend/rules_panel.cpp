#include "ui/frontend/rules_panel.h"

#include "lab/rules.h"
#include "report/rules_report.h"

namespace korvane {

RulesPanel RulesPanelFor(const lab::OptimalPlan& plan) {
  const lab::RulesFit fit = lab::FitRules(plan);
  RulesPanel panel{report::kRulesTitleZh, {}, report::kRulesNoteZh, report::RulesPriceTextZh(fit)};
  const std::vector<std::string> lines = report::RuleTextsZh(fit.list);
  for (std::size_t i = 0; i < lines.size(); ++i) panel.lines.push_back(std::to_string(i + 1) + ". " + lines[i]);
  return panel;
}

}  // namespace korvane
