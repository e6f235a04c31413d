/*
 * Turns what a solve or a carry knows of its own state into one share for its effort. A solve
 * alternates evaluation and improvement, with the furthest share handed from one to the next; a
 * carry takes the furthest of several measures. Both keep their maximum, so a worse later figure
 * cannot pull the line back.
 */
#include "lab/effort_gauges.h"

#include <algorithm>
#include <cmath>

namespace korvane::lab {

double SettleShare(const SettleCloseness& closeness) { return (closeness.views + closeness.checked) / 2; }

Effort SolveGauge::Evaluating(int round) {
  round_ = round;
  const double from = shown_;
  // Claimed before the evaluation runs, so the improving after it starts here: from 0 this gives
  // 0.125, and from 0.125 about 0.234.
  shown_ = from + (1 - from) * kEvaluationSpan;
  return effort_.Step(round_).Slice(from, shown_);
}

Effort SolveGauge::Improving() const { return effort_.Step(round_).Slice(shown_, shown_); }

void SolveGauge::Improved(std::int64_t changed, std::int64_t all) {
  const double reached = 1 - std::log1p(static_cast<double>(changed)) / std::log1p(static_cast<double>(all));
  shown_ = std::max(shown_, reached);
}

void SolveGauge::Done() {
  shown_ = 1;
  effort_.Step(round_).Report(shown_);
}

void CarryGauge::Report(const CarryFacts& facts) {
  if (!effort_.Reports()) return;
  // The lower clamp keeps the logarithm finite once no mass is left, and holds the ratio below at
  // 1 at most.
  const double orders = std::log(std::clamp(facts.carried, kResolvedEnough, 1.0));
  const double resolving = orders / std::log(kResolvedEnough);
  share_ = std::max({share_, resolving, SettleShare(facts.settling), facts.work / until_.mostWork,
                     NeededShare(facts)});
  effort_.Report(share_);
}

double CarryGauge::NeededShare(const CarryFacts& facts) const {
  if (!until_.needed) return 0;
  const Needed& needed = *until_.needed;
  // A need of nought counts as met, which also avoids dividing by zero; the smaller share then
  // decides.
  const double chance = needed.chance > 0 ? facts.through / needed.chance : 1.0;
  const double amount = needed.amount > 0 ? static_cast<double>(facts.tick) * unit_ / needed.amount : 1.0;
  return std::clamp(std::min(chance, amount), 0.0, 1.0);
}

}  // namespace korvane::lab
