#pragma once

// Which command the dialog offers when, as one table that every front end
// reads. Start-up offers only the roll; a roll offers enhancing; the first
// enhancement offers revert and statistics and withdraws the roll for good;
// enhancing is withdrawn exactly at eight stars and offered again by a revert.
// A withdrawn command carries the reason a front end gives when it is asked
// for anyway.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ui/frontend/dialog_view.h"

namespace korvane {

// The events that change what is offered. Statistics and a refused fifth tick
// change nothing, so they have no row.
enum class ControlEvent {
  StartUp,      // the dialog opens
  Roll,         // a new weapon
  Enhancement,  // an attempt that leaves fewer than eight stars
  EighthStar,   // an attempt that reaches eight stars
  Revert,       // whatever it kept
  StarTicked,   // a box click that leaves at most four ticked
};
inline constexpr int kControlEventCount = 6;

// The event of an enhancement attempt that leaves `starsAfter` stars.
ControlEvent EnhancementEvent(int starsAfter);

class ControlStates {
 public:
  // The start-up states: only the roll offered.
  ControlStates();

  // Applies the table's rule for `command` under `event`. Returns whether the
  // command is now offered, or nothing, changing nothing, when the event
  // keeps its state.
  std::optional<bool> Apply(ControlEvent event, Command command);

  // Whether the command is offered now.
  bool IsEnabled(Command command) const { return refusal_[Index(command)].empty(); }
  // Why the command is not offered, or nothing while it is.
  std::optional<std::string> Refusal(Command command) const;

  bool operator==(const ControlStates&) const = default;

 private:
  static constexpr std::size_t Index(Command c) { return static_cast<std::size_t>(c); }
  std::array<std::string_view, kCommandCount> refusal_{};  // empty: offered
};

}  // namespace korvane
