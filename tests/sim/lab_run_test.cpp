/*
 * Runs the lab, compare and advise commands inside the test process and checks their exit status,
 * report and error text. Most tests take a LabRequest from Request, change a few fields, hand it
 * to RunOf and parse the JSON that comes back. Zero trials with `exact` set leaves just the
 * calculated figures, while a positive number simulates weapons from a fixed seed. Tests that
 * write files work in a scratch folder of their own, so what is found there afterwards comes from
 * that run. Refusals are expected on the error stream, with the report left empty.
 */
#include "sim/lab_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "lab/distribution.h"
#include "lab/policy.h"
#include "report/lab_report.h"
#include "report/advice_report.h"
#include "sim/advise_run.h"
#include "sim/compare_run.h"
#include "tests/support/goals.h"
#include "tests/support/scratch_cache_home.h"
#include "tests/support/scratch_dir.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using Json = nlohmann::json;

constexpr lab::Goal kGold1{lab::Goal::Kind::GoldStars, 1};
using testing::kSilver2;

struct Ran {
  ExitStatus status;
  std::string out;
  std::string err;
};

// The streams live only for this call, so their text is copied into the result. Report and errors
// are kept apart because several tests require one of them to be empty.
Ran RunOf(const LabRequest& request) {
  std::ostringstream out, err;
  const ExitStatus status = RunLab(request, {out, err, false});
  return {status, out.str(), err.str()};
}

// The fixed seed makes simulated results repeatable. JSON is on by default here, so tests that
// look for wording in the plain report must turn it off.
LabRequest Request(lab::Goal goal, std::int64_t trials) {
  LabRequest r;
  r.goal = goal;
  r.trials = trials;
  r.seed = 3;
  r.json = true;
  return r;
}

TEST(LabRunTest, ExactFiguresBesideTheSimulatedOnes) {
  LabRequest r = Request(kGold1, 200);
  r.exact = true;
  const Ran ran = RunOf(r);
  ASSERT_EQ(ran.status, ExitStatus::Success) << ran.err;
  const Json j = Json::parse(ran.out);
  EXPECT_EQ(j["trials"], 200);
  // Exactly 1.0 is expected because this request sets no budget that could end a weapon's run
  // early.
  EXPECT_EQ(j["successRate"], 1.0);
  EXPECT_NEAR(j["exact"]["money"].get<double>(), 2'798'895, 1);  // gold:1 keeping nothing
  for (const char* p : {"p50", "p75", "p90", "p95", "p99"}) {
    EXPECT_TRUE(j["exact"]["percentiles"]["money"][p].is_number()) << p;
    EXPECT_TRUE(j["exact"]["percentiles"]["attempts"][p].is_number()) << p;
  }
}

struct ReadCase {
  const char* name;
  std::optional<std::int64_t> budget;
  std::optional<double> chance;
};

// The exact work stops once every figure the run reads is known: the figures
// are the whole distributions' all the same, with no line about blanks.
TEST(LabRunTest, ExactFiguresAreTheWholeDistributionsAsFarAsTheRunReads) {
  // Both later cases ask for something past p99, so work that stopped at p99 would stop too soon
  // for them: 20,000,000 is 2000万, nearly twice p99, and 0.999 is above 0.99.
  const std::vector<ReadCase> cases{
      {"percentiles_alone", std::nullopt, std::nullopt},
      {"a_budget_past_p99", 20'000'000, std::nullopt},  // p99 is about 1040万两
      {"a_chance_past_p99", std::nullopt, 0.999},
  };
  const lab::Policy keepGold = lab::Policy::FromKeepRule(lab::KeepRule::Gold);
  // The reference is carried to its end, with no stopping point taken from the run. Its policy
  // must match the keep rule put in the request below, or two different strategies would be
  // compared.
  const lab::ExactDistributions whole = lab::DistributionsOf(kGold1, keepGold, {});
  // The comparisons mean something only against a complete distribution, and the percentile
  // dereferenced further down relies on it too.
  ASSERT_TRUE(whole.money.Complete());
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    LabRequest r = Request(kGold1, 0);
    r.keep = {lab::KeepRule::Gold};
    r.exact = true;
    r.budget = c.budget;
    r.chance = c.chance;
    // Taken as a copy on purpose: the parsed document is a temporary, and a reference into it
    // would dangle after this statement.
    const Json exact = Json::parse(RunOf(r).out)["exact"];
    // The report's JSON keeps its keys in order; read back, it is plain JSON.
    EXPECT_EQ(exact["percentiles"]["money"],
              Json::parse(report::PercentilesJson(whole.money).dump()));
    EXPECT_EQ(exact["percentiles"]["attempts"],
              Json::parse(report::PercentilesJson(whole.attempts).dump()));
    if (c.budget) {
      // A share of all the mass each carry accounts for: rounding alone sets them apart.
      constexpr double kRoundingApart = 1e-12;
      EXPECT_NEAR(exact["withinBudget"].get<double>(), whole.money.Within(static_cast<double>(*c.budget)),
                  kRoundingApart);
    }
    if (c.chance) {
      // The JSON gives this budget in whole 两, so the reference percentile is rounded the same way
      // before comparing.
      EXPECT_EQ(exact["budgetForChance"]["money"],
                std::llround(*whole.money.Percentile(*c.chance)));
    }
    // The same request runs again as plain text, since the line being ruled out is a sentence of
    // the report and not a JSON field.
    r.json = false;
    EXPECT_EQ(RunOf(r).out.find("worked out up to"), std::string::npos);
  }
}

