#pragma once

// Best play's rules in words, as `lab --rules` prints them (English, money in
// 万/亿) and as the advisor window shows them (Chinese), with their exact
// price beside best play's.

#include <string>
#include <vector>

#include "lab/goal.h"
#include "lab/rules.h"
#include "report/json.h"

namespace korvane::report {

// The rule list found for a goal and what following it costs.
struct RulesAnswer {
  lab::Goal goal;
  lab::RulesFit fit;
};

// One English line per rule, in order ("with 2 or more Gold stars: go on"),
// then the default ("otherwise: go on below 8 stars; at 8 stars revert
// keeping every Gold star").
std::vector<std::string> RuleTexts(const lab::RuleList& list);

// The same lines in the advisor window's words ("至少 2 颗金星：继续强化",
// "其余情况：不足 8 颗星时继续强化；满 8 颗星时回退并保留所有金星").
std::vector<std::string> RuleTextsZh(const lab::RuleList& list);

// How much more the rules cost than best play, in per cent; 0 when best
// play costs nothing.
double RulesExtraPercent(const lab::RulesFit& fit);

// The numbered rules, a note on reverts that would keep everything, then
// "following these rules from a fresh roll: X两 (Y attempts); best play: Z两;
// the rules cost N.NN % more".
std::string RulesText(const RulesAnswer& answer);

// One JSON object: goal, rules (each text, when, then), otherwise (text,
// atEight), rulesMoney, rulesAttempts, bestMoney, bestAttempts, extraPercent.
Json RulesJson(const RulesAnswer& answer);

}  // namespace korvane::report
