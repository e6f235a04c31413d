/*
 * Nested work reports its own 0 to 1, which is mapped onto the part of the whole line it was
 * given; slices and steps are copies sharing one stop flag.
 */
#include "lab/effort.h"

#include <algorithm>
#include <utility>

namespace korvane::lab {

Effort::Effort(const std::atomic<bool>* stop, Sink sink) : stop_(stop), sink_(std::move(sink)) {}

void Effort::Report(double share) const {
  if (sink_) sink_(from_ + width_ * std::clamp(share, 0.0, 1.0), step_);
}

Effort Effort::Slice(double from, double to) const {
  Effort slice = *this;
  // Ranges compose: the slice 0.5 to 1 of a slice covering 0 to 0.1 starts at 0.05 with width
  // 0.05.
  slice.from_ = from_ + width_ * from;
  slice.width_ = width_ * (to - from);
  return slice;
}

Effort Effort::Step(int step) const {
  Effort stepped = *this;
  stepped.step_ = step;
  return stepped;
}

}  // namespace korvane::lab
