// korvane-sim lab: its options, typed as they are read, and the run they ask for.

#include <unistd.h>

#include <charconv>
#include <iostream>
#include <memory>

#include "lab/statistics.h"
#include "lab/strategies.h"
#include "report/money_text.h"
#include "report/plot/cost_chart.h"
#include "sim/commands.h"
#include "sim/compare_run.h"
#include "sim/lab_run.h"
#include "sim/options.h"
#include "sim/rules_run.h"
#include "sim/run_control.h"

namespace korvane {

namespace {

constexpr std::int64_t kDefaultTrials = 100'000;

// What the parsed options write into. The request goes to the runners; the three flags are read by
// Run alone, two to pick another runner and quiet to decide on progress.
struct LabOptions {
  LabRequest request;
  bool compare = false;
  bool rules = false;
  bool quiet = false;
};

// A whole number in plain decimal digits: CLI11 alone would take "0x10" and
// wrap "-1" round.
CLI::Validator WholeNumber(const char* what, std::uint64_t least, std::uint64_t most) {
  // CLI11 takes an empty string as a pass and anything else as the error to show. The name is
  // captured as a bare pointer, so it must outlive the application, as a literal does.
  return CLI::Validator(
      [what, least, most](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // The whole text has to be used up: "0x10" reads as 0 but stops at the x, and "-1" fails
        // because an unsigned from_chars takes no minus sign. A number beyond 64 bits fails
        // through ec.
        if (!text.empty() && ec == std::errc{} && ptr == end && value >= least && value <= most)
          return {};
        return std::string(what) + " must be a whole number from " + std::to_string(least) +
               " to " + std::to_string(most) + ", not '" + text + "'";
      },
      "N");
}

// The chance stays empty unless the option is given, which is how later code tells "not asked"
// from a value.
CLI::Option* AddChance(CLI::App& lab, std::optional<double>& chance) {
  return lab
      .add_option_function<double>(
          "--chance", [&chance](double value) { chance = value; },
          "With --exact: the budget that reaches the goal with this chance (e.g. 0.9)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // Both ends are open, so 0 and 1 are refused. "90%" stops at the percent sign, and
            // "nan", which from_chars does read, fails both comparisons.
            if (ec == std::errc{} && ptr == end && value > 0 && value < 1) return {};
            return "chance must be a number between 0 and 1 (such as 0.9), not '" + text + "'";
          },
          "P"));
}

void AddRunOptions(CLI::App& lab, LabOptions& o) {
  LabRequest& r = o.request;
  AddGoalOption(lab, r.goal,
                "gold:K (hold K Gold stars), silver:N (N Silver-or-Gold stars; silver8 all eight) "
                "or bonus:S (the stars' attack bonuses sum to S %)",
                "gold:K (K 1 to 8), silver:N (N 1 to 8), silver8 or bonus:S (S 1 to 312)");
  // The callback below dereferences the parsed choice unchecked. IsMember turns other names away
  // first, so each name in this list must be one that ParseStrategyChoice knows.
  std::vector<std::string> names = lab::StrategyNames();
  names.emplace_back(lab::kBestFourAlias);
  // Typed as it is read: the lab below takes a choice, never a name.
  lab.add_option_function<std::string>(
         "--keep", [&r](const std::string& name) { r.keep = *lab::ParseStrategyChoice(name); },
         "How to play. Fixed rules go on to eight stars and revert there keeping: none "
         "(nothing), gold (the Gold stars), silver+ (Gold, then Silver), best-four (the "
         "four best stars by grade, then bonus; also 'best'). optimal: best play, "
         "reverting whenever it pays (grade goals only). Default: optimal, exactly, for "
         "grade goals; none for bonus goals")
      ->check(CLI::IsMember(names));
  // Zero passes here because it is valid beside --exact or --compare; LabRefusal turns it down for
  // a plain run without exact figures.
  lab.add_option("--trials", r.trials,
                 "Simulated weapons (default 100,000; none for a grade goal without --keep, and per "
                 "strategy with --compare, none there)")
      ->check(WholeNumber("trials", 0, kMostLabTrials))
      ->capture_default_str();
  lab.add_option("--seed", r.seed, "Run seed; the same seed gives the same result on any threads")
      ->check(WholeNumber("seed", 0, UINT64_MAX))
      ->capture_default_str();
  // More threads than cores are accepted, but the watch on the run is told the smaller of the two
  // numbers.
  lab.add_option("--threads", r.threads, "Worker threads (default: every core)")
      ->check(CLI::Range(1, 1024));
  AddBudgetOption(lab, r.budget,
                  "Stop a weapon that would spend more 两 than this: 20000000, 20,000,000, 2e7, "
                  "20M, 2000万 or 1956万9365两");
  lab.add_option("--max-attempts", r.maxAttempts, "Stop a weapon after this many attempts")
      ->check(WholeNumber("max-attempts", 1, lab::TrialRecord::kMaxAttempts))
      ->capture_default_str();
  lab.add_flag("--force", r.force, "Run even when the run would take more than an hour");
  AddNoCacheOption(lab, r.noCache);
}

