#pragma once

// What every part of the exact engine speaks: the tick clock's money and its
// error, how far a carry goes, and the shapes its answer takes. It sits below
// the engine's parts (the state graph, the carry, the settle watch) and its
// entry (lab/distribution.h), so none of them reaches back up for it.
//
// Money is counted in ticks of a tenth of the first attempt's cost (549.1 两):
// every revert price is a whole number of ticks, and every attempt's cost lies
// within kMoneyTickError of a whole number (8236 两 is 14.999 ticks), so a
// money figure read off this clock is within that share of the true one.

#include <cstdint>
#include <limits>
#include <optional>

#include "model/tables.h"

namespace korvane::lab {

inline constexpr double kMoneyTick = kPriceUnit / 10.0;
// Largest share by which a money figure on the tick clock can be off.
inline constexpr double kMoneyTickError = 6.1e-5;
// Unresolved mass below this is done with: far under any percentile's
// resolution. A carry stops there, and a distribution counts as complete.
inline constexpr double kResolvedEnough = 1e-12;
// All the mass a carry may let go (see CarryUntil::letGo): a tenth of what
// counts as resolved, so a distribution is complete all the same.
inline constexpr double kLetGoAtMost = kResolvedEnough / 10;
// The most work (see CarryUntil::mostWork) for an answer the player waits on
// while deciding, as the advisor's: about five to fifteen seconds. Past it
// the answer says how far it was worked out.
inline constexpr double kWhileDecidingWork = 1.5e9;

// Past the ticks worked out one by one, the chance at each tick is `ratio`
// times the chance `period` ticks before: the mass still to pay has settled
// into a shape that each loop of the clock only shrinks.
struct RepeatingTail {
  std::int64_t period = 0;
  double ratio = 0;  // below 1

  // All the chance past the ticks carried, the last loop carried holding
  // `lastLoop`: each later loop `ratio` times the one before.
  double Beyond(double lastLoop) const { return lastLoop * ratio / (1.0 - ratio); }
};

// What positivity proves about a repeating tail. The carry is linear and
// positive, so where one loop took the mass it carries to at most
// `highRatio` times itself, but for a remainder, every later loop's chance is
// at most `highRatio` times the one before; the remainders, carried on, add
// at most `over` to all of it. Likewise from below with `lowRatio`, less at
// most `under`. The true chance within any amount lies between the two
// geometric tails so bounded.
struct TailBound {
  double lowRatio = 0;
  double under = 0;  // chance the low tail may overstate, all loops together
  double highRatio = 0;
  double over = 0;  // chance the high tail may understate, all loops together
};

// An amount known to lie between two values.
struct AmountRange {
  double low = 0;
  double high = 0;
};

// A chance known to lie between two values, equal where it is known exactly.
struct ChanceRange {
  double low = 0;
  double high = 0;
};

// What an answer reads off a distribution: every percentile up to `chance`,
// and the chance of reaching the goal within `amount` (in the distribution's
// unit: 两 for money).
struct Needed {
  double chance = 0;
  double amount = 0;
};

// How far to carry the mass: until all of it is resolved (all but 10^-12 of
// it, or the rest follows a repeating tail), unless one of these ends it
// first (its effort stopping, too). What was not worked out stays unresolved.
struct CarryUntil {
  std::int64_t mostTicks = std::int64_t{1} << 40;
  // Work at most: each state holding mass at a tick counts one, and looking
  // over a tick's states a sixteenth of each. A policy whose mass settles
  // late stays unresolved past it. None by default: the answer is whole,
  // however long it takes (a minute or more for the farthest goals).
  double mostWork = std::numeric_limits<double>::infinity();
  // Once a loop of the clock is proven (see TailBound) to hold every later
  // chance within this of a repeating tail, the rest follows as that tail;
  // none when 0.
  double tailStray = 1e-9;
  // Where `needed` is given, a tail is taken sooner: once it is proven to hold
  // every percentile read within this share of itself (and the chance within
  // the amount read within tailStray). The money clock's own error is
  // kMoneyTickError; half of it more leaves the proven percentiles nearly as
  // close.
  double tailShare = 3e-5;
  // A state holding less mass than this at a tick is let go instead of
  // carried on, as long as all that is let go stays within kLetGoAtMost: the
  // far-fetched states a policy can reach hold mass a hundred orders below
  // anything that counts, yet cost as much to carry. What is let go stays
  // unresolved; none when 0.
  double letGo = 1e-20;
  // When given, the carry ends as soon as what is needed is known, exactly:
  // an answer that reads a few figures need not wait for the far tail.
  // DistributionsOf and DistributionsFrom read its chance for both
  // distributions and its amount, in 两, for the money.
  std::optional<Needed> needed;
};

}  // namespace korvane::lab
