#pragma once

// Where a carry keeps the mass waiting at each tick of the clock: a ring of
// ticks as wide as the longest move, each tick's mass laid out by state in
// runs of kRun, with the runs that hold any marked while mass is sparse.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korvane::lab {

// Doubles, all nought, on memory the kernel may back with huge pages: the
// carry writes all over a ring of tens of megabytes, and with small pages
// nearly every write misses the address cache, and every page faults once.
class HugeZeros {
 public:
  // Throws std::bad_alloc where there is no room.
  explicit HugeZeros(std::size_t count);
  // The first of the doubles.
  double* data() { return data_.get(); }
  const double* data() const { return data_.get(); }

 private:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static constexpr std::size_t kCacheLine = 64;
  struct Free {
    void operator()(double* p) const;
  };
  std::unique_ptr<double[], Free> data_;
};

// Which runs of states hold mass at each tick of the ring, a bit a run, so
// that where mass is sparse a tick's empty runs are passed over a word at a
// time instead of being looked over.
class HeldRuns {
 public:
  // For `ring` slots of `runs` runs each, none marked.
  HeldRuns(std::size_t ring, std::size_t runs)
      : words_((runs + kRunsPerWord - 1) / kRunsPerWord), bits_(ring * words_, 0) {}

  // Marks `run` at `slot` as holding mass.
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
  static constexpr std::size_t kRunsPerWord = 64;
  std::size_t words_;  // per slot
  std::vector<std::uint64_t> bits_;
};

// The ring of ticks itself: its layout, its memory and, while mass is
// sparse, its marked runs.
class TickRing {
 public:
  static constexpr std::size_t kRun = 8;  // states looked over at once

  // For `states` states and moves of up to `widest` ticks. Throws
  // std::bad_alloc where there is no room.
  TickRing(std::size_t states, std::size_t widest)
      : states_(states),
        ring_(std::bit_ceil(widest + 1)),
        // Whole runs of states per tick, the last one padded with nothing.
        stride_((states + kRun - 1) / kRun * kRun),
        mass_(ring_ * stride_) {}

  // States per tick, padding left out.
  std::size_t States() const { return states_; }
  // Ticks the ring holds at once: a power of two.
  std::size_t Width() const { return ring_; }
  // States per tick, padding included: a whole number of runs.
  std::size_t Stride() const { return stride_; }
  // Where `tick` lies in the ring: ticks a whole ring apart share a slot.
  std::size_t SlotIndex(std::int64_t tick) const { return static_cast<std::size_t>(tick) & (ring_ - 1); }
  // The mass waiting at `tick`, by state.
  double* Slot(std::int64_t tick) { return mass_.data() + SlotIndex(tick) * stride_; }
  const double* Slot(std::int64_t tick) const { return mass_.data() + SlotIndex(tick) * stride_; }

  // The marked runs, while mass is sparse.
  HeldRuns* Held() { return held_ ? &*held_ : nullptr; }
  const HeldRuns* Held() const { return held_ ? &*held_ : nullptr; }
  // Starts marking (each run already holding mass marked) or stops; either
  // way the same runs are looked over in the same order.
  void MarkRuns(bool sparse);

  // Whether a run of kRun states from `run` holds any mass.
  static bool AnyMass(const double* run) {
    std::uint64_t bits = 0;
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kRun; ++j) bits |= std::bit_cast<std::uint64_t>(run[j]);
    return bits != 0;
  }

  // Calls `see(state, mass)` for each state holding mass at `tick`, rising.
  template <typename See>
  void ForEachHeld(std::int64_t tick, See see) const {
    const double* slot = Slot(tick);
    const auto seeRun = [&](std::size_t run) {
      for (std::size_t s = run * kRun; s < std::min((run + 1) * kRun, states_); ++s) {
        if (slot[s] != 0) see(s, slot[s]);
      }
    };
    if (held_) return held_->LookOver(SlotIndex(tick), seeRun);
    for (std::size_t run = 0; run < stride_ / kRun; ++run) {
      if (AnyMass(slot + run * kRun)) seeRun(run);
    }
  }

 private:
  std::size_t states_;
  std::size_t ring_;  // a power of two
  std::size_t stride_;
  HugeZeros mass_;
  std::optional<HeldRuns> held_;  // while the mass is sparse
};

// How many of a ring's states hold mass of late, judged every stretch of
// ticks from the work of carrying them, and whether the ring marks its runs
// for it: where few hold mass, marking costs less than it saves. Either way
// the same states are carried in the same order.
class RingDensity {
 public:
  // Judged every `stretch` ticks; marking below `markBelow` of the states
  // holding mass.
  RingDensity(std::int64_t stretch, double markBelow) : stretch_(stretch), markBelow_(markBelow) {}

  // At `tick`, a whole number of stretches, with `work` counting one for
  // each state that held mass at a tick so far and `overhead` for the ticks
  // of the last stretch besides: judges the share of the states that held
  // mass over the stretch, and has `ring` mark its runs below markBelow or
  // stop marking above it. At tick 0 only notes the work.
  void Look(TickRing& ring, std::int64_t tick, double work, double overhead);

  // The share last judged; 1 before any.
  double HeldShare() const { return heldShare_; }

 private:
  std::int64_t stretch_;
  double markBelow_;
  double workAtLastLook_ = 0;
  double heldShare_ = 1;
};

}  // namespace korvane::lab
