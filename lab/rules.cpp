/*
 * Turns an ordered rule list into decisions, then into a full policy table, and prices that table.
 * DecideByRules tests conditions through Matches and resolves actions through KeptBy;
 * PolicyOfRules repeats this for every state, so pricing sees exactly what the list decides.
 */
#include "lab/rules.h"

#include <algorithm>
#include <optional>

#include "lab/chain.h"

namespace korvane::lab {

GradeMix KeptBy(const KeepCaps& caps, const GradeMix& held) {
  GradeMix kept;
  // Negative caps count as zero. Each better grade uses up room first: with four places, caps
  // 2/4/4 on held 3/1/4 keep 2, 1 and 1.
  kept.gold = std::min({held.gold, std::max(caps.gold, 0), kMaxKeptStars});
  kept.silver = std::min({held.silver, std::max(caps.silver, 0), kMaxKeptStars - kept.gold});
  kept.other =
      std::min({held.other, std::max(caps.other, 0), kMaxKeptStars - kept.SilverOrBetter()});
  return kept;
}

bool Matches(const RuleCondition& when, int luck, const GradeMix& held) {
  return when.gold.Holds(held.gold) && when.silver.Holds(held.silver) &&
         when.other.Holds(held.other) && when.silverOrGold.Holds(held.SilverOrBetter()) &&
         when.stars.Holds(held.Stars()) && luck >= when.luckFrom && luck < when.luckBelow;
}

namespace {

// What `action` does with `held`; nothing when it cannot act there.
std::optional<Decision> Act(const RuleAction& action, const GradeMix& held) {
  const bool full = held.Stars() >= kMaxStars;
  // An empty result, unlike a go-on Decision, lets DecideByRules try later rules.
  if (!action.revert) return full ? std::nullopt : std::optional<Decision>(Decision{});
  const GradeMix kept = KeptBy(action.keep, held);
  if (kept == held && !full) return Decision{};
  return Decision{true, kept};
}

}  // namespace

Decision DecideByRules(const RuleList& list, int luck, const GradeMix& held) {
  for (const Rule& rule : list.rules) {
    if (!Matches(rule.when, luck, held)) continue;
    if (const std::optional<Decision> d = Act(rule.then, held)) return *d;
  }
  // Reached when no rule matched or those that did could not act.
  if (held.Stars() < kMaxStars) return {};
  return {true, KeptBy(list.atEight, held)};
}

Policy PolicyOfRules(const RuleList& list) {
  Policy policy;
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    for (int luck = 0; luck < kLuckLimit; ++luck)
      policy.Set(luck, held, DecideByRules(list, luck, held));
  }
  return policy;
}

Cost PriceRules(const Goal& goal, const RuleList& list) {
  // The price is read at luck 0 with no stars held, the fresh roll.
  return EvaluatePolicy(goal, PolicyOfRules(list), ChainScope::FromRoll).At(0, MixIndex({}));
}

}  // namespace korvane::lab
