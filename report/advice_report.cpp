/*
 * Renders the same lab advice in two forms, a JSON object from AdviceJson and English text from
 * AdviceText. Both rest on the public helpers for listed moves and kept stars, which the advisor
 * window's text also uses, so the outputs agree on what is offered. Both answer a reached goal
 * first, before the best move is read. Risk figures are a separate step: AddRisk extends an advice
 * object already built, while AdviceText appends them when it is given distributions.
 */
#include "report/advice_report.h"

#include <cstdio>
#include <sstream>

#include "report/grade_names.h"
#include "report/lab_report.h"
#include "report/money_text.h"
#include "report/percentiles.h"

namespace korvane::report {

namespace {

Json Expected(double money, double attempts) { return {{"money", money}, {"attempts", attempts}}; }

// Slots are counted from 0 here, unlike in KeptStarNumbers: keeping the first and third star gives
// [0, 2], where the text says stars 1 and 3. Going on gives an empty array, not null, so the key
// keeps one type.
Json Slots(const WeaponState& weapon, const lab::Decision& d) {
  Json slots = Json::array();
  if (!d.revert) return slots;
  const KeptSet kept = lab::SlotsForMix(weapon, d.keep);
  for (int i = 0; i < weapon.starLevel; ++i) {
    if (kept.test(static_cast<std::size_t>(i))) slots.push_back(i);
  }
  return slots;
}

Json Move(const WeaponState& weapon, const lab::Decision& d, const lab::Cost& cost) {
  return {{"action", d.revert ? "revert" : "enhance"},
          {"keep", Slots(weapon, d)},
          {"expected", Expected(cost.money, cost.attempts)}};
}

}  // namespace

std::vector<int> KeptStarNumbers(const KeptSet& kept, int starLevel) {
  std::vector<int> stars;
  for (int slot = 0; slot < starLevel; ++slot) {
    if (kept.test(static_cast<std::size_t>(slot))) stars.push_back(slot + 1);
  }
  return stars;
}

std::vector<ListedMove> ListedMoves(const WeaponState& weapon, const lab::Advice& a) {
  std::vector<ListedMove> moves;
  // Going on is put first and the revert second, and callers show them in that order. Either can
  // be missing.
  if (a.goOn) moves.push_back({{}, *a.goOn});
  if (!lab::KeepsEverything(a.bestRevert, lab::HeldGrades(weapon))) moves.push_back({a.bestRevert, a.revert});
  return moves;
}

std::optional<ListedMove> OtherMove(const WeaponState& weapon, const lab::Advice& a) {
  for (const ListedMove& move : ListedMoves(weapon, a)) {
    // The list holds at most one move of each kind, so a differing revert flag is enough to
    // identify the other one.
    if (move.decision.revert != a.best.revert) return move;
  }
  return std::nullopt;
}

Json AdviceJson(const lab::Goal& goal, const WeaponState& weapon, const lab::Advice& a) {
  Json j{{"goal", lab::GoalName(goal)}};
  // The reached goal fills in the same keys with zeros and empty arrays, so a reader of the object
  // needs no special shape for it.
  if (a.done) {
    j["action"] = "done";
    j["keep"] = Json::array();
    j["expected"] = Expected(0, 0);
    j["alternatives"] = Json::array();
    return j;
  }
  // Best play is built with the same Move as the alternatives and its parts are then lifted to the
  // top level, which keeps both shapes alike.
  const Json best = Move(weapon, a.best, a.expected);
  j["action"] = best["action"];
  j["keep"] = best["keep"];
  j["expected"] = best["expected"];
  j["alternatives"] = Json::array();
  // The list is not filtered against best play, so the best move appears here again beside the
  // other one.
  for (const ListedMove& move : ListedMoves(weapon, a)) j["alternatives"].push_back(Move(weapon, move.decision, move.cost));
  return j;
}

void AddRisk(Json& advice, const lab::ExactDistributions& still, std::optional<std::int64_t> budget) {
  advice["percentiles"] = {{"money", PercentilesJson(still.money)},
                           {"attempts", PercentilesJson(still.attempts)}};
  // Without a budget both keys are absent. With one, withinBudget may be null, and the range then
  // still tells the ends the chance lies between.
  if (!budget) return;
  advice["withinBudget"] = OrNull(still.money.KnownWithin(static_cast<double>(*budget)));
  advice["withinBudgetRange"] = ChanceRangeJson(still.money.WithinRange(static_cast<double>(*budget)));
}

namespace {

// "stars 1 and 3": the slots a revert keeps, counted from 1.
std::string KeptStarsText(const WeaponState& weapon, const lab::Decision& d) {
  const std::vector<int> stars = KeptStarNumbers(lab::SlotsForMix(weapon, d.keep), weapon.starLevel);
  if (stars.empty()) return "keeping no star";
  std::string text = stars.size() == 1 ? "keeping star " : "keeping stars ";
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // Commas separate the numbers until the last, which gets "and": 1, 3 and 4 read "keeping stars
    // 1, 3 and 4".
    if (i > 0) text += i + 1 == stars.size() ? " and " : ", ";
    text += std::to_string(stars[i]);
  }
  return text;
}

std::string MoveText(const WeaponState& weapon, const lab::Decision& d) {
  return d.revert ? "revert " + KeptStarsText(weapon, d) : "enhance (go on)";
}

std::string CostText(const lab::Cost& cost) {
  return MoneyText(cost.money) + " over " + CountText(cost.attempts, kMeanDecimals) + " attempts";
}

// "luck 340, 3 stars: 金 铜 铁".
std::string WeaponText(const WeaponState& weapon) {
  if (weapon.starLevel == 0) return "luck " + std::to_string(weapon.luck) + ", no stars (a fresh weapon)";
  std::string text = "luck " + std::to_string(weapon.luck) + ", " + std::to_string(weapon.starLevel) +
                     (weapon.starLevel == 1 ? " star" : " stars");
  for (int i = 0; i < weapon.starLevel; ++i) {
    text += (i == 0 ? ": " : " ") + std::string(kGradeSigns[static_cast<std::size_t>(weapon.stars[i].grade)]);
  }
  return text;
}

// The other choice and what the move saves against it.
void OtherChoiceLine(std::ostream& out, const WeaponState& weapon, const lab::Advice& a) {
  const std::optional<ListedMove> other = OtherMove(weapon, a);
  if (!other) return;
  out << (other->decision.revert ? "the best revert instead (" + KeptStarsText(weapon, other->decision) + "): "
                                 : "going on instead: ")
      << CostText(other->cost) << "; the move saves " << MoneyText(other->cost.money - a.expected.money) << '\n';
}

// Needs still.distributions to be non-null, since it is dereferenced here without a test;
// AdviceText checks it before calling.
void RiskLines(std::ostream& out, const StillToPay& still) {
  if (still.partial) out << "partial: stopped by Ctrl-C; figures beyond what was worked out are left blank\n";
  const lab::PaidDistribution& money = still.distributions->money;
  out << "money still to pay, with each chance at most:";
  for (const double q : lab::kReportedPercentiles) {
    const std::optional<double> at = money.Percentile(q);
    // A percentile that was not reached gets a placeholder instead of ending the line, so the keys
    // stay the same for a partial result.
    out << (q == lab::kReportedPercentiles.front() ? " " : ", ") << PercentileKey(q) << ' '
        << (at ? MoneyText(*at) : "(not worked out)");
  }
  out << '\n';
  if (!still.budget) return;
  const lab::ChanceRange within = money.WithinRange(static_cast<double>(*still.budget));
  char text[64];
  // Equal ends mean the chance is exact; otherwise the low end is given as a lower bound. Both
  // formats take the same single double, so keep them in step.
  std::snprintf(text, sizeof text, within.low == within.high ? "%.2f %%" : "at least %.2f %%", kPercent * within.low);
  out << "chance of reaching the goal within " << MoneyText(static_cast<double>(*still.budget)) << ": " << text
      << '\n';
}

}  // namespace

std::string AdviceText(const lab::Goal& goal, const WeaponState& weapon, const lab::Advice& a,
                       const StillToPay& still) {
  std::ostringstream out;
  out << lab::GoalName(goal) << " from " << WeaponText(weapon) << '\n';
  if (a.done) {
    out << "the goal already holds: nothing more to pay\n";
    return out.str();
  }
  // The remark on counting is added just when the move names star numbers, that is, for a revert
  // keeping at least one star.
  const bool namesStars = a.best.revert && a.best.keep.Stars() > 0;
  out << "best move: " << MoveText(weapon, a.best)
      << (namesStars ? " (stars counted from 1, as the window's star list counts them)" : "") << '\n';
  out << "still to pay under best play: " << CostText(a.expected) << '\n';
  OtherChoiceLine(out, weapon, a);
  if (still.distributions) RiskLines(out, still);
  return out.str();
}

std::string GradeGoalsOnlyText(const lab::Goal& goal) {
  return lab::GoalName(goal) + " weighs bonuses; best play is worked out for gold:K and silver:N goals only";
}

}  // namespace korvane::report