// A chart's exact curve is carried as far as the chart draws: past the
// costliest of 3,000 simulated weapons, which lies beyond p99, and labelled
// as reaching there.
TEST(LabRunTest, TheChartsExactCurveIsCarriedAcrossTheChart) {
  const testing::ScratchDir dir;
  // About one weapon in a hundred costs more than p99, some 30 out of 3,000, so the chart's right
  // edge can be expected to lie beyond it.
  LabRequest r = Request(kGold1, 3000);
  r.keep = {lab::KeepRule::Gold};
  r.exact = true;
  r.plot = (dir.Path() / "chart.svg").string();
  ASSERT_EQ(RunOf(r).status, ExitStatus::Success);
  const std::string svg = ReadAll(r.plot);
  // The two labels exclude each other: this one belongs to a curve that spans the chart, the one
  // below to a curve that ends early.
  EXPECT_NE(svg.find("exact: reached it within (%)"), std::string::npos);
  EXPECT_EQ(svg.find("worked out to"), std::string::npos);
}

TEST(LabRunTest, BestPlayReachesTheOptimum) {
  LabRequest r = Request(kGold1, 300);
  r.keep = lab::kBestPlay;
  r.exact = true;
  const Json j = Json::parse(RunOf(r).out);
  EXPECT_EQ(j["keep"], "optimal");
  // Well under the 2,798,895 that the same goal costs when nothing is kept. Money and attempts
  // belong together: 993,107 / 180.87 is about 5,491 for an attempt, so a change of price moves
  // this figure and not the next.
  EXPECT_NEAR(j["exact"]["money"].get<double>(), 993'107, 1);
  EXPECT_NEAR(j["exact"]["attempts"].get<double>(), 180.87, 0.01);
  EXPECT_EQ(j["successRate"], 1.0);
}

TEST(LabRunTest, ExactChancesOfABudgetAndTheBudgetOfAChance) {
  LabRequest r = Request(kSilver2, 0);
  r.keep = lab::kBestPlay;
  r.exact = true;
  r.budget = 300'000;
  r.chance = 0.9;
  const Json j = Json::parse(RunOf(r).out);
  const double within = j["exact"]["withinBudget"].get<double>();
  EXPECT_GT(within, 0.6);
  EXPECT_LT(within, 0.7);
  EXPECT_EQ(j["exact"]["budgetForChance"]["chance"], 0.9);
  // Follows from the bounds above: 300,000 is enough for fewer than 7 weapons in 10, so being
  // enough for 9 in 10 must take more.
  EXPECT_GT(j["exact"]["budgetForChance"]["money"].get<double>(), 300'000);
}

TEST(LabRunTest, NullFiguresWhenNoWeaponCanPayItsFirstAttempt) {
  LabRequest r = Request(kGold1, 50);
  // One less than the 5,491 an attempt costs.
  r.budget = 5490;
  const Json j = Json::parse(RunOf(r).out);
  EXPECT_EQ(j["reached"], 0);
  // With no weapon reaching the goal there is nothing to average, and null keeps that distinct
  // from a cost of 0.
  EXPECT_TRUE(j["money"]["mean"].is_null());
  EXPECT_TRUE(j["money"]["p99"].is_null());
}

// What a case puts where the output file goes before the run.
enum class Before { Nothing, Precious, LinkToFull };

struct OutputCase {
  std::string name;
  LabRequest request;     // csv or plot named "OUT" is put in the scratch folder
  std::string file;       // the output's name
  Before before;
  ExitStatus status;
  bool written;           // the file holds new content afterwards
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class LabOutputTest : public ::testing::TestWithParam<OutputCase> {};

// A file the lab cannot write, or has nothing to write to, fails the command
// with the reason and leaves what was there as it was.
TEST_P(LabOutputTest, WrittenWholeOrLeftAsItWas) {
  const OutputCase& c = GetParam();
  const testing::ScratchDir dir;
  const fs::path path = dir.Path() / c.file;
  if (c.before == Before::Precious) std::ofstream(path) << "precious";
  // On Linux, writes to /dev/full fail as if the disk had no space left, which gives a full disk
  // without filling one.
  if (c.before == Before::LinkToFull) fs::create_symlink("/dev/full", path);
  // The parameter is const, so the path goes into a copy. The name's ending picks the field: .csv
  // sets `csv`, other names set `plot`.
  LabRequest r = c.request;
  (c.file.ends_with(".csv") ? r.csv : r.plot) = path.string();
  const Ran ran = RunOf(r);
  EXPECT_EQ(ran.status, c.status) << ran.err;
  // Checks both directions: a failure must give a reason, and a success must print no error.
  EXPECT_EQ(ran.err.empty(), c.status == ExitStatus::Success) << ran.err;
  // The link itself has to survive, so output may not be moved over it as a regular file.
  EXPECT_EQ(fs::is_symlink(path), c.before == Before::LinkToFull);
  const bool kept = c.before == Before::Precious && !c.written;
  // Compares two truth values, so the old content must be there when it should be kept and gone
  // when it should not.
  EXPECT_EQ(kept, fs::is_regular_file(path) && ReadAll(path) == "precious");
  // The old content is 8 bytes, so a size above 100 shows that something new was written. A link
  // to /dev/full does not count as a regular file, and its size is then never asked for.
  EXPECT_EQ(c.written, fs::is_regular_file(path) && fs::file_size(path) > 100u);
  // Nothing staged is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()),
            c.before == Before::Nothing && !c.written ? 0 : 1);
}

// Ten weapons with ten attempts each are far too few for eight Gold stars, so none reaches the
// goal and the chart has no curve to draw.
LabRequest Unreachable() {
  LabRequest r = Request({lab::Goal::Kind::GoldStars, 8}, 10);
  r.maxAttempts = 10;
  return r;
}

// The counterpart of Unreachable: no weapon is simulated either, but the exact curve gives the
// chart something to show, so the file is written.
LabRequest ExactAlone() {
  LabRequest r = Request({lab::Goal::Kind::SilverStars, 1}, 0);
  r.exact = true;
  return r;
}

// A full disk is tried with svg, png and csv, so a failed write has to be noticed for each kind of
// output.
INSTANTIATE_TEST_SUITE_P(
    Files, LabOutputTest,
    ::testing::Values(
        OutputCase{"NoWeaponReachedPng", Unreachable(), "keep.png", Before::Precious,
                   ExitStatus::Failure, false},
        OutputCase{"NoWeaponReachedSvg", Unreachable(), "keep.svg", Before::Precious,
                   ExitStatus::Failure, false},
        OutputCase{"ExactCurveAloneIsDrawn", ExactAlone(), "t0.png", Before::Precious,
                   ExitStatus::Success, true},
        OutputCase{"FullDiskSvg", Request(kGold1, 200), "full.svg", Before::LinkToFull,
                   ExitStatus::Failure, false},
        OutputCase{"FullDiskPng", Request(kGold1, 200), "full.png", Before::LinkToFull,
                   ExitStatus::Failure, false},
        OutputCase{"FullDiskCsv", Request(kGold1, 200), "full.csv", Before::LinkToFull,
                   ExitStatus::Failure, false},
        OutputCase{"CsvReplaced", Request(kGold1, 200), "run.csv", Before::Precious,
                   ExitStatus::Success, true},
        OutputCase{"PlotMade", Request(kGold1, 200), "new.svg", Before::Nothing,
                   ExitStatus::Success, true}),
    [](const auto& p) { return p.param.name; });

TEST(LabOutputTest, AFolderThatIsMissingIsRefusedBeforeTheRun) {
  LabRequest r = Request(kGold1, 200);
  r.csv = "/nonexistent-dir/x.csv";
  const Ran ran = RunOf(r);
  EXPECT_EQ(ran.status, ExitStatus::Failure);
  EXPECT_EQ(ran.out, "");  // refused before the run
  // This is the system's own wording for a missing path, so the reason given by the operating
  // system must reach the user.
  EXPECT_NE(ran.err.find("No such file or directory"), std::string::npos) << ran.err;
}

TEST(LabOutputTest, CsvToTheReportsStream) {
  LabRequest r = Request(kGold1, 20);
  r.json = false;
  // A dash stands for the report's own stream, so no file is made and the header turns up in
  // `out`.
  r.csv = "-";
  const Ran ran = RunOf(r);
  EXPECT_EQ(ran.status, ExitStatus::Success);
  EXPECT_NE(ran.out.find("trial,generatorSeed,end,money,attempts,reverts\n"), std::string::npos);
}

// Any amount the exact engine gives can be printed, and a goal out of reach
// says so instead of working out percentiles for ever.
TEST(LabRunTest, GoalsOutOfReachArePrintedAndWarnedAbout) {
  // With zero trials the answer comes from the exact engine alone, so no weapon is played towards
  // a goal this remote.
  LabRequest r = Request({lab::Goal::Kind::GoldStars, 6}, 0);
  r.exact = true;
  r.json = false;
  const Ran ran = RunOf(r);
  EXPECT_EQ(ran.status, ExitStatus::Success) << ran.err;
  EXPECT_NE(ran.out.find("×10^"), std::string::npos) << ran.out;
  // A warning, not a failure: the status stays Success and the report is complete, so here text on
  // the error stream does not mean the command failed.
  EXPECT_NE(ran.err.find("practically out of reach"), std::string::npos) << ran.err;
}

TEST(LabRunTest, RefusalsChangeNothing) {
  LabRequest bonus = Request({lab::Goal::Kind::BonusSum, 100}, 10);
  bonus.exact = true;
  LabRequest chance = Request(kGold1, 10);
  chance.chance = 0.9;
  // Three separate reasons to refuse: exact figures for a bonus goal, a chance without exact work
  // to answer it, and zero trials without exact work, which leaves nothing to do. The empty report
  // shows that the refusal comes before any output.
  for (const LabRequest& r : {bonus, chance, Request(kGold1, 0)}) {
    const Ran ran = RunOf(r);
    EXPECT_EQ(ran.status, ExitStatus::Usage);
    EXPECT_EQ(ran.out, "");
  }
}

TEST(CompareRunTest, EveryStrategyExactlyWithBestPlayByName) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCompare({kSilver2, 0, 1, 1, true}, {out, err, false}), ExitStatus::Success);
  const Json j = Json::parse(out.str());
  // Stops the test if there are not five strategies, since the next line takes the fifth by
  // position.
  ASSERT_EQ(j["strategies"].size(), 5u);
  const Json& optimal = j["strategies"][4];
  EXPECT_EQ(optimal["keep"], "optimal");
  EXPECT_NEAR(optimal["exact"]["money"].get<double>(), 264'667, 1);
  EXPECT_EQ(optimal["vsOptimal"], 1.0);
  // No strategy can beat best play, so the ratio is at least 1. The small allowance is for a tie
  // that rounding puts just below it.
  for (const Json& s : j["strategies"]) EXPECT_GE(s["vsOptimal"].get<double>(), 1.0 - 1e-12);
}


// A bonus goal is refused by best play and the exact figures in the same
// words, whichever command asks, after the command's own name.
TEST(RefusalTest, ABonusGoalIsRefusedInTheSameWordsEverywhere) {
  const lab::Goal bonus{lab::Goal::Kind::BonusSum, 150};
  const std::string words = "bonus:150 weighs bonuses; best play is worked out for gold:K and silver:N goals only";
  EXPECT_EQ(report::GradeGoalsOnlyText(bonus), words);
  LabRequest exact = Request(bonus, 10);
  // This request leaves `keep` alone and the next one leaves `exact` alone, so each is refused for
  // its own reason and the shared wording is tested for both.
  exact.exact = true;
  LabRequest optimal = Request(bonus, 10);
  optimal.keep = lab::kBestPlay;
  std::ostringstream compareOut, compareErr, adviseOut, adviseErr;
  AdviseRequest advise;
  advise.goal = bonus;
  struct Case {
    const char* name;
    ExitStatus status;
    std::string err;
    std::string prefix;
  };
  // The order inside the braces matters: items in a braced list are evaluated from left to right,
  // so RunCompare and RunAdvise have filled their error streams before str() reads them. Ordinary
  // function arguments would give no such guarantee.
  const std::vector<Case> cases{
      {"lab --exact", RunOf(exact).status, RunOf(exact).err, "korvane-sim lab: "},
      {"lab --keep optimal", RunOf(optimal).status, RunOf(optimal).err, "korvane-sim lab: "},
      {"lab --compare", RunCompare({bonus, 0, 1, 1, false}, {compareOut, compareErr, false}), compareErr.str(),
       "korvane-sim lab: "},
      {"advise", RunAdvise(advise, adviseOut, adviseErr), adviseErr.str(), "korvane-sim advise: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.status, ExitStatus::Usage);
    // Compares the whole error text, so an extra line, such as usage help, would fail the test.
    EXPECT_EQ(c.err, c.prefix + words + "\n");
  }
}

}  // namespace
}  // namespace korvane
