#include "lab/settle_watch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace korvane::lab {

namespace {

// How closely the mass must repeat, one loop on, for the rest to follow: the
// share by which it may differ from the loop before, state by state, or,
// times the mass still carried, the chance by which it may.
constexpr double kSettled = 1e-10;
// The rungs above and below the fitted ratio, as shares of it: from exactly
// it out to a hundredth off.
constexpr std::array<double, SettleWatch::kRungs> kRungShares{0, 1e-12, 1e-10, 1e-8, 1e-6, 1e-4, 1e-2};

// The chance all the loops of a tail with `ratio` hold, per unit of the
// loop it starts from.
double Loops(double ratio) { return ratio / (1 - ratio); }

// A loop is stretched to a whole number of itself no shorter than this share
// of the ticks watched: the bound a loop proves on the ratio, and so on every
// later loop, tightens with the number of loops it spans, and its check is
// spread over more ticks.
constexpr std::int64_t kLoopShare = 16;

std::int64_t Stretched(std::int64_t shortest, std::int64_t watched) {
  const std::int64_t least = std::max(shortest, watched / kLoopShare);
  return shortest * ((least + shortest - 1) / shortest);
}

// A loop that keeps more than this of the mass resolves nothing worth a tail:
// the mass never leaves.
constexpr double kLeavesNothing = 1.0 - 1e-15;

// How far the views over the `width` ticks up to `tick` are from `ratio`
// times those one loop of `length` earlier, as a share; the ratio is fitted.
struct Repeat {
  double ratio = 0;
  double misfit = 1;
};

Repeat Compare(const std::vector<Views>& seen, std::int64_t tick, std::int64_t length,
               std::int64_t width) {
  double now = 0, before = 0;
  for (std::int64_t t = tick - width + 1; t <= tick; ++t) {
    now += seen[static_cast<std::size_t>(t)].all;
    before += seen[static_cast<std::size_t>(t - length)].all;
  }
  if (before <= 0 || now <= 0) return {};
  Repeat r{now / before, 0};
  double weighedNow = 0;
  for (std::int64_t t = tick - width + 1; t <= tick; ++t) {
    const Views& a = seen[static_cast<std::size_t>(t)];
    const Views& b = seen[static_cast<std::size_t>(t - length)];
    r.misfit += std::abs(a.all - r.ratio * b.all) + std::abs(a.weighed - r.ratio * b.weighed);
    weighedNow += a.weighed;
  }
  r.misfit /= now + weighedNow;
  return r;
}

// How near a stray of `misfit` is to `tolerance`, in orders of magnitude
// from the whole: 0 to 1, where 1 is within it.
double Nearness(double misfit, double tolerance) {
  return std::clamp(std::log(misfit) / std::log(tolerance), 0.0, 1.0);
}

}  // namespace

SettleWatch::SettleWatch(std::size_t states, std::int64_t width, double stray,
                         std::vector<std::int64_t> lengths)
    : states_(states), width_(width), stray_(stray), lengths_(std::move(lengths)) {}

std::optional<RepeatingTail> SettleWatch::Observe(std::int64_t tick, const TickRing& ring,
                                                  const Views& before, double carried, bool byCells) {
  std::optional<RepeatingTail> tail;
  if (tick > 0) tail = After(tick - 1, before, carried, byCells);
  // A tail refused goes on watching from this tick, as a check started there.
  if (Watching(tick)) {
    if (!check_->byCells) {
      Slab(ring.Slot(tick));
    } else {
      ring.ForEachHeld(tick, [this](std::size_t state, double m) { See(state, m); });
    }
  }
  return tail;
}

bool SettleWatch::Watching(std::int64_t tick) {
  if (!check_) return false;
  const std::int64_t i = tick - check_->from;
  row_ = i < width_ ? i : i - check_->length;
  keeping_ = i < width_;
  consumed_ = 0;
  watched_ = row_ >= 0 && row_ < width_;
  return watched_;
}

void SettleWatch::Slab(const double* slot) {
  double* old = kept_.data() + static_cast<std::size_t>(row_) * states_;
  if (keeping_) return void(std::copy(slot, slot + states_, old));
  for (std::size_t state = 0; state < states_; ++state) {
    if (slot[state] != 0 || old[state] != 0) Weigh(slot[state], old[state]);
  }
}

void SettleWatch::Weigh(double now, double before) {
  const double fitted = check_->ratio * before;
  const double off = now - fitted;
  check_->off += std::abs(off);
  check_->mass += now;
  if (off > 0) Stray(off, fitted, check_->aboveGap, check_->aboveFit);
  if (off < 0) Stray(-off, fitted, check_->belowGap, check_->belowFit);
}

void SettleWatch::Stray(double gap, double fitted, std::array<double, kRungs + 1>& gaps,
                        std::array<double, kRungs + 1>& fits) {
  // Counted down from the farthest rung: a state far off, as most are until
  // the mass settles, passes it at once.
  std::size_t passed = kRungs;
  while (passed > 0 && gap <= fitted * kRungShares[passed - 1]) --passed;
  gaps[passed] += gap;
  fits[passed] += fitted;
}

double SettleWatch::Remainder(std::size_t rung, const std::array<double, kRungs + 1>& gaps,
                              const std::array<double, kRungs + 1>& fits) {
  // A state past the rung strays beyond it by its gap less the rung's share
  // of its fitted mass.
  double beyond = 0;
  for (std::size_t passed = rung + 1; passed <= kRungs; ++passed)
    beyond += gaps[passed] - kRungShares[rung] * fits[passed];
  return std::max(beyond, 0.0);
}

