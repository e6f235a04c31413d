#pragma once

// What is still to pay from the dialog's weapon under a plan's best play: the
// exact distribution of the money, worked out on the plan solver's thread
// after every move so a window never waits on it. One question is asked at a
// time; an answer to an older one (another weapon or goal) is never handed
// out for the current one, while one for another budget serves it where the
// mass was carried that far. The mass is carried only as far as the lines
// need: nine tenths of the chance, and the budget.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "lab/distribution.h"
#include "lab/optimal.h"
#include "ui/frontend/advisor_texts.h"
#include "ui/frontend/plan_solver.h"

namespace korvane {

// From a weapon at `luck` holding `held`, under `plan`'s best policy for
// `goal`: what is still to pay (every share of the chance up to `chance`),
// and the chance of paying at most `budget`. A `chance` of 0 asks for the
// budget's chance alone, as for a goal out of reach, whose nine tenths lie
// beyond any carry.
struct StillToPayQuestion {
  lab::Goal goal;
  std::shared_ptr<const lab::OptimalPlan> plan;
  int luck = 0;
  lab::GradeMix held;
  std::optional<std::int64_t> budget;
  double chance = kNineTenthsChance;
};

class StillToPay {
 public:
  enum class Phase {
    None,     // not asked, or the work was stopped
    Working,  // being worked out
    Ready,    // `money` answers it
    Failed,   // see `error`
  };
  struct Answer {
    Phase phase = Phase::None;
    // When Ready; while Working for a larger budget, the same weapon's
    // answer so far (its still-to-pay lines hold), if any.
    std::shared_ptr<const lab::PaidDistribution> money;
    std::string error;                                   // when Failed
    double share = 0;  // when Working: how far the work has come, 0 to 1
  };

  // Runs its work on `worker`'s thread (which must outlive it) and calls
  // `notify` there once an answer is in (see PlanSolver::Notify).
  StillToPay(PlanSolver& worker, PlanSolver::Notify notify);

  // Has `question` worked out in the background unless its answer is at
  // hand or being worked out; work on an older question is stopped. Failed
  // at once, with the reason, when the worker cannot start. While it is
  // worked out, `notify` is also called each time it comes a whole percent
  // further.
  void Ask(const StillToPayQuestion& question);
  // The answer to `question` as far as it goes now.
  Answer For(const StillToPayQuestion& question) const;
  // How many times work was handed to the worker.
  int WorkStarted() const;

 private:
  // What an answer answers: the weapon's grades and luck for one goal,
  // carried as far as `amount` and `chance`.
  struct Key {
    lab::Goal goal;
    int luck = 0;
    int held = 0;  // the mix's number
    double amount = 0;
    double chance = 0;
    bool operator==(const Key&) const = default;
  };
  static Key KeyOf(const StillToPayQuestion& question);
  // Called with the lock held.
  Answer Lookup(const StillToPayQuestion& question) const;
  void Work(int generation, const StillToPayQuestion& question, const std::atomic<bool>& stop);
  void Settle(int generation, const Key& key, Answer answer);
  void Progress(int generation, double share);

  PlanSolver& worker_;
  PlanSolver::Notify notify_;
  mutable std::mutex mutex_;
  int generation_ = 0;        // of the last question handed to the worker
  std::optional<Key> asked_;  // being worked out
  double share_ = 0;          // how far, 0 to 1
  std::optional<Key> answered_;
  Answer answer_;
  int workStarted_ = 0;
};

}  // namespace korvane
