#pragma once

// The distribution of what reaching a goal costs, as a carry worked it out:
// the chance at each tick carried, the repeating tail past them (and what is
// proven about it), and the mass still unresolved. Every answer the lab and
// the advisor read (a percentile, the chance within a budget, how far it is
// known) is read here, and the carry asks it whether a tail answers enough.

#include <cstdint>
#include <optional>
#include <vector>

#include "lab/effort.h"
#include "lab/paid.h"

namespace korvane::lab {

class PaidDistribution {
 public:
  // `byTick` holds the chance of reaching the goal at each tick, known in
  // full for the first `known` ticks (later ones may still be short of mass
  // that was not carried); past its end the `tail` goes on, or else
  // `unresolved` mass had not reached the goal; `bound` is what is proven
  // about the tail; `end` is how the carry ended. Throws std::invalid_argument for a tail longer than
  // `byTick` or whose ratio is not below 1, or a bound without a tail or whose
  // ratios do not bracket the tail's.
  PaidDistribution(double unit, std::vector<double> byTick, std::int64_t known, double unresolved,
                   std::optional<RepeatingTail> tail = std::nullopt,
                   std::optional<TailBound> bound = std::nullopt,
                   EffortEnd end = EffortEnd::Complete);

  // Chance of reaching the goal having paid at most `amount`. Every chance
  // a distribution gives is a share of all the mass it accounts for (carried
  // to the goal, in the tail, or unresolved): a running sum of non-negative
  // terms over their whole sum, so it lies in [0, 1] by construction, while
  // rounding over a long carry moves that whole sum off 1 by some 10^-10.
  double Within(double amount) const;
  // Within(amount) where the mass was carried that far (or all of it
  // resolved); nothing beyond.
  std::optional<double> KnownWithin(double amount) const;
  // The chance of reaching the goal within `amount` as far as it is known:
  // KnownWithin(amount) exactly where there is one; beyond, at least the
  // chance that had reached the goal by then, and at most that and all of
  // the mass still unresolved.
  ChanceRange WithinRange(double amount) const;
  // The smallest amount v with a chance of at least q of reaching the goal
  // within v; nothing when the carried mass does not reach q.
  std::optional<double> Percentile(double q) const;
  // The chance within `amount` as far as it is proven, for amounts that may
  // be off by the share `error` (kMoneyTickError for money): exact where it
  // was carried, between the tail's bounds beyond, and WithinRange's ends
  // where neither reaches. Within(amount) lies inside where error is 0.
  ChanceRange CertainWithin(double amount, double error = 0) const;
  // Where Percentile(q) is proven to lie, each end widened by the share
  // `error`: nothing where the low bound on the chance never reaches q.
  std::optional<AmountRange> CertainPercentile(double q, double error = 0) const;
  // The tail past the ticks carried, if any.
  const std::optional<RepeatingTail>& Tail() const { return tail_; }
  // What is proven about the tail, if any.
  const std::optional<TailBound>& Bound() const { return bound_; }
  // The amount up to which every chance is known: KnownWithin answers there
  // and below; infinite once Complete().
  double KnownUpTo() const;
  // Chance that was neither carried to the goal nor follows in the tail.
  double Unresolved() const { return unresolved_; }
  // Whether every chance is known, at any amount.
  bool Complete() const;
  double Unit() const { return unit_; }
  // How the carry that worked it out ended: short of Complete, what was not
  // worked out stays unresolved.
  EffortEnd End() const { return end_; }
  // The mass reaching the goal at each tick worked out one by one, as carried
  // (At() gives it as a share; the tail follows them).
  const std::vector<double>& ByTick() const { return byTick_; }
  // The chance at any tick, the tail's included.
  double At(std::int64_t tick) const;
  // The mean amount paid by the mass that reached the goal.
  double Mean() const;
  // Whether every percentile up to `needed.chance` and the chance within
  // `needed.amount` are known.
  bool Answers(const Needed& needed) const;
  // Whether what `needed` reads is proven closely enough: each reported
  // percentile up to its chance, and the chance itself, within `share` of
  // itself (see CertainPercentile), and the chance within its amount within
  // `stray`.
  bool Proves(const Needed& needed, double share, double stray) const;

 private:
  // The mass that reached the goal at tick `tick` or before, not yet a share,
  // the tail shrinking by `ratio` a loop (the tail's own by default).
  double ThroughTick(std::int64_t tick) const { return ThroughTick(tick, tail_ ? tail_->ratio : 0); }
  double ThroughTick(std::int64_t tick, double ratio) const;
  // Whether Percentile(q) is proven within `share` of itself.
  bool ProvenWithin(double q, double share) const;
  // The first tick through which the mass, the tail shrinking by `ratio`,
  // reaches `target`; nothing where it never does.
  std::optional<std::int64_t> FirstTickReaching(double target, double ratio) const;
  // The mass within `amount` proven at least and at most, not yet shares.
  ChanceRange CertainMassWithin(double amount) const;
  // The last tick whose amount is at most `amount`, -1 below nought.
  std::int64_t LastTickWithin(double amount) const;
  // The mass that reached the goal having paid at most `amount`.
  double MassWithin(double amount) const;
  // `mass` as a share of all the mass accounted for.
  double Share(double mass) const;
  // The mass the tail holds past the ticks carried; 0 without a tail.
  double TailMass() const;
  std::int64_t Ticks() const { return static_cast<std::int64_t>(byTick_.size()); }

  double unit_;                  // amount per tick
  std::vector<double> byTick_;   // chance of reaching the goal at each tick
  std::vector<double> through_;  // running sums of byTick_
  std::int64_t known_;
  double unresolved_;
  std::optional<RepeatingTail> tail_;
  std::optional<TailBound> bound_;
  double whole_ = 0;  // all the mass accounted for: carried, tail and unresolved
  EffortEnd end_;
};

}  // namespace korvane::lab
