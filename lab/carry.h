#pragma once

// Carrying probability mass over a state graph tick by tick, until all of it
// has reached the goal or what is left has settled into a shape that each
// loop of the clock only shrinks: from there on the chance at each tick is a
// fixed share of the chance one loop earlier, and the rest of the
// distribution follows without carrying it.

#include <cstdint>
#include <optional>
#include <vector>

#include "lab/effort.h"
#include "lab/paid.h"
#include "lab/state_graph.h"

namespace korvane::lab {

struct Carried {
  std::vector<double> byTick;  // chance of reaching the goal at each tick
  std::int64_t known = 0;      // ticks of byTick known in full
  double unresolved = 0;       // mass carried to the end that had not reached the goal
  std::optional<RepeatingTail> tail;
  std::optional<TailBound> bound;  // what positivity proves about the tail
  EffortEnd end = EffortEnd::Complete;  // how the carry ended
};

// How the carry goes about its work, by the share of a tick's states that
// hold mass of late. None of it changes a figure: tests set each beyond any
// share (below 0 or above 1) to check so.
struct CarryTuning {
  // Below it, a loop after which the mass may repeat is checked state by
  // state where the mass is; above it, copying and comparing every state at
  // once costs less.
  double checkByCellsBelow = 1.0 / 32;
  // Below it, the runs of states that mass lands in are marked as it lands,
  // and only those are looked over; above it, marking costs more than it
  // saves.
  double markBelow = 1.0 / 8;
};

// Carries the mass of the graph's first state from tick `startTicks` as
// `until` allows, each tick standing for `unit` of what is paid (for
// `until.needed`). Looks at `effort` every tick, ending at once when it
// stops, and tells it the share done every few thousand ticks. Ends
// Complete when all is resolved, a tail follows or what is needed is known;
// OverAllowedWork at `until`'s most ticks or work.
Carried CarryMass(const StateGraph& graph, int startTicks, const CarryUntil& until, double unit = 1,
                  const CarryTuning& tuning = {}, const Effort& effort = {});

}  // namespace korvane::lab
