#include "lab/carry.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <utility>

#include "lab/settle_watch.h"

namespace korvane::lab {

namespace {

constexpr std::int64_t kProgressTicks = 4096;
constexpr std::size_t kRun = 8;  // states looked over at once
constexpr double kLookingPerMove = 16;
constexpr std::size_t kRunsPerWord = 64;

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

// Doubles, all nought, on memory the kernel may back with huge pages: the
// carry writes all over a ring of tens of megabytes, and with small pages
// nearly every write misses the address cache, and every page faults once.
class HugeZeros {
 public:
  // Throws std::bad_alloc where there is no room.
  explicit HugeZeros(std::size_t count) {
    // A ring smaller than a huge page, as most are, is not worth one.
    const bool huge = count * sizeof(double) >= kHugePage;
    const std::size_t align = huge ? kHugePage : kCacheLine;
    const std::size_t bytes = (count * sizeof(double) + align - 1) / align * align;
    data_.reset(static_cast<double*>(std::aligned_alloc(align, bytes)));
    if (!data_) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (huge) madvise(data_.get(), bytes, MADV_HUGEPAGE);  // only a hint: fine if refused
#endif
    std::memset(data_.get(), 0, bytes);
  }
  double* data() { return data_.get(); }

 private:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static constexpr std::size_t kCacheLine = 64;
  struct Free {
    void operator()(double* p) const { std::free(p); }
  };
  std::unique_ptr<double[], Free> data_;
};

// Which runs of states hold mass at each tick of the ring, a bit a run, so
// that where mass is sparse a tick's empty runs are passed over a word at a
// time instead of being looked over.
class HeldRuns {
 public:
  HeldRuns(std::size_t ring, std::size_t runs)
      : words_((runs + kRunsPerWord - 1) / kRunsPerWord), bits_(ring * words_, 0) {}

  void Mark(std::size_t slot, std::size_t run) {
    bits_[slot * words_ + run / kRunsPerWord] |= std::uint64_t{1} << (run % kRunsPerWord);
  }
  // Calls `look(run)` for each run marked at `slot`, rising.
  template <typename Look>
  void LookOver(std::size_t slot, Look look) const {
    const std::uint64_t* words = bits_.data() + slot * words_;
    for (std::size_t w = 0; w < words_; ++w) {
      for (std::uint64_t b = words[w]; b != 0; b &= b - 1) {
        look(w * kRunsPerWord + static_cast<std::size_t>(std::countr_zero(b)));
      }
    }
  }
  // LookOver(), unmarking the runs: mass moved on from `slot` lands in
  // other slots, so none is marked here meanwhile.
  template <typename Look>
  void Take(std::size_t slot, Look look) {
    LookOver(slot, look);
    const auto words = bits_.begin() + static_cast<std::ptrdiff_t>(slot * words_);
    std::fill(words, words + static_cast<std::ptrdiff_t>(words_), 0);
  }

 private:
  std::size_t words_;  // per slot
  std::vector<std::uint64_t> bits_;
};

// The mass waiting at each tick of the clock, in a ring of ticks as wide as
// the longest move, each tick's mass laid out by state.
class Carrier {
 public:
  Carrier(const StateGraph& graph, const CarryUntil& until, double unit, const CarryTuning& tuning)
      : graph_(graph),
        until_(until),
        unit_(unit),
        tuning_(tuning),
        states_(static_cast<std::size_t>(graph.Size())),
        ring_(std::bit_ceil(static_cast<std::size_t>(graph.Widest()) + 1)),
        // Whole runs of states per tick, the last one padded with nothing.
        stride_((states_ + kRun - 1) / kRun * kRun),
        mass_(ring_ * stride_),
        ahead_(ring_),
        weights_(StateWeights(graph.Size())),
        watch_(states_, static_cast<std::int64_t>(ring_), until.tailStray,
               LoopLengths(graph, static_cast<std::int64_t>(ring_))) {}

  Carried Run(int startTicks) {
    Slot(startTicks)[graph_.First()] += 1.0;
    const std::int64_t mostTicks = until_.mostTicks;
    // Looking over a tick's states for mass costs far less than moving it.
    // It counts the same where only the marked runs are looked over, so the
    // carry ends where it would have.
    const double lookingOver = static_cast<double>(states_) / kLookingPerMove;
    std::int64_t tick = 0;
    for (; tick < mostTicks && carried_ > kResolvedEnough && work_ < until_.mostWork; ++tick) {
      work_ += lookingOver;
      if (until_.stop && until_.stop->load(std::memory_order_relaxed)) break;
      if (tick % kProgressTicks == 0) {
        Report(tick);
        LookOverAsSparseAs(tick, lookingOver);
      }
      Watch(tick);
      const auto tail =
          watch_.After(tick, Advance(tick), carried_, heldShare_ < tuning_.checkByCellsBelow);
      if (tail) {
        const double off = Unaccounted(tick + 1, *tail);
        if (off <= until_.tailStray) return WithTail(tick + 1, *tail);
        watch_.Refused(off);
      }
      if (KnowsWhatIsNeeded(tick)) break;
    }
    // Every mass still to arrive lands later than the last tick swept.
    while (!byTick_.empty() && byTick_.back() == 0) byTick_.pop_back();
    return {std::move(byTick_), tick + 1, std::max(carried_, 0.0), std::nullopt, std::nullopt};
  }