// Options that clash are not declared to CLI11 here. Run finds them afterwards by counting what
// was given, so one message can name them all.
void AddOutputOptions(CLI::App& lab, LabOptions& o) {
  LabRequest& r = o.request;
  lab.add_flag("--exact", r.exact,
               "Also the exact expected money, attempts and reverts, their percentiles and, with "
               "--budget, the exact chance within it");
  AddChance(lab, r.chance);
  lab.add_flag("--compare", o.compare,
               "Every keep rule and best play side by side, exactly (and simulated when --trials "
               "is given)");
  lab.add_flag("--rules", o.rules,
               "Best play as at most eight plain rules, priced exactly beside it (grade goals only)");
  lab.add_flag("--json", r.json, "One JSON object on standard output");
  lab.add_flag("--quiet", o.quiet,
               "No progress bar (there is none unless standard error is a terminal)");
  // With a dash the rows follow the report on the same stream, so LabRefusal does not allow it
  // together with --json.
  lab.add_option("--csv", r.csv, "Write one row per weapon to this CSV file (- for standard output)");
  lab.add_option("--plot", r.plot,
                 "Write a histogram of the money with the chance of reaching the goal within "
                 "each amount (.png or .svg)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // WritePlot dereferences the format of this path without a check, and relies on this
            // test having let it through.
            if (report::ChartFormatOf(text)) return {};
            return "plot file name must end in .png or .svg, not '" + text + "'";
          },
          "FILE"));
}

// Those of `names` that were given, joined; empty when none was.
std::string Given(const CLI::App& lab, std::initializer_list<const char*> names) {
  std::string given;
  for (const char* name : names) {
    // The result follows the order of the list, not of the command line: "--csv a.csv --keep gold"
    // gives "--keep, --csv" under --compare. A name that is not registered on the subcommand makes
    // count throw instead of counting as absent.
    if (lab.count(name) > 0) given += (given.empty() ? "" : ", ") + std::string(name);
  }
  return given;
}

// The options --compare does not use, as given; empty when none was.
std::string IgnoredByCompare(const CLI::App& lab) {
  // --trials, --seed and --threads are left out because RunCompare takes them. A new option that
  // the comparison does not read belongs in this list, or it would be dropped without a word.
  return Given(lab, {"--keep", "--budget", "--max-attempts", "--exact", "--chance", "--csv", "--plot",
                     "--force"});
}

// The options --rules does not use, as given; empty when none was.
std::string IgnoredByRules(const CLI::App& lab) {
  // --compare is listed here, while the other list needs no --rules: Run looks at --rules first,
  // so the pair is refused at that point.
  return Given(lab, {"--keep", "--trials", "--seed", "--threads", "--budget", "--max-attempts", "--exact",
                     "--chance", "--csv", "--plot", "--force", "--compare"});
}

