#pragma once

// Which command the dialog offers when. Start-up offers only the roll; a roll
// offers enhancing; the first enhancement offers revert and statistics and
// withdraws the roll for good; enhancing is withdrawn exactly at eight stars.

#include <array>

#include "ui/frontend/dialog_view.h"

namespace korvane {

class ControlStates {
 public:
  // The start-up states: only the roll enabled.
  ControlStates();

  bool IsEnabled(Command command) const { return enabled_[Index(command)]; }
  void Set(Command command, bool enabled) { enabled_[Index(command)] = enabled; }

  bool operator==(const ControlStates&) const = default;

 private:
  static constexpr int Index(Command c) { return static_cast<int>(c); }
  std::array<bool, 4> enabled_{};
};

}  // namespace korvane
