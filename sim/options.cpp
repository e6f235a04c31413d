/*
 * Reads options that subcommands share into typed variables of the caller. For --goal and
 * --budget, CLI11 runs the validator first, which parses the text only to accept or refuse it; the
 * option's function then parses it again and stores the value. The targets are held by reference,
 * so they must outlive parsing.
 */
#include "sim/options.h"

#include "report/money_text.h"

namespace korvane {

CLI::Option* AddGoalOption(CLI::App& command, lab::Goal& goal, const std::string& help,
                           const std::string& forms) {
  // Dereferencing the result relies on the check below, which has already refused any text that
  // ParseGoal returns nothing for.
  return command
      .add_option_function<std::string>(
          "--goal", [&goal](const std::string& text) { goal = *lab::ParseGoal(text); }, help)
      ->required()
      ->check(CLI::Validator(
          [forms](std::string& text) -> std::string {
            if (lab::ParseGoal(text)) return {};
            return "goal must be " + forms + ", not '" + text + "'";
          },
          "GOAL"));
}

CLI::Option* AddBudgetOption(CLI::App& command, std::optional<std::int64_t>& budget,
                             const std::string& help) {
  return command
      .add_option_function<std::string>(
          "--budget", [&budget](const std::string& text) { budget = report::ReadBudget(text).amount; },
          help)
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // CLI11 takes an empty text as acceptance and any other as the error to show.
            return report::BudgetFaultText(report::ReadBudget(text).fault, text);
          },
          "MONEY"));
}

CLI::Option* AddNoCacheOption(CLI::App& command, bool& noCache) {
  return command.add_flag("--no-cache", noCache, "Solve best play afresh: read and keep no plan in the cache folder");
}

}  // namespace korvane