// The first question a player asks, `lab --goal gold:3`, answers at once: a
// grade goal with no --keep is played by best play and answered exactly,
// simulating weapons only when --trials asks for them. Bonus goals, which
// only simulation answers, keep keeping nothing over the default trials.
void AskedPlainly(const CLI::App& lab, LabRequest& r) {
  // Even --keep optimal counts as a choice and leaves the request as typed, so it still simulates
  // the default 100,000 weapons.
  if (lab.count("--keep") > 0 || !lab::DependsOnGradesOnly(r.goal)) return;
  r.keep = lab::kBestPlay;
  r.exact = true;
  // Exact figures have to be on before the trials drop to zero, or LabRefusal would reject the run
  // as simulating nothing. The option is counted, not its value compared, so a typed 100000 is
  // honoured though it equals the default.
  if (lab.count("--trials") == 0) r.trials = 0;
}

ExitStatus Run(const CLI::App& lab, LabOptions& o) {
  // Only standard error is tested, so progress still shows on the terminal when the report itself
  // goes into a pipe.
  const LabStreams io{std::cout, std::cerr, !o.quiet && isatty(STDERR_FILENO) != 0};
  if (o.rules) {
    if (const std::string ignored = IgnoredByRules(lab); !ignored.empty()) {
      std::cerr << "korvane-sim lab: --rules does not use " << ignored << '\n';
      return ExitStatus::Usage;
    }
    return RunRules({o.request.goal, o.request.json, o.request.noCache}, io);
  }
  // This waits until parsing is over because it needs the final goal and the full set of given
  // options, in whatever order they were typed.
  if (!o.compare) AskedPlainly(lab, o.request);
  if (!o.compare) return RunLab(o.request, io);
  if (const std::string ignored = IgnoredByCompare(lab); !ignored.empty()) {
    std::cerr << "korvane-sim lab: --compare does not use " << ignored << '\n';
    return ExitStatus::Usage;
  }
  const LabRequest& r = o.request;
  // Without --trials the request still holds the default of 100,000, which would be simulated for
  // every strategy, so the count decides and not the value.
  const std::int64_t trials = lab.count("--trials") > 0 ? r.trials : 0;
  // The values fill CompareRequest by position. The two flags at the end are both bool, so
  // swapping them would compile and silently exchange their meanings.
  return RunCompare({r.goal, trials, r.seed, r.threads, r.json, r.noCache}, io);
}

}  // namespace

// The callback writes the status through this reference while the application parses, so exitCode
// must live at least that long.
void RegisterLabCommand(CLI::App& app, int& exitCode) {
  CLI::App* lab = app.add_subcommand("lab", "Simulate many weapons following a strategy to a goal");
  // The options are bound by reference to fields of this object. The callback's copy of the
  // pointer keeps them alive after this function returns.
  auto o = std::make_shared<LabOptions>();
  // The defaults go in before the options are added, because capture_default_str copies the value
  // held at that moment into the help text.
  o->request.trials = kDefaultTrials;
  o->request.threads = Cores();
  AddRunOptions(*lab, *o);
  AddOutputOptions(*lab, *o);
  lab->footer(
      "For a grade goal (gold:K, silver:N) without --keep, best play is answered exactly:\n"
      "its mean, percentiles and, with --budget, the chance within it; weapons are\n"
      "simulated too only when --trials is given. With --keep, each weapon is rolled\n"
      "fresh and enhanced until the goal holds; at eight stars it reverts, keeping what\n"
      "--keep picks (at most four), and goes on. A run that would take more than an hour\n"
      "is refused unless --force is given; Ctrl-C stops a run and reports the weapons\n"
      "finished so far, marked partial (exit status 1).\n"
      "Examples:\n"
      "  korvane-sim lab --goal gold:3\n"
      "  korvane-sim lab --goal gold:3 --keep gold --exact\n"
      "  korvane-sim lab --goal bonus:150 --keep best-four --budget 2000万 --plot cost.png");
  // Anything thrown by the run ends here as one line on standard error and status 1, so it does
  // not escape through CLI11's parsing.
  lab->callback([lab, o, &exitCode] {
    try {
      exitCode = ExitCode(Run(*lab, *o));
    } catch (const std::exception& e) {
      std::cerr << "korvane-sim lab: " << e.what() << '\n';
      exitCode = ExitCode(ExitStatus::Failure);
    }
  });
}

}  // namespace korvane
