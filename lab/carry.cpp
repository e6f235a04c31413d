#include "lab/carry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "lab/carry_limits.h"
#include "lab/effort_gauges.h"
#include "lab/paid_distribution.h"
#include "lab/settle_watch.h"
#include "lab/tick_ring.h"

namespace korvane::lab {

namespace {

constexpr std::int64_t kProgressTicks = 4096;
constexpr std::size_t kRun = TickRing::kRun;
constexpr double kLookingPerMove = 16;
// A tail refused for what is needed is tried again once its bound holds it
// this much closer.
constexpr double kTryAgainBelow = 0.5;

// Weighs the states unevenly and without pattern, the same in every run.
std::vector<double> StateWeights(int states) {
  std::vector<double> w(static_cast<std::size_t>(states));
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
  constexpr double kSpread = 1.0 / 1024;
  for (std::size_t s = 0; s < w.size(); ++s) w[s] = 1.0 + static_cast<double>(((s + 1) * kMix) >> 54) * kSpread;
  return w;
}

// The loop lengths to test: whole multiples of each loop period no shorter
// than `least` ticks, so that a loop on the mass sits on the same ticks.
std::vector<std::int64_t> LoopLengths(const StateGraph& graph, std::int64_t least) {
  std::vector<std::int64_t> lengths;
  for (const int p : graph.LoopPeriods()) lengths.push_back(p * ((least + p - 1) / p));
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
  return lengths;
}

// The mass not yet resolved, taken from as it reaches the goal, and what of
// it was let go.
struct Unresolved {
  double carried = 1.0;  // not yet resolved
  double resolving = 0;  // reached the goal at the tick being moved on
  double rounding = 0;   // what `carried` has yet to lose to the goal
  double letGone = 0;    // let go so far (see CarryUntil::letGo)

  // Takes the mass that reached the goal this tick from `carried`, once and
  // with its rounding carried over: taken move by move over millions of
  // ticks, the roundings (and the amounts too small to change `carried` at
  // all) added up to a few 10^-9, and the mass still to arrive read that
  // much more than the ticks held.
  void Resolve() {
    const double take = std::exchange(resolving, 0.0) + rounding;
    const double after = carried - take;
    rounding = take - (carried - after);
    carried = after;
  }

  // Whether mass `m`, below CarryUntil::letGo, is let go rather than
  // carried: it stays in `carried`, so it counts as unresolved.
  bool LetGo(double m) {
    if (letGone + m > kLetGoAtMost) return false;
    letGone += m;
    return true;
  }
};

// Carries the mass tick by tick: each tick it shows the watch the mass about
// to move on, then moves it on by every move of its state.
class Carrier {
 public:
  Carrier(const StateGraph& graph, const CarryUntil& until, double unit, const CarryTuning& tuning,
          const Effort& effort)
      : graph_(graph),
        until_(until),
        checkByCellsBelow_(tuning.checkByCellsBelow),
        unit_(unit),
        limits_(until, unit, effort),
        gauge_(effort, until, unit),
        density_(kProgressTicks, tuning.markBelow),
        states_(static_cast<std::size_t>(graph.Size())),
        ring_(states_, static_cast<std::size_t>(graph.Widest())),
        ahead_(ring_.Width()),
        weights_(StateWeights(graph.Size())),
        watch_(states_, static_cast<std::int64_t>(ring_.Width()), until.tailStray,
               LoopLengths(graph, static_cast<std::int64_t>(ring_.Width()))) {}

