#include "lab/paid_distribution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "lab/percentiles.h"

namespace korvane::lab {

namespace {

// The first tick at which `through` (rising) reaches q, within [from, to).
std::optional<std::int64_t> FirstReaching(const std::vector<double>& through, std::int64_t from,
                                          std::int64_t to, double q, double less = 0, double scale = 1) {
  const auto begin = through.begin() + from, end = through.begin() + to;
  const auto at = std::partition_point(begin, end, [&](double t) { return scale * (t - less) < q; });
  if (at == end) return std::nullopt;
  return static_cast<std::int64_t>(at - through.begin());
}

}  // namespace

PaidDistribution::PaidDistribution(double unit, std::vector<double> byTick, std::int64_t known,
                                   double unresolved, std::optional<RepeatingTail> tail,
                                   std::optional<TailBound> bound, EffortEnd end)
    : unit_(unit),
      byTick_(std::move(byTick)),
      known_(known),
      unresolved_(unresolved),
      tail_(tail),
      bound_(bound),
      end_(end) {
  if (tail_ && (tail_->period <= 0 || tail_->period > Ticks() || !(tail_->ratio >= 0 && tail_->ratio < 1)))
    throw std::invalid_argument("a repeating tail must be a loop of the ticks carried, shrinking");
  if (bound_ && (!tail_ || !(bound_->lowRatio > 0 && bound_->lowRatio <= tail_->ratio) ||
                 !(tail_->ratio <= bound_->highRatio && bound_->highRatio < 1) ||
                 !(bound_->under >= 0 && bound_->over >= 0)))
    throw std::invalid_argument("a tail's bound must bracket its ratio below 1");
  through_.resize(byTick_.size());
  // Added in order, non-negative terms: every running sum is at most the last.
  std::partial_sum(byTick_.begin(), byTick_.end(), through_.begin());
  whole_ = (through_.empty() ? 0.0 : through_.back()) + TailMass() + unresolved_;
}

bool PaidDistribution::Complete() const { return tail_.has_value() || unresolved_ <= kResolvedEnough; }

double PaidDistribution::At(std::int64_t tick) const {
  if (tick < 0) return 0;
  if (tick < Ticks()) return Share(byTick_[static_cast<std::size_t>(tick)]);
  if (!tail_) return 0;
  const std::int64_t loops = (tick - Ticks()) / tail_->period + 1;
  return Share(std::pow(tail_->ratio, static_cast<double>(loops)) *
               byTick_[static_cast<std::size_t>(tick - loops * tail_->period)]);
}

// Loop k of the tail (k >= 1) holds ratio^k times the last loop carried.
struct TailSums {
  double before;  // everything carried
  double loop;    // the last loop carried
  double ratio;
  // Everything through the end of loop k: -expm1 is at most 1, so it never
  // passes All(), which multiplies in the same order.
  double Through(double k) const { return before + Loops(-std::expm1(k * std::log(ratio))); }
  // Everything, every loop of the tail included.
  double All() const { return before + Loops(1.0); }
  // `share` of all the loops' mass.
  double Loops(double share) const { return loop * ratio * share / (1 - ratio); }
};

double PaidDistribution::ThroughTick(std::int64_t tick, double ratio) const {
  if (tick < 0 || byTick_.empty()) return 0;
  if (tick < Ticks()) return through_[static_cast<std::size_t>(tick)];
  if (!tail_) return through_.back();
  const std::int64_t start = Ticks() - tail_->period;
  const auto partial = [&](std::int64_t n) {  // the first n ticks of the last loop carried
    return n == 0 ? 0.0 : through_[static_cast<std::size_t>(start + n - 1)] - (start > 0 ? through_[static_cast<std::size_t>(start - 1)] : 0.0);
  };
  const TailSums sums{through_.back(), partial(tail_->period), ratio};
  const std::int64_t beyond = tick - Ticks() + 1;
  const std::int64_t loops = beyond / tail_->period;
  const double within = sums.Through(static_cast<double>(loops)) +
                        std::pow(ratio, static_cast<double>(loops + 1)) * partial(beyond % tail_->period);
  // Part of a loop never holds more than the whole loop, however it rounds.
  return std::min(within, sums.Through(static_cast<double>(loops + 1)));
}

double PaidDistribution::TailMass() const {
  if (!tail_) return 0;
  const std::int64_t start = Ticks() - tail_->period;
  const double beforeLoop = start > 0 ? through_[static_cast<std::size_t>(start - 1)] : 0.0;
  return tail_->Beyond(through_.back() - beforeLoop);
}

double PaidDistribution::Share(double mass) const { return whole_ > 0 ? mass / whole_ : 0.0; }

double PaidDistribution::Within(double amount) const { return Share(MassWithin(amount)); }

double PaidDistribution::MassWithin(double amount) const {
  if (amount < 0) return 0;
  return ThroughTick(LastTickWithin(amount));
}

std::int64_t PaidDistribution::LastTickWithin(double amount) const {
  constexpr double kFarthest = 1e18;  // ticks: past any distribution's end
  const double ticks = std::floor(amount / unit_);
  if (ticks >= kFarthest) return std::numeric_limits<std::int64_t>::max() / 2;
  auto tick = static_cast<std::int64_t>(ticks);
  // The tick's amount must not pass `amount` when multiplied back.
  while (static_cast<double>(tick) * unit_ > amount) --tick;
  while (static_cast<double>(tick + 1) * unit_ <= amount) ++tick;
  return tick;
}

ChanceRange PaidDistribution::CertainMassWithin(double amount) const {
  if (amount < 0) return {0, 0};
  const std::int64_t tick = LastTickWithin(amount);
  // What was carried through `tick`, the tail left out.
  const double carried = ThroughTick(std::min(tick, Ticks() - 1));
  // Mass still to arrive lands after every tick known, never within one.
  if (tick < std::min(known_, Ticks()) || (tail_ && tick < Ticks())) return {carried, carried};
  if (!tail_) return {carried, carried + unresolved_};
  if (!bound_) return {carried, whole_};  // an unproven tail: the rest may land anywhere
  const double low = ThroughTick(tick, bound_->lowRatio) - bound_->under;
  const double high = ThroughTick(tick, bound_->highRatio) + bound_->over + unresolved_;
  return {std::max(low, carried), std::min(high, std::max(whole_, 1.0))};
}

ChanceRange PaidDistribution::CertainWithin(double amount, double error) const {
  // The amounts on the clock are within `error` of the true ones: all that
  // truly costs `amount` or less costs at most amount / (1 - error) on the
  // clock, and all that costs at most amount / (1 + error) there truly does.
  const double low = CertainMassWithin(amount / (1 + error)).low;
  const double high = CertainMassWithin(amount / (1 - error)).high;
  return {std::clamp(Share(low), 0.0, 1.0), std::clamp(Share(high), 0.0, 1.0)};
}

double PaidDistribution::KnownUpTo() const {
  return Complete() ? std::numeric_limits<double>::infinity() : static_cast<double>(known_ - 1) * unit_;
}

std::optional<double> PaidDistribution::KnownWithin(double amount) const {
  if (amount <= KnownUpTo()) return Within(amount);
  return std::nullopt;
}

ChanceRange PaidDistribution::WithinRange(double amount) const {
  if (const auto known = KnownWithin(amount)) return {*known, *known};
  // The unresolved mass reaches the goal after the last tick carried, if
  // ever: later than the chance already counted, perhaps within `amount`.
  const double low = MassWithin(amount);
  return {Share(low), Share(low + unresolved_)};
}

std::optional<double> PaidDistribution::Percentile(double q) const {
  const auto tick = FirstTickReaching(q * whole_, tail_ ? tail_->ratio : 0);
  if (!tick) return std::nullopt;
  return static_cast<double>(*tick) * unit_;
}

std::optional<AmountRange> PaidDistribution::CertainPercentile(double q, double error) const {
  const double target = q * whole_;  // the share q of all the mass
  const std::int64_t known = Complete() ? Ticks() : std::min(known_, Ticks());
  std::optional<std::int64_t> low = FirstReaching(through_, 0, known, target), high = low;
  if (!low && tail_ && bound_) {
    // Past the ticks carried, the chance lies between the bounding tails.
    low = FirstTickReaching(target - bound_->over - unresolved_, bound_->highRatio);
    high = FirstTickReaching(target + bound_->under, bound_->lowRatio);
    // A loosened target may be met at once: never before the tail begins.
    if (low) low = std::max(*low, Ticks());
  }
  if (!low || !high) return std::nullopt;
  return AmountRange{static_cast<double>(*low) * unit_ * (1 - error),
                     static_cast<double>(*high) * unit_ * (1 + error)};
}

std::optional<std::int64_t> PaidDistribution::FirstTickReaching(double target, double ratio) const {
  const std::int64_t known = Complete() ? Ticks() : std::min(known_, Ticks());
  if (auto tick = FirstReaching(through_, 0, known, target)) return *tick;
  if (!tail_ || byTick_.empty()) return std::nullopt;
  const std::int64_t start = Ticks() - tail_->period;
  const double beforeLoop = start > 0 ? through_[static_cast<std::size_t>(start - 1)] : 0.0;
  const TailSums sums{through_.back(), through_.back() - beforeLoop, ratio};
  // The first loop k whose end reaches the target: from the closed form, then checked.
  const double need = 1 - (target - sums.before) * (1 - sums.ratio) / (sums.loop * sums.ratio);
  if (!(sums.loop > 0) || need <= 0 || target > sums.All()) return std::nullopt;
  double k = std::max(1.0, std::ceil(std::log(need) / std::log(sums.ratio)));
  while (k > 1 && sums.Through(k - 1) >= target) --k;
  while (sums.Through(k) < target) ++k;
  const double scale = std::pow(sums.ratio, k);
  const auto tick = FirstReaching(through_, start, Ticks(), target - sums.Through(k - 1), beforeLoop, scale);
  if (!tick) return std::nullopt;  // rounding at the loop's very end
  return *tick + static_cast<std::int64_t>(k) * tail_->period;
}

bool PaidDistribution::Answers(const Needed& needed) const {
  return Percentile(needed.chance).has_value() && KnownWithin(needed.amount).has_value();
}

bool PaidDistribution::Proves(const Needed& needed, double share, double stray) const {
  const ChanceRange within = CertainWithin(needed.amount);
  if (within.high - within.low > stray) return false;
  for (const double q : kReportedPercentiles) {
    if (q <= needed.chance && !ProvenWithin(q, share)) return false;
  }
  return ProvenWithin(needed.chance, share);
}

bool PaidDistribution::ProvenWithin(double q, double share) const {
  const auto exact = Percentile(q);
  const auto proven = CertainPercentile(q);
  return exact && proven && proven->high - proven->low <= share * *exact;
}

double PaidDistribution::Mean() const {
  double sum = 0;
  for (std::size_t t = 0; t < byTick_.size(); ++t) sum += static_cast<double>(t) * byTick_[t];
  if (tail_) {
    // Loop k holds ratio^k b_j at tick start + k period + j.
    const std::int64_t start = Ticks() - tail_->period;
    double loop = 0, offsets = 0;
    for (std::int64_t j = 0; j < tail_->period; ++j) {
      loop += byTick_[static_cast<std::size_t>(start + j)];
      offsets += static_cast<double>(j) * byTick_[static_cast<std::size_t>(start + j)];
    }
    const double r = tail_->ratio, loops = r / (1 - r), weighted = r / ((1 - r) * (1 - r));
    sum += (static_cast<double>(start) * loop + offsets) * loops +
           static_cast<double>(tail_->period) * loop * weighted;
  }
  return sum * unit_;
}

}  // namespace korvane::lab
