#pragma once

// Best play's rules for the advisor's goal, shown on request: a few plain
// rules a player can carry into the game, with their exact price.

#include <string>
#include <vector>

#include "lab/optimal.h"

namespace korvane {

struct RulesPanel {
  std::string title;
  std::vector<std::string> lines;  // numbered, first match decides, the default last
  std::string note;                // how a revert that keeps everything reads
  std::string price;               // the rules' exact price beside best play's
};

// The rules fitted to `plan`'s best play (lab::FitRules), in the window's
// words. Takes about a second for the farther goals: call it off the
// window's thread.
RulesPanel RulesPanelFor(const lab::OptimalPlan& plan);

}  // namespace korvane