  Carried Run(int startTicks) {
    ring_.Slot(startTicks)[graph_.First()] += 1.0;
    // Looking over a tick's states for mass costs far less than moving it.
    // It counts the same where only the marked runs are looked over, so the
    // carry ends where it would have.
    const double lookingOver = static_cast<double>(states_) / kLookingPerMove;
    Views moved;  // the tick before, as it moved on
    std::int64_t tick = 0;
    std::optional<EffortEnd> end;
    for (;; ++tick) {
      const bool byCells = density_.HeldShare() < checkByCellsBelow_;
      if (const auto tail = watch_.Observe(tick, ring_, moved, mass_.carried, byCells)) {
        const double off = Unaccounted(tick, *tail);
        if (off <= until_.tailStray && CloseEnough(tick, *tail)) return WithTail(tick, *tail, std::move(byTick_));
        watch_.Refused(std::max(off, watch_.Stray()));
      }
      if (tick > 0 && limits_.KnowsWhatIsNeeded(tick - 1, byTick_[static_cast<std::size_t>(tick - 1)])) {
        --tick;  // the last tick moved on
        end = EffortEnd::Complete;
        break;
      }
      if ((end = limits_.EndsAt(tick, mass_.carried, work_))) break;
      // Each state holding mass counts one, each tick lookingOver besides.
      work_ += lookingOver;
      if (tick % kProgressTicks == 0) {
        gauge_.Report({tick, mass_.carried, limits_.Through(), work_, watch_.Closeness()});
        density_.Look(ring_, tick, work_, lookingOver * kProgressTicks);
      }
      moved = Advance(tick);
    }
    // Every mass still to arrive lands later than the last tick swept.
    while (!byTick_.empty() && byTick_.back() == 0) byTick_.pop_back();
    return {std::move(byTick_), tick + 1, std::max(mass_.carried, 0.0), std::nullopt, std::nullopt, *end};
  }

 private:
  // How far the mass the tail from `end` on holds is from the mass still to
  // arrive there. A tail is taken only within the chance it may stray by: a
  // shape fitted to very little mass could otherwise promise more than there
  // is.
  double Unaccounted(std::int64_t end, const RepeatingTail& tail) const {
    const auto at = byTick_.begin() + static_cast<std::ptrdiff_t>(end);
    const double arriving = mass_.carried + std::accumulate(at, byTick_.end(), 0.0);
    return std::abs(TailMass(byTick_, end, tail) - arriving);
  }

  // Whether the tail from `end` on, as its bound holds it, is close enough:
  // every later chance within the stray allowed, or, where what is needed is
  // known, every figure read within the share allowed. Trying the latter is
  // a pass over every tick carried, so a tail is tried only once its bound is
  // within the share (a percentile in the tail needs a much closer one) and
  // again only once the bound has halved.
  bool CloseEnough(std::int64_t end, const RepeatingTail& tail) {
    if (watch_.Stray() <= until_.tailStray) return true;
    if (!until_.needed || watch_.Stray() > std::min(until_.tailShare, kTryAgainBelow * triedStray_))
      return false;
    triedStray_ = watch_.Stray();
    const auto carried = byTick_.begin() + static_cast<std::ptrdiff_t>(end);
    Carried c = WithTail(end, tail, std::vector<double>(byTick_.begin(), carried));
    const PaidDistribution answer(unit_, std::move(c.byTick), c.known, c.unresolved, c.tail, c.bound);
    return answer.Proves(*until_.needed, until_.tailShare, until_.tailStray);
  }

  // All the chance the tail holds from `end` on: each loop `ratio` times the
  // one before, starting from the last loop carried in `byTick`.
  static double TailMass(const std::vector<double>& byTick, std::int64_t end, const RepeatingTail& tail) {
    const auto at = byTick.begin() + static_cast<std::ptrdiff_t>(end);
    return tail.Beyond(std::accumulate(at - tail.period, at, 0.0));
  }

  // The mass carried to the goal by tick, `byTick`, up to `end`, and from
  // there on the tail.
  Carried WithTail(std::int64_t end, const RepeatingTail& tail, std::vector<double> byTick) const {
    byTick.resize(static_cast<std::size_t>(end), 0.0);
    const double sum = std::accumulate(byTick.begin(), byTick.end(), 0.0) + TailMass(byTick, end, tail);
    return {std::move(byTick), end, std::max(1.0 - sum, 0.0), tail, watch_.Bound(), EffortEnd::Complete};
  }

