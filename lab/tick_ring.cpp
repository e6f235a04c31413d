/*
 * Allocates the zeroed ring and switches its run marks on or off as density changes: Look derives
 * the share of states holding mass from a running work count, and MarkRuns acts on it.
 */
#include "lab/tick_ring.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace korvane::lab {

HugeZeros::HugeZeros(std::size_t count) {
  // A ring smaller than a huge page, as most are, is not worth one.
  const bool huge = count * sizeof(double) >= kHugePage;
  const std::size_t align = huge ? kHugePage : kCacheLine;
  // aligned_alloc wants a whole multiple of the alignment: 100 doubles take 800 bytes, rounded up
  // to 832 at 64.
  const std::size_t bytes = (count * sizeof(double) + align - 1) / align * align;
  data_.reset(static_cast<double*>(std::aligned_alloc(align, bytes)));
  if (!data_) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  if (huge) madvise(data_.get(), bytes, MADV_HUGEPAGE);  // only a hint: fine if refused
#endif
  std::memset(data_.get(), 0, bytes);
}

void HugeZeros::Free::operator()(double* p) const { std::free(p); }

void TickRing::MarkRuns(bool sparse) {
  if (!sparse) return held_.reset();
  if (held_) return;
  held_.emplace(ring_, stride_ / kRun);
  for (std::size_t slot = 0; slot < ring_; ++slot) {
    for (std::size_t run = 0; run < stride_; run += kRun) {
      if (AnyMass(mass_.data() + slot * stride_ + run)) held_->Mark(slot, run / kRun);
    }
  }
}

void RingDensity::Look(TickRing& ring, std::int64_t tick, double work, double overhead) {
  // Exchanged before the tick 0 return, so the first stretch counts from there. Work up by 4000,
  // no overhead, 1000 states and 16 ticks give 0.25.
  const double cells = work - std::exchange(workAtLastLook_, work) - overhead;
  if (tick == 0) return;
  heldShare_ = cells / (static_cast<double>(ring.States()) * static_cast<double>(stretch_));
  ring.MarkRuns(heldShare_ < markBelow_);
}

}  // namespace korvane::lab
