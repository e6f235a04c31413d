#include "report/lab_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::report {
namespace {

using lab::TrialResult;
using E = TrialResult::End;

LabRun RunOf(const std::vector<TrialResult>& weapons) {
  LabRun run;
  run.goal = {lab::Goal::Kind::GoldStars, 1};
  run.strategy = "gold";
  run.requestedTrials = static_cast<std::int64_t>(weapons.size());
  run.maxAttempts = 1000;
  run.summary = lab::SummarizeTrials(weapons);
  return run;
}

std::string Keys(const Json& j) {
  std::string keys;
  for (const auto& [key, value] : j.items()) keys += key + ",";
  return keys;
}

TEST(LabReportTest, JsonKeysInTheirDocumentedOrder) {
  LabRun run = RunOf({{E::Reached, 19'569'365, 995, 149}});
  run.exact = lab::Cost{19'559'364.9, 994.7, 149.1};
  const Json j = LabJson(run);
  EXPECT_EQ(Keys(j),
            "goal,keep,trials,requestedTrials,partial,seed,threads,budget,reached,overBudget,"
            "attemptCap,successRate,successRateCi95,money,attempts,reverts,exact,");
  EXPECT_EQ(Keys(j["money"]), "mean,ci95,p50,p75,p90,p95,p99,max,");
  EXPECT_EQ(Keys(j["exact"]), "money,attempts,reverts,");
}

// Nobody reached the goal: null figures, never zeros, and the text says so.
TEST(LabReportTest, NullsAndNoneWhenNoWeaponReachedTheGoal) {
  LabRun run = RunOf({{E::OverBudget, 5000, 0, 0}});
  run.budget = 5490;
  const Json j = LabJson(run);
  for (const char* key : {"mean", "ci95", "p50", "p99", "max"}) EXPECT_TRUE(j["money"][key].is_null()) << key;
  EXPECT_EQ(j["budget"], 5490);
  const std::string text = LabText(run);
  EXPECT_NE(text.find("reached the goal: 0 of 1 weapons"), std::string::npos) << text;
  EXPECT_NE(text.find("cost: none, as no weapon reached it"), std::string::npos) << text;
  EXPECT_NE(text.find("budget: 5490两 per weapon"), std::string::npos) << text;
}

// Weapons stopped by a budget and exact figures without one answer two
// questions: they are never put side by side in one table.
TEST(LabReportTest, ABudgetPutsTheExactFiguresInATableOfTheirOwn) {
  LabRun run = RunOf({{E::Reached, 390'554, 24, 2}, {E::OverBudget, 500'000, 30, 3}});
  run.exact = lab::Cost{1'043'910.8, 62.0, 8.1};
  const std::string without = LabText(run);
  EXPECT_NE(without.find("what reaching the goal cost:\n"), std::string::npos) << without;
  run.budget = 500'000;
  const std::string text = LabText(run);
  const auto simulated = text.find("within the budget cost (simulated):\n");
  const auto exact = text.find("exact, without the budget");
  ASSERT_NE(simulated, std::string::npos) << text;
  ASSERT_NE(exact, std::string::npos) << text;
  const std::string first = text.substr(simulated, exact - simulated);
  EXPECT_EQ(first.find("exact"), std::string::npos) << first;
  EXPECT_NE(first.find("39万554两"), std::string::npos) << first;
  EXPECT_NE(text.find("104万3910.8两", exact), std::string::npos) << text;
}

// With no weapon simulated the exact figures stand alone, without columns of
// "none" beside them, with a budget or without.
TEST(LabReportTest, ExactFiguresAloneWhenNothingWasSimulated) {
  for (const std::optional<std::int64_t> budget : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{500'000}}) {
    SCOPED_TRACE(budget.value_or(0));
    LabRun run = RunOf({});
    run.exact = lab::Cost{1'043'910.8, 62.0, 8.1};
    run.budget = budget;
    const std::string text = LabText(run);
    EXPECT_NE(text.find("what reaching the goal costs, exactly:"), std::string::npos) << text;
    EXPECT_NE(text.find("104万3910.8两"), std::string::npos) << text;
    EXPECT_EQ(text.find("none"), std::string::npos) << text;
  }
}

struct BudgetChanceCase {
  const char* name;
  double unresolved;  // of a distribution carried for five ticks of 1万两
  std::int64_t budget;
  const char* text;
  Json within;
  Json range;
};

// The exact chance within a budget where the money was worked out that far,
// and the two ends it lies between where it was not.
TEST(LabReportTest, TheChanceWithinABudgetAsFarAsItIsKnown) {
  const std::vector<BudgetChanceCase> cases{
      {"worked_out", 0, 30'000, "within 3万两: 75.000 %", 0.75, {{"low", 0.75}, {"high", 0.75}}},
      {"cut_short_before_it", 0.25, 30'000, "within 3万两: 75.000 %", 0.75, {{"low", 0.75}, {"high", 0.75}}},
      {"cut_short_beyond_it", 0.25, 90'000,
       "within 9万两: between 75.000 % and 100.000 % (not worked out that far)", nullptr,
       {{"low", 0.75}, {"high", 1.0}}},
  };
  for (const BudgetChanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> byTick{0, 0.25, 0.25, 0.25, 0.25 - c.unresolved};
    const lab::ExactDistributions d{lab::PaidDistribution(1, byTick, 5, c.unresolved),
                                    lab::PaidDistribution(10'000, byTick, 5, c.unresolved)};
    LabRun run = RunOf({});
    run.exact = lab::Cost{40'000, 4, 1};
    run.distributions = &d;
    run.budget = c.budget;
    EXPECT_NE(LabText(run).find(c.text), std::string::npos) << LabText(run);
    const Json exact = LabJson(run)["exact"];
    EXPECT_EQ(exact["withinBudget"], c.within);
    EXPECT_EQ(exact["withinBudgetRange"], c.range);
  }
}

struct ProvenCase {
  const char* name;
  std::optional<lab::TailBound> bound;
  int unproven;  // percentiles in the tail, null where nothing proves it
  const char* text;
};

// Each money percentile is reported with where it is proven to lie, around
// the exact one; a tail that nothing proves leaves those in it null, and the
// text says so.
TEST(LabReportTest, MoneyPercentilesWithWhereTheyAreProven) {
  // Mass halving every tick of 1万两 from the first: p50 and p75 carried,
  // p90 to p99 in the tail.
  const std::vector<double> byTick{0, 0.5, 0.25};
  const lab::RepeatingTail tail{1, 0.5};
  const std::vector<ProvenCase> cases{
      {"proven", lab::TailBound{0.499, 1e-4, 0.501, 1e-4}, 0, "exact money percentiles certified within "},
      {"unproven", std::nullopt, 3, "some lie in a tail not proven"}};
  for (const ProvenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const lab::ExactDistributions d{lab::PaidDistribution(1, byTick, 3, 0, tail, c.bound),
                                    lab::PaidDistribution(10'000, byTick, 3, 0, tail, c.bound)};
    LabRun run = RunOf({});
    run.exact = lab::Cost{20'000, 2, 1};
    run.distributions = &d;
    run.budget = 50'000;
    const Json exact = LabJson(run)["exact"];
    int nulls = 0;
    for (const auto& [key, proven] : exact["percentileBounds"]["money"].items()) {
      if (proven.is_null()) {
        ++nulls;
        continue;
      }
      const double at = exact["percentiles"]["money"][key].get<double>();
      EXPECT_LE(proven[0].get<double>(), at) << key;
      EXPECT_GE(proven[1].get<double>(), at) << key;
    }
    EXPECT_EQ(nulls, c.unproven);
    const Json within = exact["withinBudgetBounds"];
    EXPECT_LE(within[0].get<double>(), exact["withinBudget"].get<double>());
    EXPECT_GE(within[1].get<double>(), exact["withinBudget"].get<double>());
    EXPECT_NE(LabText(run).find(c.text), std::string::npos) << LabText(run);
  }
}

// Carried only part of the way: the text says how far, and a budget for a
// chance not reached by then lies beyond it.
TEST(LabReportTest, SaysHowFarTheMoneyWasWorkedOut) {
  const std::vector<double> byTick{0, 0.25, 0.25, 0.25, 0};
  const lab::ExactDistributions d{lab::PaidDistribution(1, byTick, 5, 0.25),
                                  lab::PaidDistribution(10'000, byTick, 5, 0.25)};
  LabRun run = RunOf({});
  run.exact = lab::Cost{40'000, 4, 1};
  run.distributions = &d;
  run.chance = 0.9;
  const std::string text = LabText(run);
  EXPECT_NE(text.find("exact money figures worked out up to 4万两, within which 75.000 % of weapons reach "
                      "the goal; blank ones lie beyond\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("with a 90.000 % chance: more than 4万两 (not worked out that far)\n"), std::string::npos)
      << text;
  run.chance = 0.5;
  EXPECT_NE(LabText(run).find("with a 50.000 % chance: 2万两\n"), std::string::npos) << LabText(run);
}

TEST(LabReportTest, CsvHasARowPerFinishedWeaponOnly) {
  std::vector<lab::TrialRecord> records(3);
  records[0] = lab::TrialRecord({E::Reached, 5491, 1, 0});
  records[2] = lab::TrialRecord({E::AttemptCap, 27456, 9, 1});
  std::ostringstream csv;
  WriteTrialsCsv(csv, 7, records);
  EXPECT_EQ(csv.str(), "trial,generatorSeed,end,money,attempts,reverts\n0," +
                           std::to_string(lab::TrialSeed(7, 0)) + ",reached,5491,1,0\n2," +
                           std::to_string(lab::TrialSeed(7, 2)) + ",cap,27456,9,1\n");
}

TEST(OutOfReachLineTest, OnlyBeyondWhatAPlayerCanPay) {
  const lab::Goal gold8{lab::Goal::Kind::GoldStars, 8};
  EXPECT_EQ(OutOfReachLine(gold8, 9.9e11, "optimal"), "");
  const std::string line = OutOfReachLine(gold8, 1.2e16, "keep gold");
  EXPECT_NE(line.find("gold:8 costs about 120,000,000亿两"), std::string::npos) << line;
  EXPECT_NE(line.find("out of reach"), std::string::npos) << line;
}

}  // namespace
}  // namespace korvane::report
