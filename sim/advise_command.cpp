// korvane-sim advise: the cheapest next move for the weapon a play script
// leaves, under best play to a grade goal.

#include <unistd.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "lab/optimal.h"
#include "sim/commands.h"

namespace korvane {

namespace {

using Json = nlohmann::ordered_json;
using namespace lab;

struct AdviseOptions {
  std::string goal;
  std::string script;
  std::string assets;
  bool echo = false;
};

Json Expected(const Cost& c) { return {{"money", c.money}, {"attempts", c.attempts}}; }

Json Slots(const WeaponState& weapon, const Decision& d) {
  Json slots = Json::array();
  if (!d.revert) return slots;
  const KeptSet kept = SlotsForMix(weapon, d.keep);
  for (int i = 0; i < weapon.starLevel; ++i) {
    if (kept.test(i)) slots.push_back(i);
  }
  return slots;
}

Json Move(const WeaponState& weapon, const Decision& d, const Cost& cost) {
  return {{"action", d.revert ? "revert" : "enhance"}, {"keep", Slots(weapon, d)}, {"expected", Expected(cost)}};
}

Json AdviceJson(const Goal& goal, const WeaponState& weapon, const Advice& a) {
  Json j{{"goal", GoalName(goal)}};
  if (a.done) {
    j["action"] = "done";
    j["keep"] = Json::array();
    j["expected"] = Expected({});
    j["alternatives"] = Json::array();
    return j;
  }
  const Json best = Move(weapon, a.best, a.expected);
  j["action"] = best["action"];
  j["keep"] = best["keep"];
  j["expected"] = best["expected"];
  j["alternatives"] = Json::array();
  if (a.goOn) j["alternatives"].push_back(Move(weapon, {}, *a.goOn));
  j["alternatives"].push_back(Move(weapon, a.bestRevert, a.revert));
  return j;
}

// The failed commands' answers, so that errors are seen even when the
// per-command lines go nowhere.
void ReportFailures(const std::string& lines) {
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    const Json answer = Json::parse(line, nullptr, false);
    if (answer.is_object() && !answer.value("ok", true))
      std::cerr << "korvane-sim advise: '" << answer["cmd"].get<std::string>()
                << "': " << answer["error"].get<std::string>() << '\n';
  }
}

OptimalPlan Solve(const Goal& goal) {
  const bool shown = isatty(STDERR_FILENO) != 0;
  OptimalPlan plan = Optimise(goal, [&](int round, double share) {
    if (shown)
      std::cerr << "\rsolving " << GoalName(goal) << ": round " << round << ", "
                << static_cast<int>(100 * share) << " %   " << std::flush;
    return true;
  });
  if (shown) std::cerr << "\r" << std::string(40, ' ') << "\r" << std::flush;
  return plan;
}

int Finish(const Goal& goal, const ScriptRunner& runner, int status) {
  if (!runner.Handlers().HasWeapon()) {
    std::cerr << "korvane-sim advise: the script rolls no weapon: start it with 'roll'\n";
    return 1;
  }
  const WeaponState& weapon = runner.Handlers().Weapon();
  const Advice advice = Solve(goal).Advise(weapon);
  if (OutOfReach(advice.expected))
    std::cerr << "korvane-sim advise: " << GoalName(goal) << " costs about " << advice.expected.money
              << " 两 under best play from here: practically out of reach\n";
  std::cout << AdviceJson(goal, weapon, advice).dump() << '\n';
  return status;
}

int Advise(const AdviseOptions& o) {
  const Goal goal = *ParseGoal(o.goal);
  if (!DependsOnGradesOnly(goal)) {
    std::cerr << "korvane-sim advise: " << o.goal
              << " weighs bonuses; best play is worked out for gold:K and silver:N goals only\n";
    return 2;
  }
  std::ostringstream lines;
  const int status = PlayScript(o.script, o.assets, lines, [&](const ScriptRunner& runner, int s) {
    if (o.echo) std::cerr << lines.str();
    ReportFailures(lines.str());
    return Finish(goal, runner, s);
  });
  return status;
}

}  // namespace

void RegisterAdviseCommand(CLI::App& app, int& exitCode) {
  CLI::App* advise =
      app.add_subcommand("advise", "The cheapest next move for the weapon a play script leaves");
  auto o = std::make_shared<AdviseOptions>();
  advise->add_option("--goal", o->goal, "gold:K (K 1 to 8) or silver:N (N 1 to 8; silver8)")
      ->required()
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (ParseGoal(text)) return {};
            return "goal must be gold:K (K 1 to 8) or silver:N (N 1 to 8), not '" + text + "'";
          },
          "GOAL"));
  advise->add_option("SCRIPT", o->script, "Play script (default: standard input)");
  advise->add_option("--assets", o->assets, "Folder of the nine image assets")
      ->check(CLI::ExistingDirectory);
  advise->add_flag("--echo", o->echo, "Also write each command's JSON line to standard error");
  advise->footer(
      "Plays the script as 'play' does (same commands, errors and exit status), then\n"
      "prints one JSON line: the goal, the best action (enhance, revert or done), the\n"
      "slots to keep when reverting, the expected remaining money and attempts under\n"
      "best play, and the alternatives (going on and the best revert).\n"
      "Example:\n"
      "  printf 'roll 42\\nenhance\\nenhance\\n' | korvane-sim advise --goal gold:2");
  advise->callback([o, &exitCode] {
    try {
      exitCode = Advise(*o);
    } catch (const std::exception& e) {
      std::cerr << "korvane-sim advise: " << e.what() << '\n';
      exitCode = 1;
    }
  });
}

}  // namespace korvane
