/*
 * Fills and compares the table of decisions, one byte for each luck and held mix. FromKeepRule
 * writes through Set, which checks each decision and keeps the revert counts in step with the
 * table; FewestStarsToRevert relies on those counts.
 */
#include "lab/policy.h"

#include <stdexcept>

namespace korvane::lab {

Policy Policy::FromKeepRule(KeepRule rule) {
  Policy policy;
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    // A new table already goes on everywhere, so only eight-star mixes need an entry.
    if (held.Stars() < kMaxStars) continue;
    for (int luck = 0; luck < kLuckLimit; ++luck) policy.Set(luck, held, {true, KeptMix(rule, held)});
  }
  return policy;
}

void Policy::Set(int luck, const GradeMix& held, const Decision& decision) {
  if (luck < 0 || luck >= kLuckLimit) throw std::invalid_argument("luck out of range");
  if (!decision.revert && held.Stars() >= kMaxStars)
    throw std::invalid_argument("a weapon with eight stars cannot go on");
  if (decision.revert && (decision.keep.Stars() > kMaxKeptStars || !decision.keep.Within(held)))
    throw std::invalid_argument("a revert keeps at most four of the held stars");
  std::uint8_t& code = table_[Slot(luck, MixIndex(held))];
  // Going on to revert adds 1, revert to going on takes 1 away, and one revert replacing another
  // adds 0. The old code is needed here, so it is overwritten only afterwards.
  revertsByStars_[held.Stars()] += (decision.revert ? 1 : 0) - (code != kGoOn ? 1 : 0);
  code = decision.revert ? static_cast<std::uint8_t>(MixIndex(decision.keep) + 1) : kGoOn;
}

int Policy::FewestStarsToRevert() const {
  for (int stars = 0; stars < kMaxStars; ++stars) {
    if (revertsByStars_[stars] > 0) return stars;
  }
  return kMaxStars;
}

std::int64_t Policy::DecisionsDifferingFrom(const Policy& other) const {
  std::int64_t differing = 0;
  for (std::size_t slot = 0; slot < table_.size(); ++slot) differing += table_[slot] != other.table_[slot];
  return differing;
}

}  // namespace korvane::lab
