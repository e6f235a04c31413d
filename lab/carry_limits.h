#pragma once

// When a carry ends before all of its mass is resolved: what is needed is
// known, it reached the most ticks or work allowed, or its effort stopped.
// Looked at every tick, so all of it is inline.

#include <cstdint>
#include <optional>

#include "lab/effort.h"
#include "lab/paid.h"

namespace korvane::lab {

class CarryLimits {
 public:
  // For a carry limited by `until` and `effort` (both must outlive it), each
  // tick standing for `unit` of what is paid.
  CarryLimits(const CarryUntil& until, double unit, const Effort& effort)
      : until_(until), unit_(unit), effort_(effort) {}

  // After the mass at `tick` moved on, `reached` of it reaching the goal
  // there (every move takes a tick or more, so its chance is known): whether
  // that is all that is needed, the chance through it reaching what is, and
  // the amount too. Never, where nothing is needed.
  bool KnowsWhatIsNeeded(std::int64_t tick, double reached) {
    if (!until_.needed) return false;
    through_ += reached;
    return through_ >= until_.needed->chance && static_cast<double>(tick) * unit_ >= until_.needed->amount;
  }

  // Before the mass at `tick` moves on, with `carried` still unresolved and
  // `work` done: how the carry ends there, if it does.
  std::optional<EffortEnd> EndsAt(std::int64_t tick, double carried, double work) const {
    if (carried <= kResolvedEnough) return EffortEnd::Complete;
    if (tick >= until_.mostTicks || work >= until_.mostWork) return EffortEnd::OverAllowedWork;
    if (effort_.StopAsked()) return EffortEnd::Stopped;
    return std::nullopt;
  }

  // The chance that reached the goal by the last tick KnowsWhatIsNeeded was
  // shown; 0 where nothing is needed.
  double Through() const { return through_; }

 private:
  const CarryUntil& until_;
  double unit_;  // paid per tick
  const Effort& effort_;
  double through_ = 0;
};

}  // namespace korvane::lab
