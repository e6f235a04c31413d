#pragma once

// korvane-sim advise, behind its options: plays a script, then advises the
// weapon it leaves under best play.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "lab/goal.h"
#include "sim/exit_status.h"

namespace korvane {

struct AdviseRequest {
  lab::Goal goal;
  std::string script;  // empty or "-": standard input
  std::string assets;  // empty: found beside the program
  bool echo = false;   // each command's answer to `err` as well
  bool noCache = false;  // solve afresh, reading and keeping no plan
  bool risk = false;     // also the exact percentiles of what is still to pay
  std::optional<std::int64_t> budget;  // and the chance of reaching the goal within it
};

// Plays the script as `play` does, keeping no answer: each one is written to
// `err` (with echo) and a failed one is named on `err` as it comes, so memory
// does not grow with the script. Then writes the advice for the weapon left
// as one JSON line to `out`, and a warning on `err` when the goal is out of
// reach from there. With risk or a budget the advice also holds the exact
// distribution of what is still to pay under best play (not for a goal out
// of reach, which says so). Ends in Usage for a bonus goal or a script that is a
// folder or cannot be read, Failure when a command failed or no weapon was
// rolled. The first Ctrl-C stops the work: while the script plays or best
// play is solved there is no advice; while what is still to pay is worked
// out, the advice comes with the figures known so far, marked "partial".
// Either ends in Failure, with a line on `err`.
ExitStatus RunAdvise(const AdviseRequest& request, std::ostream& out, std::ostream& err);

}  // namespace korvane
