#pragma once

// Carrying probability mass over a state graph tick by tick, until all of it
// has reached the goal or what is left has settled into a shape that each
// loop of the clock only shrinks: from there on the chance at each tick is a
// fixed share of the chance one loop earlier, and the rest of the
// distribution follows without carrying it.

#include <cstdint>
#include <optional>
#include <vector>

#include "lab/distribution.h"
#include "lab/state_graph.h"

namespace korvane::lab {

struct Carried {
  std::vector<double> byTick;  // chance of reaching the goal at each tick
  std::int64_t known = 0;      // ticks of byTick known in full
  double unresolved = 0;       // mass carried to the end that had not reached the goal
  std::optional<RepeatingTail> tail;
};

// Below this share of a tick's states holding mass, a loop after which the
// mass may repeat is checked state by state where the mass is; above it,
// copying and comparing every state at once costs less.
inline constexpr double kCheckByCellsBelow = 1.0 / 32;

// Carries the mass of the graph's first state from tick `startTicks` as
// `until` allows, each tick standing for `unit` of what is paid (for
// `until.needed`); loops are checked state by state below
// `checkByCellsBelow` (0: never, 2: always), which changes no figure.
Carried CarryMass(const StateGraph& graph, int startTicks, const CarryUntil& until, double unit = 1,
                  double checkByCellsBelow = kCheckByCellsBelow);

}  // namespace korvane::lab
