#include "report/advice_report.h"

#include "report/lab_report.h"

namespace korvane::report {

namespace {

Json Expected(double money, double attempts) { return {{"money", money}, {"attempts", attempts}}; }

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

Json AdviceJson(const lab::Goal& goal, const WeaponState& weapon, const lab::Advice& a) {
  Json j{{"goal", lab::GoalName(goal)}};
  if (a.done) {
    j["action"] = "done";
    j["keep"] = Json::array();
    j["expected"] = Expected(0, 0);
    j["alternatives"] = Json::array();
    return j;
  }
  const Json best = Move(weapon, a.best, a.expected);
  j["action"] = best["action"];
  j["keep"] = best["keep"];
  j["expected"] = best["expected"];
  j["alternatives"] = Json::array();
  if (a.goOn) j["alternatives"].push_back(Move(weapon, {}, *a.goOn));
  // A revert that keeps every held star leaves the weapon as it was.
  if (!lab::KeepsEverything(a.bestRevert, lab::HeldGrades(weapon)))
    j["alternatives"].push_back(Move(weapon, a.bestRevert, a.revert));
  return j;
}

void AddRisk(Json& advice, const lab::ExactDistributions& still, std::optional<std::int64_t> budget) {
  advice["percentiles"] = {{"money", PercentilesJson(still.money)},
                           {"attempts", PercentilesJson(still.attempts)}};
  if (!budget) return;
  advice["withinBudget"] = OrNull(still.money.KnownWithin(static_cast<double>(*budget)));
  advice["withinBudgetRange"] = ChanceRangeJson(still.money.WithinRange(static_cast<double>(*budget)));
}

}  // namespace korvane::report