 private:
  std::size_t SlotIndex(std::int64_t tick) const { return static_cast<std::size_t>(tick) & (ring_ - 1); }
  double* Slot(std::int64_t tick) { return mass_.data() + SlotIndex(tick) * stride_; }

  // Shows the mass at `tick` to the watch when it checks a loop there: all of
  // it at once, or state by state where mass is, found as the carry finds it.
  // This and Advance() stay out of line: inlined into the loop over ticks,
  // they cost the moves their registers, and dense carries 20 % more time.
  [[gnu::noinline]] void Watch(std::int64_t tick) {
    if (!watch_.Watching(tick)) return;
    const double* slot = Slot(tick);
    if (!watch_.ByCells()) return watch_.Slab(slot);
    const auto see = [&](std::size_t run) {
      for (std::size_t s = run * kRun; s < std::min((run + 1) * kRun, states_); ++s) {
        if (slot[s] != 0) watch_.See(s, slot[s]);
      }
    };
    if (held_) return held_->LookOver(SlotIndex(tick), see);
    for (std::size_t run = 0; run < stride_ / kRun; ++run) {
      if (AnyMass(slot + run * kRun)) see(run);
    }
  }

  // Every kProgressTicks ticks: marks the runs that hold mass while it is
  // sparse, and stops marking once it is not. Either way the same states are
  // carried in the same order.
  void LookOverAsSparseAs(std::int64_t tick, double lookingOver) {
    // Each state that held mass counted one, each tick lookingOver besides.
    const double cells = work_ - std::exchange(workAtLastLook_, work_) - lookingOver * kProgressTicks;
    if (tick == 0) return;
    heldShare_ = cells / (static_cast<double>(states_) * kProgressTicks);
    const bool sparse = heldShare_ < tuning_.markBelow;
    if (!sparse) {
      held_.reset();
    } else if (!held_) {
      held_.emplace(ring_, stride_ / kRun);
      for (std::size_t slot = 0; slot < ring_; ++slot) {
        for (std::size_t run = 0; run < stride_; run += kRun) {
          if (AnyMass(mass_.data() + slot * stride_ + run)) held_->Mark(slot, run / kRun);
        }
      }
    }
  }

  // The share done at `tick`: of the way, in orders of magnitude, from all
  // the mass to what counts as resolved, of the closeness to a repeat, of
  // the most work allowed, or of the way to what is needed, whichever is
  // furthest. The mass leaves geometrically late in a carry, so its orders
  // of magnitude pace the carry where its share resolved would stand at 99 %
  // for the second half of it.
  void Report(std::int64_t tick) {
    if (!until_.progress) return;
    const double orders = std::log(std::clamp(carried_, kResolvedEnough, 1.0));
    const double resolving = orders / std::log(kResolvedEnough);
    share_ = std::max(
        {share_, resolving, watch_.Closeness(), work_ / until_.mostWork, NeededShare(tick)});
    until_.progress(share_);
  }

  // How far the carry has come to what is needed, 0 to 1: the nearer of
  // the chance and the amount.
  double NeededShare(std::int64_t tick) const {
    if (!until_.needed) return 0;
    const Needed& needed = *until_.needed;
    const double chance = needed.chance > 0 ? through_ / needed.chance : 1.0;
    const double amount =
        needed.amount > 0 ? static_cast<double>(tick) * unit_ / needed.amount : 1.0;
    return std::clamp(std::min(chance, amount), 0.0, 1.0);
  }

  // After the mass at `tick` moved on, its chance is known (every move takes
  // a tick or more): whether that is all that is needed, the chance through
  // it reaching what is, and the amount too.
  bool KnowsWhatIsNeeded(std::int64_t tick) {
    if (!until_.needed) return false;
    through_ += byTick_[static_cast<std::size_t>(tick)];
    return through_ >= until_.needed->chance &&
           static_cast<double>(tick) * unit_ >= until_.needed->amount;
  }

  // How far the mass the tail from `end` on holds is from the mass still to
  // arrive there. A tail is taken only within the chance it may stray by: a
  // shape fitted to very little mass could otherwise promise more than there
  // is.
  double Unaccounted(std::int64_t end, const RepeatingTail& tail) const {
    const auto at = byTick_.begin() + static_cast<std::ptrdiff_t>(end);
    const double arriving = carried_ + std::accumulate(at, byTick_.end(), 0.0);
    return std::abs(TailMass(end, tail) - arriving);
  }

