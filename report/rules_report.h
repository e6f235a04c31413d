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

// `lines` numbered from 1 in their order: "1. …", "2. …".
std::vector<std::string> NumberedLines(const std::vector<std::string>& lines);

// How much more the rules cost than best play, in per cent; 0 when best
// play costs nothing.
double RulesExtraPercent(const lab::RulesFit& fit);

// The numbered rules, a note on reverts that would keep everything, then
// "following these rules from a fresh roll: X两 (Y attempts); best play: Z两;
// the rules cost N.NN % more".
std::string RulesText(const RulesAnswer& answer);

// What the advisor window heads its rules with.
inline constexpr const char* kRulesTitleZh = "简单规则：从上往下看，先符合哪条就照哪条做";
inline constexpr const char* kRulesNoteZh = "（回退时若要保留的就是身上所有的星，那就继续强化）";
// What the rules' window says while it fits them, and when it cannot.
inline constexpr const char* kRulesWorkingZh = "正在把最优打法整理成几条规则…";
inline constexpr const char* kRulesFailedZh = "现在无法整理规则";
// The rules' window's title for the goal the chooser calls `goalLabel`:
// "金星 ×3 的简单规则".
std::string RulesWindowTitleZh(const std::string& goalLabel);

// The rules' price beside best play's in the advisor window's words:
// "照这些规则从新武器开始平均要花 1300万6439两（强化约994.7次）；最优打法
// 1300万6439两，多花 0.00 %".
std::string RulesPriceTextZh(const lab::RulesFit& fit);

// One JSON object: goal, rules (each text, when, then), otherwise (text,
// atEight), rulesMoney, rulesAttempts, bestMoney, bestAttempts, extraPercent.
Json RulesJson(const RulesAnswer& answer);

}  // namespace korvane::report