  // Moves the mass waiting at `tick` on by every move of its state.
  [[gnu::noinline]] Views Advance(std::int64_t tick) {
    const std::size_t width = ring_.Width();
    const auto reachable = static_cast<std::size_t>(tick) + width;
    if (byTick_.size() < reachable) byTick_.resize(std::max(reachable, 2 * byTick_.size()), 0.0);
    double* slot = ring_.Slot(tick);
    for (std::size_t ahead = 0; ahead < width; ++ahead)
      ahead_[ahead] = ring_.Slot(tick + static_cast<std::int64_t>(ahead));
    goal_ = byTick_.data() + tick;
    held_ = ring_.Held();
    Views views;
    if (held_) {
      held_->Take(ring_.SlotIndex(tick), [&](std::size_t run) { MoveRun<true>(tick, slot, run * kRun, views); });
    } else {
      // Mass is sparse at many ticks: runs of states without any are passed
      // over by their bits at once.
      for (std::size_t run = 0; run < ring_.Stride(); run += kRun) {
        if (TickRing::AnyMass(slot + run)) MoveRun<false>(tick, slot, run, views);
      }
    }
    mass_.Resolve();
    return views;
  }

  // What moving mass on adds up, held in locals while a run of states is
  // moved: held in members, each sum would be read again after every store
  // of mass (a double that might be one of them). Added in the same order
  // either way.
  struct Sums {
    double all;
    double weighed;
    double resolving;
    double work;
  };

  // Moves on the mass of the run of states from `first`, in their order;
  // `marking` the runs it lands in while mass is sparse.
  template <bool marking>
  void MoveRun(std::int64_t tick, double* slot, std::size_t first, Views& views) {
    Sums sums{views.all, views.weighed, mass_.resolving, work_};
    const double letGo = until_.letGo;
    for (std::size_t s = first; s < std::min(first + kRun, states_); ++s) {
      const double m = slot[s];
      if (m == 0) continue;
      slot[s] = 0;
      if (m < letGo && mass_.LetGo(m)) continue;
      sums.work += 1;
      sums.all += m;
      sums.weighed += m * weights_[s];
      MoveOn<marking>(tick, s, m, sums);
    }
    views.all = sums.all, views.weighed = sums.weighed, mass_.resolving = sums.resolving,
    work_ = sums.work;
  }

  template <bool marking>
  void MoveOn(std::int64_t tick, std::size_t state, double m, Sums& sums) {
    for (const Move& move : graph_.Moves(static_cast<int>(state))) {
      if (move.to < 0) {
        goal_[move.ticks] += m * move.p;
        sums.resolving += m * move.p;
      } else {
        ahead_[static_cast<std::size_t>(move.ticks)][move.to] += m * move.p;
        if constexpr (marking)
          held_->Mark(ring_.SlotIndex(tick + move.ticks), static_cast<std::size_t>(move.to) / kRun);
      }
    }
  }

  const StateGraph& graph_;
  const CarryUntil& until_;
  double checkByCellsBelow_;  // see CarryTuning
  double unit_;               // paid per tick
  CarryLimits limits_;
  CarryGauge gauge_;
  RingDensity density_;
  std::size_t states_;
  TickRing ring_;
  std::vector<double*> ahead_;  // the mass each number of ticks after the tick moved on
  double* goal_ = nullptr;      // byTick_ from the tick moved on
  HeldRuns* held_ = nullptr;    // the ring's marked runs at the tick moved on, if any
  std::vector<double> weights_;
  SettleWatch watch_;
  std::vector<double> byTick_;
  Unresolved mass_;
  double work_ = 0;  // see CarryUntil::mostWork
  double triedStray_ = std::numeric_limits<double>::infinity();  // of the last tail tried for what is needed
};

}  // namespace

Carried CarryMass(const StateGraph& graph, int startTicks, const CarryUntil& until, double unit,
                  const CarryTuning& tuning, const Effort& effort) {
  return Carrier(graph, until, unit, tuning, effort).Run(startTicks);
}

}  // namespace korvane::lab
