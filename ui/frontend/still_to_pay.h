#pragma once

// What is still to pay from the dialog's weapon under a plan's best play: the
// exact distribution of the money, worked out on the advisor's thread after
// every move so a window never waits on it. One question is asked at a
// time; an answer to an older one (another weapon or goal) is never handed
// out for the current one, while one for another budget serves it where the
// mass was carried that far. The mass is carried only as far as the lines
// need: nine tenths of the chance, and the budget.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lab/distribution.h"
#include "lab/optimal.h"
#include "report/advice_panel_text.h"
#include "ui/frontend/latest_request.h"
#include "ui/frontend/request_thread.h"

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
  double chance = report::kNineTenthsChance;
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

  // Called on the worker's thread once an answer is in, and each time the
  // work comes a whole percent further; it must only hand the news to its
  // own thread.
  using Notify = std::function<void()>;

  // Runs its work on `thread` (which must outlive it), after its earlier
  // lanes' work.
  StillToPay(RequestThread& thread, Notify notify);

  // Has `question` worked out in the background unless its answer is at
  // hand or being worked out; work on an older question is stopped. Failed
  // at once, with the reason, when the thread cannot start.
  void Ask(const StillToPayQuestion& question);
  // Stops the work on the question asked last, if it runs.
  void Cancel();
  // The answer to `question` as far as it goes now.
  Answer For(const StillToPayQuestion& question) const;
  // How many times work was handed to the thread.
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
  using Request = LatestRequest<Key, lab::PaidDistribution>;
  static Key KeyOf(const StillToPayQuestion& question);
  static std::shared_ptr<const lab::PaidDistribution> Work(const StillToPayQuestion& question,
                                                           const Request::Report& report,
                                                           const std::atomic<bool>& stop);

  std::atomic<int> workStarted_ = 0;
  Request request_;  // last: its work ends before the members it reads
};

}  // namespace korvane
