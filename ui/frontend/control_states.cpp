/*
 * Encodes what each event does to each command as a compile-time table, and keeps the outcome as
 * one refusal string per command. An empty string means offered, a non-empty one is the reason for
 * withholding, so state and explanation cannot drift apart. The constructor runs the start-up row
 * over the commands. After that a caller applies an event one command at a time, so the event has
 * taken full effect once its row's changing cells have been applied.
 */
#include "ui/frontend/control_states.h"

#include "model/tables.h"

namespace korvane {

namespace {

// What one event does to one command. A withdrawn command names why.
struct ControlRule {
  enum Change { Keep, Offer, Withdraw };
  Change change = Keep;
  std::string_view refusal;  // only with Withdraw
};

constexpr std::string_view kRollFirst = "enhance needs a rolled weapon: roll first";
constexpr std::string_view kEightStarsHeld = "the weapon already holds eight stars";
constexpr std::string_view kRunKeepsItsWeapon =
    "roll is not offered after the first enhancement: the run keeps its weapon";
constexpr std::string_view kRevertNeedsAnAttempt =
    "revert is offered from the first enhancement on";
constexpr std::string_view kStatisticsNeedAnAttempt =
    "statistics are offered from the first enhancement on";

constexpr ControlRule kKeep{};
constexpr ControlRule kOffer{ControlRule::Offer, {}};
constexpr ControlRule Withdraw(std::string_view why) { return {ControlRule::Withdraw, why}; }

using ControlRow = std::array<ControlRule, kCommandCount>;

// Rows in ControlEvent order; columns roll, enhance, revert, statistics.
constexpr std::array<ControlRow, kControlEventCount> kControlTable{{
    /* StartUp */ {kOffer, Withdraw(kRollFirst), Withdraw(kRevertNeedsAnAttempt),
                   Withdraw(kStatisticsNeedAnAttempt)},
    /* Roll */ {kKeep, kOffer, kKeep, kKeep},
    /* Enhancement */ {Withdraw(kRunKeepsItsWeapon), kKeep, kOffer, kOffer},
    /* EighthStar */ {Withdraw(kRunKeepsItsWeapon), Withdraw(kEightStarsHeld), kOffer, kOffer},
    /* Revert */ {kKeep, kOffer, kKeep, kKeep},
    /* StarTicked */ {kKeep, kKeep, kOffer, kKeep},
}};

// A withdrawal without a reason would read as offered.
constexpr bool EveryWithdrawalHasAReason() {
  for (const ControlRow& row : kControlTable) {
    for (const ControlRule& rule : row) {
      // Comparing the two tests catches both mistakes: a Withdraw without text, and an Offer with
      // text, which Apply would report as offered while storing a refusal.
      if ((rule.change == ControlRule::Withdraw) == rule.refusal.empty()) return false;
    }
  }
  return true;
}
static_assert(EveryWithdrawalHasAReason());

// The enumerator values are the indices, so a new event or command needs its row or column at the
// matching position.
const ControlRule& RuleFor(ControlEvent event, Command command) {
  return kControlTable[static_cast<std::size_t>(event)][static_cast<std::size_t>(command)];
}

}  // namespace

ControlEvent EnhancementEvent(int starsAfter) {
  return starsAfter >= kMaxStars ? ControlEvent::EighthStar : ControlEvent::Enhancement;
}

ControlStates::ControlStates() {
  for (Command command : kCommands) Apply(ControlEvent::StartUp, command);
}

std::optional<bool> ControlStates::Apply(ControlEvent event, Command command) {
  const ControlRule& rule = RuleFor(event, command);
  if (rule.change == ControlRule::Keep) return std::nullopt;
  // An Offer rule has an empty refusal, so this one assignment serves both directions. The stored
  // views point at string literals, which outlive any copy of the object.
  refusal_[Index(command)] = rule.refusal;
  return rule.change == ControlRule::Offer;
}

std::optional<std::string> ControlStates::Refusal(Command command) const {
  if (IsEnabled(command)) return std::nullopt;
  return std::string(refusal_[Index(command)]);
}

}  // namespace korvane