  // All the chance the tail holds from `end` on: each loop `ratio` times the
  // one before, starting from the last loop carried.
  double TailMass(std::int64_t end, const RepeatingTail& tail) const {
    const auto at = byTick_.begin() + static_cast<std::ptrdiff_t>(end);
    return std::accumulate(at - tail.period, at, 0.0) * tail.ratio / (1.0 - tail.ratio);
  }

  // From `end` on, the chance at each tick follows the tail.
  Carried WithTail(std::int64_t end, const RepeatingTail& tail) {
    byTick_.resize(static_cast<std::size_t>(end), 0.0);
    const double sum = std::accumulate(byTick_.begin(), byTick_.end(), 0.0) + TailMass(end, tail);
    return {std::move(byTick_), end, std::max(1.0 - sum, 0.0), tail, watch_.Bound()};
  }

  // Moves the mass waiting at `tick` on by every move of its state.
  [[gnu::noinline]] Views Advance(std::int64_t tick) {
    const auto reachable = static_cast<std::size_t>(tick) + ring_;
    if (byTick_.size() < reachable) byTick_.resize(std::max(reachable, 2 * byTick_.size()), 0.0);
    double* slot = Slot(tick);
    for (std::size_t ahead = 0; ahead < ring_; ++ahead)
      ahead_[ahead] = Slot(tick + static_cast<std::int64_t>(ahead));
    goal_ = byTick_.data() + tick;
    Views views;
    if (held_) {
      held_->Take(SlotIndex(tick), [&](std::size_t run) { MoveRun<true>(tick, slot, run * kRun, views); });
    } else {
      // Mass is sparse at many ticks: runs of states without any are passed
      // over by their bits at once.
      for (std::size_t run = 0; run < stride_; run += kRun) {
        if (AnyMass(slot + run)) MoveRun<false>(tick, slot, run, views);
      }
    }
    Resolve();
    return views;
  }

  // Takes the mass that reached the goal this tick from carried_, once and
  // with its rounding carried over: taken move by move over millions of
  // ticks, the roundings (and the amounts too small to change carried_ at
  // all) added up to a few 10^-9, and the mass still to arrive read that
  // much more than the ticks held.
  void Resolve() {
    const double take = std::exchange(resolving_, 0.0) + rounding_;
    const double after = carried_ - take;
    rounding_ = take - (carried_ - after);
    carried_ = after;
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
    Sums sums{views.all, views.weighed, resolving_, work_};
    const double letGo = until_.letGo;
    for (std::size_t s = first; s < std::min(first + kRun, states_); ++s) {
      const double m = slot[s];
      if (m == 0) continue;
      slot[s] = 0;
      if (m < letGo && LetGo(m)) continue;
      sums.work += 1;
      sums.all += m;
      sums.weighed += m * weights_[s];
      MoveOn<marking>(tick, s, m, sums);
    }
    views.all = sums.all, views.weighed = sums.weighed, resolving_ = sums.resolving,
    work_ = sums.work;
  }

  // Whether mass `m`, below until_.letGo, is let go rather than carried: it
  // stays in carried_, so it counts as unresolved.
  bool LetGo(double m) {
    if (letGone_ + m > kLetGoAtMost) return false;
    letGone_ += m;
    return true;
  }

  static bool AnyMass(const double* run) {
    std::uint64_t bits = 0;
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kRun; ++j) bits |= std::bit_cast<std::uint64_t>(run[j]);
    return bits != 0;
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
          held_->Mark(SlotIndex(tick + move.ticks), static_cast<std::size_t>(move.to) / kRun);
      }
    }
  }

  const StateGraph& graph_;
  const CarryUntil& until_;
  double unit_;  // paid per tick
  CarryTuning tuning_;
  std::size_t states_;
  std::size_t ring_;  // a power of two
  std::size_t stride_;
  HugeZeros mass_;
  std::vector<double*> ahead_;  // the mass each number of ticks after the tick moved on
  double* goal_ = nullptr;      // byTick_ from the tick moved on
  std::vector<double> weights_;
  SettleWatch watch_;
  std::optional<HeldRuns> held_;  // while the mass is sparse
  double workAtLastLook_ = 0;
  std::vector<double> byTick_;
  double carried_ = 1.0;
  double through_ = 0;    // reached the goal by the last tick moved on, while needed
  double resolving_ = 0;  // reached the goal at the tick being moved on
  double rounding_ = 0;   // what carried_ has yet to lose to the goal
  double share_ = 0;
  double work_ = 0;  // see CarryUntil::mostWork
  double letGone_ = 0;
  double heldShare_ = 1;  // of the states, those holding mass at a tick, of late
};

}  // namespace

Carried CarryMass(const StateGraph& graph, int startTicks, const CarryUntil& until, double unit,
                  const CarryTuning& tuning) {
  return Carrier(graph, until, unit, tuning).Run(startTicks);
}

}  // namespace korvane::lab
