#pragma once

// Best play as a player can carry it: a short ordered list of plain rules on
// what the window shows (the held stars by grade class, and optionally a band
// of luck), the first that matches deciding, found from a solved plan and
// priced exactly as the policy it makes.

#include <cstdint>
#include <vector>

#include "lab/optimal.h"

namespace korvane::lab {

// The most rules a list holds besides its default.
inline constexpr int kMostRules = 8;

// A revert's keep in a player's terms: at most this many Gold, then Silver,
// then Iron or Copper stars, better grades first, four stars in all.
struct KeepCaps {
  int gold = 0;
  int silver = 0;
  int other = 0;

  bool operator==(const KeepCaps&) const = default;
};

// The stars `caps` keeps from `held`.
GradeMix KeptBy(const KeepCaps& caps, const GradeMix& held);

// A count from `least` to `most`, both included.
struct CountRange {
  int least = 0;
  int most = kMaxStars;

  bool Holds(int count) const { return count >= least && count <= most; }
  // Whether every count passes.
  bool Open() const { return least <= 0 && most >= kMaxStars; }
  bool operator==(const CountRange&) const = default;
};

// What a rule asks of the weapon: each count in its range and luck in
// [luckFrom, luckBelow).
struct RuleCondition {
  CountRange gold;
  CountRange silver;
  CountRange other;  // Iron or Copper
  CountRange silverOrGold;
  CountRange stars;
  int luckFrom = 0;
  int luckBelow = kLuckLimit;

  // Whether luck is unconstrained.
  bool AnyLuck() const { return luckFrom <= 0 && luckBelow >= kLuckLimit; }
  bool operator==(const RuleCondition&) const = default;
};

// Go on, or revert keeping what `keep` picks.
struct RuleAction {
  bool revert = false;
  KeepCaps keep;  // when reverting

  bool operator==(const RuleAction&) const = default;
};

struct Rule {
  RuleCondition when;
  RuleAction then;

  bool operator==(const Rule&) const = default;
};

// An ordered list of rules and its default: below eight stars go on, at
// eight revert keeping `atEight`.
struct RuleList {
  std::vector<Rule> rules;
  KeepCaps atEight;

  bool operator==(const RuleList&) const = default;
};

// Whether `when` holds at `luck` with `held` stars.
bool Matches(const RuleCondition& when, int luck, const GradeMix& held);

// The list's decision: the first rule that matches and can act decides, else
// the default. A go-on rule cannot act at eight stars, and a revert that
// would keep every held star below eight changes nothing but the price, so
// it reads as going on.
Decision DecideByRules(const RuleList& list, int luck, const GradeMix& held);

// The list as a policy at every luck and held mix: one a player can follow
// by construction, as every decision goes through Policy::Set.
Policy PolicyOfRules(const RuleList& list);

// The list's exact expected money, attempts and reverts to a grade goal from
// a fresh roll. Throws std::runtime_error when the list never reaches the
// goal from somewhere it leads, std::invalid_argument for a bonus goal.
Cost PriceRules(const Goal& goal, const RuleList& list);

struct RulesFitOptions {
  int mostRules = kMostRules;
  // Seeds the weapons sampled to weigh the decisions by how often they come.
  std::uint64_t seed = 1;
  // Attempts the sampled weapons make in all, over as many weapons as fit.
  std::int64_t sampledAttempts = 2'000'000;
};

struct RulesFit {
  RuleList list;
  Cost rules;  // the list's exact cost from a fresh roll
  Cost best;   // best play's, the plan's FromRoll
};

// Fits a rule list to `plan`'s best play: each rule, added in turn, is the
// condition and action that most lower the money lost against best play, as
// sampled weapons under best play meet the decisions and the plan prices
// every choice; a rule stays only when the exact price of the whole list
// falls by it. The same plan and options give the same list.
RulesFit FitRules(const OptimalPlan& plan, const RulesFitOptions& options = {});

}  // namespace korvane::lab
