#pragma once

// Watching carried mass for a loop of the clock after which it repeats,
// shrunk by a fixed share: from there on the rest of the distribution follows
// as a repeating tail without carrying it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "lab/paid.h"
#include "lab/tick_ring.h"

namespace korvane::lab {

// Two views of the mass at each tick, cheap enough to take at every tick: all
// of it, and a weighing of the states no settled shape can fake. Only when
// both repeat is the whole mass compared.
struct Views {
  double all = 0;
  double weighed = 0;
};

// How near the mass came to repeating, each 0 to 1 in orders of magnitude of
// its stray against the stray allowed (1: within it).
struct SettleCloseness {
  double views = 0;    // the nearest the views came
  double checked = 0;  // the last check state by state, and the tail it found
};

// Watches the mass for a loop after which it repeats, shrunk: first through
// its views at every tick, then, when they repeat, state by state over a
// whole ring of ticks. The carry shows it each tick once, with Observe().
class SettleWatch {
 public:
  // Ratios a check tries above and below the fitted one: the nearest that
  // leaves the mass one loop on a small remainder bounds best.
  static constexpr std::size_t kRungs = 7;

  // For `states` states, over `width` ticks at a time, trying the loop
  // `lengths` (rising, none shorter than `width`; each stretched to a whole
  // number of itself as the ticks watched grow); the tail may stray from the
  // mass by the chance `stray` (none when 0).
  SettleWatch(std::size_t states, std::int64_t width, double stray,
              std::vector<std::int64_t> lengths);

  // Before the mass waiting at `tick` in `ring` moves on, with the tick
  // before it moved on seen as `before` and `carried` still unresolved.
  // Returns the tail from `tick` on once a loop on the mass repeats and
  // positivity bounds every later chance around it (see Bound() and
  // Stray()), however loosely: the carry decides whether that is close
  // enough. Starts a check when the views repeat, shown the mass state by
  // state where `byCells` (where few states hold mass, the work then follows
  // the mass, not the states).
  std::optional<RepeatingTail> Observe(std::int64_t tick, const TickRing& ring, const Views& before,
                                       double carried, bool byCells);

  // What positivity proves about the tail Observe() last returned: the chance
  // the mass still carried then leaves lies between its two bounding tails.
  const TailBound& Bound() const { return bound_; }
  // The most by which any later chance may stray from that tail, by its
  // bound: the stray allowed or less makes it a tail to take whatever is read.
  double Stray() const { return boundStray_; }

  // The tail Observe() last returned was refused: it was `off` from what it
  // had to be (the mass it holds from the mass still to arrive, or its bound
  // from the stray allowed). Closeness() counts it.
  void Refused(double off);

  // How near the mass came to repeating, by the views and by the checks.
  SettleCloseness Closeness() const { return {closeness_, checked_}; }

 private:
  // Before the mass at `tick` moves on: whether a loop is being checked
  // there. If so, the mass is shown to Slab(), or, where the check is shown
  // by cells, each state holding any to See().
  bool Watching(std::int64_t tick);
  // The mass of every state at the tick being watched, kept or compared with
  // the mass one loop earlier.
  void Slab(const double* slot);
  // A state holding mass `m` at the tick being watched, as Slab() does it.
  // States holding none are not shown.
  void See(std::size_t state, double m);
  // After the mass at `tick` moved on, seen as `views`, with `carried` still
  // unresolved: the tail, once found.
  std::optional<RepeatingTail> After(std::int64_t tick, const Views& views, double carried,
                                     bool byCells);

  struct Check {
    std::int64_t from;    // first tick kept
    std::int64_t length;  // the loop
    double ratio;         // fitted to the views
    bool byCells;         // shown state by state
    double off = 0;       // how far the mass one loop on is from ratio times it
    double mass = 0;
    // By how many rungs a state strays past, above the fitted share or below
    // it: how far it strays and the share fitted, summed. A rung's remainder
    // follows from the states past it (see Remainder()).
    std::array<double, kRungs + 1> aboveGap{}, aboveFit{}, belowGap{}, belowFit{};
  };

  // The share by which the mass may stray, with `carried` unresolved.
  double Tolerance(double carried) const;
  // Starts checking the loop `length` from the next tick.
  void Start(std::int64_t tick, std::int64_t length, double ratio, bool byCells);
  // After a compared tick shown by cells: the states that held mass one loop
  // earlier and none now were not shown, so they count here; the row is left
  // empty for the next check.
  void ForgetRow();
  // Counts a state holding `now` at a compared tick and `before` one loop
  // earlier.
  void Weigh(double now, double before);
  // Counts a state that strays `gap` from its fitted share `fitted`, on the
  // side summed in `gaps` and `fits`.
  static void Stray(double gap, double fitted, std::array<double, kRungs + 1>& gaps,
                    std::array<double, kRungs + 1>& fits);
  // The mass one loop on beyond rung `rung`, from the sums Stray() kept.
  static double Remainder(std::size_t rung, const std::array<double, kRungs + 1>& gaps,
                          const std::array<double, kRungs + 1>& fits);
  std::optional<RepeatingTail> Finish(std::int64_t tick, double carried);
  // The tightest bound the rungs give on `tail`, with `future` still to
  // arrive, and how far apart it holds the chance; nothing where no rung
  // brackets the tail's ratio.
  std::optional<std::pair<TailBound, double>> Certify(const RepeatingTail& tail,
                                                      double future) const;

  std::size_t states_;
  std::int64_t width_;
  double stray_;
  std::vector<std::int64_t> lengths_;
  std::vector<Views> seen_;
  std::optional<Check> check_;
  // The mass over one ring of ticks, state by state, and by tick the states
  // that held any and all they held; empty between checks shown by cells.
  std::vector<double> kept_;
  std::vector<std::vector<std::uint32_t>> keptStates_;
  std::vector<double> keptMass_;
  bool keptHeldSlabs_ = false;  // whether a check shown slabs left rows in kept_
  // The tick being watched: its row of kept_, whether it is kept or compared,
  // and how much of what its row kept was compared so far.
  std::int64_t row_ = -1;
  bool watched_ = false;
  bool keeping_ = false;
  double consumed_ = 0;
  double closeness_ = 0;  // of the views
  double checked_ = 0;    // of the last check
  TailBound bound_;       // of the last tail found
  double boundStray_ = 0; // how far the bound holds it
};

}  // namespace korvane::lab
