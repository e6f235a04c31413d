#pragma once

// How far long work has come, read off what the work knows of itself: the
// mapping from the facts of a solve or a carry to one rising share lives
// here, beside the effort it is told to, not in the maths.

#include <cstdint>

#include "lab/effort.h"
#include "lab/paid.h"
#include "lab/settle_watch.h"

namespace korvane::lab {

// The share of the way to a repeat that a settle watch's closeness stands
// for: half for the views, half for the last check state by state (which
// passes far later than the views do) and the tail it found.
double SettleShare(const SettleCloseness& closeness);

// How far an optimiser's solve has come, 0 to 1, on the policy's changed
// decisions: the rounds' count is not known ahead, but after a round that
// changed c of all N decisions the solve stands at least at
// 1 - log(1 + c) / log(1 + N), and at 1 once none change. As changes can
// linger for many rounds, each round's evaluation also closes an eighth of
// the rest of the way. What it tells never goes back.
class SolveGauge {
 public:
  // Tells `effort` (which must outlive the gauge), each share as step the
  // round.
  explicit SolveGauge(const Effort& effort) : effort_(effort) {}

  // The effort for round `round`'s evaluation (rounds rising from 1): its
  // eighth of the rest of the way.
  Effort Evaluating(int round);
  // The effort for gathering and improving after an evaluation: it stops
  // with the solve and takes no width of the line, telling where the
  // evaluation left it.
  Effort Improving() const;
  // The round just ended changed `changed` of all `all` decisions.
  void Improved(std::int64_t changed, std::int64_t all);
  // The solve ends: tells 1.
  void Done();

 private:
  static constexpr double kEvaluationSpan = 1.0 / 8;

  const Effort& effort_;
  int round_ = 0;
  double shown_ = 0;  // the furthest share told or due
};

// What a carry knows of itself at a tick it is gauged.
struct CarryFacts {
  std::int64_t tick = 0;
  double carried = 1;  // mass not yet resolved
  double through = 0;  // reached the goal by then, while something is needed
  double work = 0;     // see CarryUntil::mostWork
  SettleCloseness settling;
};

// How far a carry has come: of the way, in orders of magnitude, from all the
// mass to what counts as resolved, of the closeness to a repeat, of the most
// work allowed, or of the way to what is needed, whichever is furthest. The
// mass leaves geometrically late in a carry, so its orders of magnitude pace
// the carry where its share resolved would stand at 99 % for the second half
// of it. What it tells never goes back.
class CarryGauge {
 public:
  // Tells `effort` of a carry limited by `until`, each tick standing for
  // `unit` of what is paid; both must outlive the gauge.
  CarryGauge(const Effort& effort, const CarryUntil& until, double unit)
      : effort_(effort), until_(until), unit_(unit) {}

  // Tells the effort the share the carry stands at, as `facts` say; changes
  // nothing where no one is told.
  void Report(const CarryFacts& facts);

 private:
  // How far the carry has come to what is needed, 0 to 1: the nearer of the
  // chance and the amount.
  double NeededShare(const CarryFacts& facts) const;

  const Effort& effort_;
  const CarryUntil& until_;
  double unit_;
  double share_ = 0;
};

}  // namespace korvane::lab
