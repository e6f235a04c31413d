/*
 * Builds the report on a fitted rule list: its lines in English or Chinese, the price comparison
 * with best play, and the JSON object. One walk, Texts with ConditionText, serves both languages;
 * each language is a Words table of phrases and functions, so a change to the walk shows in both.
 * Texts gives one line per rule in list order and the default last, and RulesJson relies on that
 * order to pair lines with rules. RulesExtraPercent supplies the surcharge to both texts and the
 * JSON, so the three can't disagree except by rounding.
 */
#include "report/rules_report.h"

#include <cstdio>
#include <sstream>

#include "report/money_text.h"

namespace korvane::report {

namespace {

using lab::CountRange;
using lab::KeepCaps;
using lab::kLuckLimit;

// The words one language gives the parts of a rule.
struct Words {
  const char* gold;
  const char* silver;
  const char* other;
  const char* silverOrGold;
  const char* stars;
  // `what` is one of the singular nouns above; the English functions add the plural s themselves,
  // the Chinese ones put the noun after the number unchanged.
  std::string (*count)(const CountRange& range, const char* what);
  std::string (*luck)(int from, int below);
  std::string (*keep)(const KeepCaps& caps);
  // The trailing underscore is needed because `and` is an operator word in C++.
  const char* and_;
  const char* always;
  const char* goOn;
  std::string (*line)(const std::string& when, const std::string& then);
  // `keepAtEight` is text already worded by `keep`, not caps.
  std::string (*otherwise)(const std::string& keepAtEight);
};

std::string Plural(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string CountEn(const CountRange& r, const char* what) {
  // The order of the tests decides the wording. Equal ends come first, so 8 to 8 reads "exactly 8
  // Gold stars" and not "8 or more". Then 2 to 8 gives "2 or more Gold stars", 0 to 3 "at most 3
  // Gold stars" and 2 to 4 "2 to 4 Gold stars". An open range isn't expected here: ConditionText
  // drops it first.
  if (r.least == r.most && r.least == 0) return std::string("no ") + what + "s";
  if (r.least == r.most) return "exactly " + Plural(r.least, what);
  if (r.most >= kMaxStars) return std::to_string(r.least) + " or more " + what + "s";
  if (r.least <= 0) return "at most " + Plural(r.most, what);
  return std::to_string(r.least) + " to " + std::to_string(r.most) + " " + what + "s";
}

// `below` is exclusive while the words name the last luck included: from 20, below 50 reads "luck
// 20 to 49". A range without either limit would come out as "luck below" the limit, so
// ConditionText tests AnyLuck before calling.
std::string LuckEn(int from, int below) {
  if (from <= 0) return "luck below " + std::to_string(below);
  if (below >= kLuckLimit) return "luck " + std::to_string(from) + " or more";
  return "luck " + std::to_string(from) + " to " + std::to_string(below - 1);
}

// One class of a keep: "every Gold star", "up to 2 Silver stars"; empty for none.
std::string KeepPartEn(int cap, const char* what) {
  if (cap <= 0) return {};
  if (cap >= kMaxKeptStars) return std::string("every ") + what;
  return "up to " + Plural(cap, what);
}

std::string KeepEn(const KeepCaps& caps) {
  // Besides its wording, this early return guarantees that at least one cap is positive below, so
  // `parts` is not empty when front() is read.
  if (caps.gold <= 0 && caps.silver <= 0 && caps.other <= 0) return "revert keeping nothing";
  if (caps.gold >= kMaxKeptStars && caps.silver >= kMaxKeptStars && caps.other >= kMaxKeptStars)
    return "revert keeping the best four stars";
  std::vector<std::string> parts;
  for (const auto& [cap, what] :
       {std::pair{caps.gold, "Gold star"}, std::pair{caps.silver, "Silver star"},
        std::pair{caps.other, "Iron or Copper star"}}) {
    if (std::string p = KeepPartEn(cap, what); !p.empty()) parts.push_back(std::move(p));
  }
  std::string text = "revert keeping " + parts.front();
  // Commas join all but the last part, which gets "and": "every Gold star, up to 2 Silver stars
  // and up to 1 Iron or Copper star".
  for (std::size_t i = 1; i < parts.size(); ++i)
    text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  // The caps limit each class separately, so together they can allow more than a revert keeps.
  // Gold 4 and silver 2 add up to 6, over four, and the note says which stars win; gold 2 and
  // silver 2 add up to 4 and need no note.
  if (caps.gold + caps.silver + caps.other > kMaxKeptStars)
    text += " (four at most, better grades first)";
  return text;
}

std::string LineEn(const std::string& when, const std::string& then) { return when + ": " + then; }

std::string OtherwiseEn(const std::string& keep) {
  return "otherwise: go on below " + std::to_string(kMaxStars) + " stars; at " +
         std::to_string(kMaxStars) + " stars " + keep;
}

// Takes the same cases in the same order as CountEn; keep the two in step, or the window and the
// terminal will describe one rule differently.
std::string CountZh(const CountRange& r, const char* what) {
  if (r.least == r.most && r.least == 0) return std::string("没有") + what;
  if (r.least == r.most) return "恰有 " + std::to_string(r.least) + " 颗" + what;
  if (r.most >= kMaxStars) return "至少 " + std::to_string(r.least) + " 颗" + what;
  if (r.least <= 0) return "至多 " + std::to_string(r.most) + " 颗" + what;
  return std::to_string(r.least) + " 至 " + std::to_string(r.most) + " 颗" + what;
}

std::string LuckZh(int from, int below) {
  if (from <= 0) return "幸运低于 " + std::to_string(below);
  if (below >= kLuckLimit) return "幸运不低于 " + std::to_string(from);
  return "幸运 " + std::to_string(from) + " 至 " + std::to_string(below - 1);
}

std::string KeepPartZh(int cap, const char* what) {
  if (cap <= 0) return {};
  if (cap >= kMaxKeptStars) return std::string("所有") + what;
  return "至多 " + std::to_string(cap) + " 颗" + what;
}

std::string KeepZh(const KeepCaps& caps) {
  if (caps.gold <= 0 && caps.silver <= 0 && caps.other <= 0) return "回退，不保留任何星";
  if (caps.gold >= kMaxKeptStars && caps.silver >= kMaxKeptStars && caps.other >= kMaxKeptStars)
    return "回退并保留最好的四颗星";
  std::string text = "回退并保留";
  bool first = true;
  // Unlike KeepEn, every part after the first is joined by the same word, so the text can be built
  // directly with a flag instead of a list of parts.
  for (const auto& [cap, what] : {std::pair{caps.gold, "金星"}, std::pair{caps.silver, "银星"},
                                  std::pair{caps.other, "铁星或铜星"}}) {
    const std::string p = KeepPartZh(cap, what);
    if (p.empty()) continue;
    text += (first ? "" : "和") + p;
    first = false;
  }
  if (caps.gold + caps.silver + caps.other > kMaxKeptStars) text += "（至多四颗，等级高者优先）";
  return text;
}

std::string LineZh(const std::string& when, const std::string& then) { return when + "：" + then; }

std::string OtherwiseZh(const std::string& keep) {
  return "其余情况：不足 " + std::to_string(kMaxStars) + " 颗星时继续强化；满 " +
         std::to_string(kMaxStars) + " 颗星时" + keep;
}

// The entries are matched to the fields of Words by position. Neighbouring ones share a type, so
// swapping two still compiles and merely mislabels the rules.
const Words kEnglish{"Gold star",
                     "Silver star",
                     "Iron or Copper star",
                     "Silver-or-Gold star",
                     "star",
                     CountEn,
                     LuckEn,
                     KeepEn,
                     " and ",
                     "whatever is held",
                     "go on",
                     LineEn,
                     OtherwiseEn};
const Words kChinese{"金星", "银星", "铁星或铜星", "银星及以上", "星",   CountZh,    LuckZh,
                     KeepZh, "，",   "任何情况",   "继续强化",   LineZh, OtherwiseZh};

// All the conditions must hold together, so they are joined by "and": gold 2 to 8 with luck 0 to
// below 50 gives "with 2 or more Gold stars and luck below 50". A rule without conditions returns
// early and so gets no "with".
std::string ConditionText(const lab::RuleCondition& c, const Words& w) {
  std::vector<std::string> parts;
  for (const auto& [range, what] :
       {std::pair{c.gold, w.gold}, std::pair{c.silver, w.silver}, std::pair{c.other, w.other},
        std::pair{c.silverOrGold, w.silverOrGold}, std::pair{c.stars, w.stars}}) {
    if (!range.Open()) parts.push_back(w.count(range, what));
  }
  if (!c.AnyLuck()) parts.push_back(w.luck(c.luckFrom, c.luckBelow));
  if (parts.empty()) return w.always;
  std::string text = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) text += w.and_ + parts[i];
  // The language is recognised by the table's address, so a copy of kEnglish passed as `w` would
  // lose the "with".
  return &w == &kEnglish ? "with " + text : text;
}

// The result has one line more than the list has rules, so it is never empty, even for a list
// without rules.
std::vector<std::string> Texts(const lab::RuleList& list, const Words& w) {
  std::vector<std::string> lines;
  for (const lab::Rule& rule : list.rules)
    lines.push_back(
        w.line(ConditionText(rule.when, w), rule.then.revert ? w.keep(rule.then.keep) : w.goOn));
  lines.push_back(w.otherwise(w.keep(list.atEight)));
  return lines;
}

// Both ends are inclusive, unlike "below" in the luck object of RuleJson.
Json RangeJson(const CountRange& r) { return {{"least", r.least}, {"most", r.most}}; }

Json KeepJson(const KeepCaps& k) {
  return {{"gold", k.gold}, {"silver", k.silver}, {"other", k.other}};
}

// The text is handed in, not built here, so the JSON carries the very line the terminal shows.
// "luck" keeps the exclusive upper end: the text "luck 20 to 49" stands beside from 20, below 50.
// "keep" is null for a rule that goes on, since its caps then mean nothing.
Json RuleJson(const lab::Rule& rule, const std::string& text) {
  const lab::RuleCondition& c = rule.when;
  return {{"text", text},
          {"when",
           {{"gold", RangeJson(c.gold)},
            {"silver", RangeJson(c.silver)},
            {"other", RangeJson(c.other)},
            {"silverOrGold", RangeJson(c.silverOrGold)},
            {"stars", RangeJson(c.stars)},
            {"luck", {{"from", c.luckFrom}, {"below", c.luckBelow}}}}},
          {"then",
           {{"action", rule.then.revert ? "revert" : "goOn"},
            {"keep", rule.then.revert ? KeepJson(rule.then.keep) : Json(nullptr)}}}};
}

}  // namespace

std::vector<std::string> RuleTexts(const lab::RuleList& list) { return Texts(list, kEnglish); }

std::vector<std::string> RuleTextsZh(const lab::RuleList& list) { return Texts(list, kChinese); }

std::vector<std::string> NumberedLines(const std::vector<std::string>& lines) {
  std::vector<std::string> numbered;
  for (std::size_t i = 0; i < lines.size(); ++i) numbered.push_back(std::to_string(i + 1) + ". " + lines[i]);
  return numbered;
}

std::string RulesWindowTitleZh(const std::string& goalLabel) { return goalLabel + " 的简单规则"; }

double RulesExtraPercent(const lab::RulesFit& fit) {
  // Written as a negated comparison so that NaN also gives 0, as zero and negative prices do; the
  // division below then has a positive divisor.
  if (!(fit.best.money > 0)) return 0;
  // With rules at 105 and best play at 100 the ratio less one is 0.05, which is 5 per cent.
  return (fit.rules.money / fit.best.money - 1) * kPercent;
}

std::string RulesText(const RulesAnswer& a) {
  std::ostringstream out;
  out << "rules for " << lab::GoalName(a.goal) << ", first match decides:\n";
  for (const std::string& line : NumberedLines(RuleTexts(a.fit.list))) out << "  " << line << '\n';
  out << "  (a revert that would keep every star held is no revert: go on)\n";
  char percent[32];
  // snprintf writes no more than the buffer holds, terminator included, so a huge figure is cut
  // short and can't overrun it.
  std::snprintf(percent, sizeof percent, "%.2f", RulesExtraPercent(a.fit));
  out << "following these rules from a fresh roll: " << MoneyText(a.fit.rules.money) << " ("
      << CountText(a.fit.rules.attempts, kMeanDecimals)
      << " attempts); best play: " << MoneyText(a.fit.best.money) << "; the rules cost " << percent
      << " % more\n";
  return out.str();
}

std::string RulesPriceTextZh(const lab::RulesFit& fit) {
  char percent[32];
  // Rounded to two decimals as in RulesText, so the window and the terminal show the same
  // percentage.
  std::snprintf(percent, sizeof percent, "%.2f", RulesExtraPercent(fit));
  return "照这些规则从新武器开始平均要花 " + MoneyText(fit.rules.money) + "（强化约" +
         CountText(fit.rules.attempts, kMeanDecimals) + "次）；最优打法 " + MoneyText(fit.best.money) + "，多花 " +
         percent + " %";
}

Json RulesJson(const RulesAnswer& a) {
  // The lines stay unnumbered here, and they are the English ones. lines[i] belongs to rules[i],
  // and the extra last line is the default, read by back() below.
  const std::vector<std::string> lines = RuleTexts(a.fit.list);
  Json rules = Json::array();
  for (std::size_t i = 0; i < a.fit.list.rules.size(); ++i)
    rules.push_back(RuleJson(a.fit.list.rules[i], lines[i]));
  // Money, attempts and the percentage go out as unrounded numbers, while the texts round them.
  return {{"goal", lab::GoalName(a.goal)},
          {"rules", rules},
          {"otherwise", {{"text", lines.back()}, {"atEight", KeepJson(a.fit.list.atEight)}}},
          {"rulesMoney", a.fit.rules.money},
          {"rulesAttempts", a.fit.rules.attempts},
          {"bestMoney", a.fit.best.money},
          {"bestAttempts", a.fit.best.attempts},
          {"extraPercent", RulesExtraPercent(a.fit)}};
}

}  // namespace korvane::report