void SettleWatch::See(std::size_t state, double m) {
  double& old = kept_[static_cast<std::size_t>(row_) * states_ + state];
  if (keeping_) {
    old = m;
    keptStates_[static_cast<std::size_t>(row_)].push_back(static_cast<std::uint32_t>(state));
    keptMass_[static_cast<std::size_t>(row_)] += m;
    return;
  }
  Weigh(m, old);
  consumed_ += old;  // ForgetRow() empties the row
}

std::optional<RepeatingTail> SettleWatch::After(std::int64_t tick, const Views& views,
                                                double carried, bool byCells) {
  if (stray_ <= 0) return std::nullopt;  // no tail asked for, however the mass repeats
  if (std::exchange(watched_, false) && !keeping_ && check_->byCells) ForgetRow();
  seen_.push_back(views);
  if (check_ && tick + 1 == check_->from + check_->length + width_) return Finish(tick, carried);
  if (check_ || (tick + 1) % width_ != 0) return std::nullopt;
  for (const std::int64_t shortest : lengths_) {
    const std::int64_t length = Stretched(shortest, tick + 1);
    if (tick + 1 < length + width_) continue;
    const Repeat r = Compare(seen_, tick, length, width_);
    closeness_ = std::max(closeness_, Nearness(r.misfit, Tolerance(carried)));
    if (r.misfit > Tolerance(carried) || r.ratio >= kLeavesNothing) continue;
    Start(tick, length, r.ratio, byCells);
    break;
  }
  return std::nullopt;
}

void SettleWatch::Refused(double off) { checked_ = std::min(checked_, Nearness(off, stray_)); }

double SettleWatch::Tolerance(double carried) const { return std::max(kSettled, stray_ / carried); }

void SettleWatch::Start(std::int64_t tick, std::int64_t length, double ratio, bool byCells) {
  check_ = Check{tick + 1, length, ratio, byCells};
  // A check shown state by state needs every row empty, as it leaves them.
  if (byCells && keptHeldSlabs_) std::fill(kept_.begin(), kept_.end(), 0.0);
  keptHeldSlabs_ = !byCells;
  kept_.resize(states_ * static_cast<std::size_t>(width_));
  keptStates_.resize(static_cast<std::size_t>(width_));
  keptMass_.assign(static_cast<std::size_t>(width_), 0.0);
}

void SettleWatch::ForgetRow() {
  const auto r = static_cast<std::size_t>(row_);
  // Each such state holds nought now: below every rung by its fitted share.
  const double gone = check_->ratio * std::max(keptMass_[r] - consumed_, 0.0);
  check_->off += gone;
  check_->belowGap[kRungs] += gone;
  check_->belowFit[kRungs] += gone;
  for (const std::uint32_t state : keptStates_[r]) kept_[r * states_ + state] = 0;
  keptStates_[r].clear();
  keptMass_[r] = 0;
}

std::optional<RepeatingTail> SettleWatch::Finish(std::int64_t tick, double carried) {
  const Repeat views = Compare(seen_, tick, check_->length, width_);
  const double tolerance = Tolerance(carried);
  const RepeatingTail tail{check_->length, views.ratio};
  const auto certified = Certify(tail, carried);
  const bool repeats = check_->mass > 0 && views.ratio < kLeavesNothing && certified &&
                       std::abs(views.ratio - check_->ratio) <= tolerance * check_->ratio;
  if (check_->mass > 0) checked_ = Nearness(check_->off / check_->mass, tolerance);
  check_.reset();
  if (!repeats) return std::nullopt;
  bound_ = certified->first;
  boundStray_ = certified->second;
  return tail;
}

// Loop k of the tail holds ratio^k times the loop it starts from, whose
// chance `future` / Loops(ratio) is; a bounding tail strays from it by the
// difference of their sums and its remainders, carried on over every loop.
std::optional<std::pair<TailBound, double>> SettleWatch::Certify(const RepeatingTail& tail,
                                                                 double future) const {
  if (!(tail.ratio > 0)) return std::nullopt;
  const double loop = future / Loops(tail.ratio);
  double highWidth = std::numeric_limits<double>::infinity(), lowWidth = highWidth;
  TailBound bound;
  for (std::size_t i = 0; i < kRungs; ++i) {
    const double high = check_->ratio * (1 + kRungShares[i]);
    if (high >= tail.ratio && high < 1) {
      const double over = Remainder(i, check_->aboveGap, check_->aboveFit) / (1 - high);
      const double width = loop * (Loops(high) - Loops(tail.ratio)) + over;
      if (width < highWidth) highWidth = width, bound.highRatio = high, bound.over = over;
    }
    const double low = check_->ratio * (1 - kRungShares[i]);
    if (low <= tail.ratio) {
      const double under = Remainder(i, check_->belowGap, check_->belowFit) / (1 - low);
      const double width = loop * (Loops(tail.ratio) - Loops(low)) + under;
      if (width < lowWidth) lowWidth = width, bound.lowRatio = low, bound.under = under;
    }
  }
  if (!std::isfinite(std::max(highWidth, lowWidth))) return std::nullopt;
  return std::pair{bound, std::max(highWidth, lowWidth)};
}

}  // namespace korvane::lab
