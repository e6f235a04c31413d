#include "lab/optimal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "lab/effort_gauges.h"
#include "model/tables.h"

namespace korvane::lab {

namespace {

// Relative gap below which two choices count as equally good: just above the
// solver's rounding. A coarser one leaves real savings on the table where
// values run to 10^16 两 (gold:8), where one attempt is 10^-12 of the whole.
constexpr double kTie = 1e-14;
constexpr int kMostRounds = 100;
// Decisions a policy makes: one at every luck with every held mix.
constexpr std::int64_t kDecisions = std::int64_t{kLuckLimit} * kMixCount;

// The nodes a policy's steps join: every decision point, then every fresh
// point going on (right after the roll or a revert).
constexpr int kPointNodes = kLuckLimit * kMixCount;
constexpr int kNodes = kPointNodes + kLuckLimit * kKeptMixCount;

int PointNode(Point at) { return at.luck * kMixCount + at.mix; }
int FreshNode(int luck, int keptMix) { return kPointNodes + luck * kKeptMixCount + keptMix; }

bool Better(double candidate, double current) {
  return candidate < current - kTie * std::abs(current);
}

}  // namespace

Policy StartingPolicy() {
  Policy policy;
  for (int mix = 0; mix < kMixCount; ++mix) {
    const GradeMix& held = MixOfIndex(mix);
    if (held.other == 0 && held.Stars() < kMaxStars) continue;
    const Decision d{true, KeptMix(KeepRule::SilverPlus, held)};
    for (int luck = 0; luck < kLuckLimit; ++luck) policy.Set(luck, held, d);
  }
  return policy;
}

OptimalPlan::OptimalPlan(const Goal& goal, Policy policy, FreshValues fresh)
    : process_(goal), policy_(std::move(policy)), fresh_(std::move(fresh)) {}

template <typename ValueOf>
Cost OptimalPlan::GoOnWith(Point at, const ValueOf& valueOf) const {
  if (at.mix < kKeptMixCount) return fresh_.At(at.luck, at.mix);
  return OneAttempt(at, valueOf);
}

template <typename ValueOf>
Cost OptimalPlan::OneAttempt(Point at, const ValueOf& valueOf) const {
  const Attempt attempt = AttemptFrom(at);
  Cost on = attempt.cost;
  for (const Outcome& o : attempt.outcomes) {
    if (o.chance != 0) on += o.chance * valueOf(o.next);
  }
  return on;
}

Cost OptimalPlan::DecisionValue(Point at, const Cost& goOn) const {
  const Standing s = AfterOutcome(process_, policy_, at);
  if (s.reached) return {};
  return s.revert ? RevertCost(at.luck, *s.revert) : goOn;
}

Cost OptimalPlan::GoOnAt(Point at) const {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (MixOfIndex(at.mix).Stars() == kMaxStars) return {kNone, kNone, kNone};
  return GoOnWith(at, [this](Point next) { return ValueAt(next); });
}

// A decision that goes on at five or more stars asks one star up; at eight
// stars every decision reverts, so this ends within four steps.
Cost OptimalPlan::ValueAt(Point at) const {
  if (process_.Reached(at.mix)) return {};
  if (policy_.Decide(at.luck, MixOfIndex(at.mix)).revert) return DecisionValue(at, {});
  return GoOnAt(at);
}

std::optional<std::vector<Cost>> OptimalPlan::GoOnTable(const Effort& effort) const {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  const std::size_t size = static_cast<std::size_t>(kLuckLimit) * kMixCount;
  std::vector<Cost> on(size), value(size);
  const auto valueOf = [&](Point next) { return value[Slot(next.luck, next.mix)]; };
  // Mixes with more stars come first: going on leads one star up.
  for (int mix = kMixCount - 1; mix >= 0; --mix) {
    effort.Report(static_cast<double>(kMixCount - 1 - mix) / kMixCount);
    if (effort.StopAsked()) return std::nullopt;
    const bool full = MixOfIndex(mix).Stars() == kMaxStars;
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      Cost& here = on[Slot(luck, mix)];
      here = full ? Cost{kNone, kNone, kNone} : GoOnWith({luck, mix}, valueOf);
      value[Slot(luck, mix)] = DecisionValue({luck, mix}, here);
    }
  }
  return on;
}

Cost OptimalPlan::RevertCost(int luck, const Keep& keep) const {
  Cost c = fresh_.At(luck, keep.mix);
  c += keep.price;
  return c;
}

// The cheapest revert; among near-equal ones the lower price, then the mix
// with more Gold (the lower number).
std::pair<Decision, Cost> OptimalPlan::BestRevert(int luck, const GradeMix& held) const {
  const std::span<const Keep> keeps = KeepsWithin(MixIndex(held));
  const Keep* best = &keeps.front();  // keeping nothing
  Cost bestCost = RevertCost(luck, *best);
  for (const Keep& keep : keeps.subspan(1)) {
    const Cost c = RevertCost(luck, keep);
    const bool tie = !Better(bestCost.money, c.money);
    if (Better(c.money, bestCost.money) || (tie && keep.price.money < best->price.money)) {
      best = &keep;
      bestCost = c;
    }
  }
  return {{true, MixOfIndex(best->mix)}, bestCost};
}

Decision OptimalPlan::Improve(int luck, const GradeMix& held, double on, const Decision* current) const {
  const auto [revert, revertCost] = BestRevert(luck, held);
  if (held.Stars() == kMaxStars) return revert;
  const double best = std::min(on, revertCost.money);
  if (current) {
    const double now = current->revert ? RevertCost(luck, KeepOf(MixIndex(current->keep))).money : on;
    if (!Better(best, now)) return *current;
  }
  return Better(revertCost.money, on) ? revert : Decision{};
}

Policy OptimalPlan::ImprovedPolicy(bool canonical) const {
  // An effort that never stops always ends with the policy.
  return *ImprovedPolicy(canonical, Effort{});
}

// Gathering the values and deciding take about as long.
std::optional<Policy> OptimalPlan::ImprovedPolicy(bool canonical, const Effort& effort) const {
  const std::optional<std::vector<Cost>> gathered = GoOnTable(effort.Slice(0, 0.5));
  if (!gathered) return std::nullopt;
  const std::vector<Cost>& on = *gathered;
  const Effort deciding = effort.Slice(0.5, 1);
  Policy next = policy_;
  for (int mix = 0; mix < kMixCount; ++mix) {
    deciding.Report(static_cast<double>(mix) / kMixCount);
    if (deciding.StopAsked()) return std::nullopt;
    const GradeMix& held = MixOfIndex(mix);
    if (process_.Reached(mix)) continue;  // nothing left to decide
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      const Decision now = policy_.Decide(luck, held);
      next.Set(luck, held, Improve(luck, held, on[Slot(luck, mix)].money, canonical ? nullptr : &now));
    }
  }
  return next;
}

FreshValues OptimalPlan::OneStepFresh() const {
  // An effort that never stops always ends with the table.
  const std::vector<Cost> on = *GoOnTable(Effort{});
  const auto valueOf = [&](Point next) { return DecisionValue(next, on[Slot(next.luck, next.mix)]); };
  FreshValues step;
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int k = 0; k < kKeptMixCount; ++k) {
      step.At(luck, k) = process_.Reached(k) ? Cost{} : OneAttempt({luck, k}, valueOf);
    }
  }
  return step;
}

bool OptimalPlan::GoalNode(int node) const {
  return node < kPointNodes ? process_.Reached(node % kMixCount)
                            : process_.Reached((node - kPointNodes) % kKeptMixCount);
}

// A decision point goes where its decision leads (going on below five stars
// is its fresh point going on); a fresh point makes one attempt.
template <typename Visit>
void OptimalPlan::ForEachStep(int node, const Visit& visit) const {
  if (GoalNode(node)) return;
  const bool fresh = node >= kPointNodes;
  const int slot = fresh ? node - kPointNodes : node;
  const int width = fresh ? kKeptMixCount : kMixCount;
  const Point at{slot / width, slot % width};
  if (!fresh) {
    const Decision d = policy_.Decide(at.luck, MixOfIndex(at.mix));
    if (d.revert) return visit(FreshNode(at.luck, MixIndex(d.keep)));
    if (at.mix < kKeptMixCount) return visit(FreshNode(at.luck, at.mix));
    if (MixOfIndex(at.mix).Stars() == kMaxStars) return;  // no attempt from there
  }
  for (const Outcome& o : AttemptFrom(at).outcomes) {
    if (o.chance != 0) visit(PointNode(o.next));
  }
}

// Marked backward from the goal over the steps reversed, each step once.
bool OptimalPlan::ReachesGoalFromEveryFreshPoint() const {
  // Who steps to each node, in one list cut by `start`.
  std::vector<int> start(kNodes + 1, 0);
  for (int node = 0; node < kNodes; ++node) ForEachStep(node, [&](int next) { ++start[next + 1]; });
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<int> from(static_cast<std::size_t>(start.back()));
  std::vector<int> filled(start.begin(), start.end() - 1);
  for (int node = 0; node < kNodes; ++node) ForEachStep(node, [&](int next) { from[filled[next]++] = node; });
  std::vector<char> reaches(kNodes, 0);
  std::vector<int> todo;
  const auto mark = [&](int node) {
    if (!reaches[node]) todo.push_back(node);
    reaches[node] = 1;
  };
  for (int node = 0; node < kNodes; ++node) {
    if (GoalNode(node)) mark(node);
  }
  while (!todo.empty()) {
    const int node = todo.back();
    todo.pop_back();
    for (int i = start[node]; i < start[node + 1]; ++i) mark(from[i]);
  }
  return std::all_of(reaches.begin() + kPointNodes, reaches.end(), [](char r) { return r != 0; });
}

Cost OptimalPlan::FromRoll() const { return ValueAt({0, MixIndex({})}); }

Advice OptimalPlan::Advise(int luck, const GradeMix& held) const {
  if (luck < 0 || luck >= kLuckLimit) throw std::out_of_range("luck beyond what a weapon can hold");
  Advice a;
  a.done = process_.Reached(MixIndex(held));
  if (a.done) return a;
  a.best = policy_.Decide(luck, held);
  const Point at{luck, MixIndex(held)};
  a.expected = ValueAt(at);
  if (held.Stars() < kMaxStars) a.goOn = GoOnAt(at);
  std::tie(a.bestRevert, a.revert) = BestRevert(luck, held);
  return a;
}

Advice OptimalPlan::Advise(const WeaponState& weapon) const {
  return Advise(weapon.luck, HeldGrades(weapon));
}

Cost OptimalPlan::RevertThen(int luck, const GradeMix& kept) const {
  if (kept.Stars() > kMaxKeptStars) throw std::out_of_range("a revert keeps at most four stars");
  return RevertCost(luck, KeepOf(MixIndex(kept)));
}

std::optional<OptimalPlan> Optimise(const Goal& goal, const Effort& effort) {
  SolveGauge gauge(effort);
  Policy policy = StartingPolicy();
  bool settled = false;  // no decision improves; ties now go the canonical way
  for (int round = 1; round <= kMostRounds; ++round) {
    std::optional<FreshValues> fresh =
        EvaluatePolicy(goal, policy, ChainScope::EveryKeep, gauge.Evaluating(round));
    if (!fresh) return std::nullopt;
    OptimalPlan plan(goal, policy, std::move(*fresh));
    if (settled) {
      gauge.Done();
      return plan;
    }
    std::optional<Policy> next = plan.ImprovedPolicy(false, gauge.Improving());
    if (next && *next == policy) {
      next = plan.ImprovedPolicy(true, gauge.Improving());
      if (next && *next == policy) {
        gauge.Done();
        return plan;
      }
      settled = true;
    }
    if (!next) return std::nullopt;
    gauge.Improved(next->DecisionsDifferingFrom(policy), kDecisions);
    policy = std::move(*next);
  }
  throw std::runtime_error("policy iteration did not settle");
}

OptimalPlan Optimise(const Goal& goal) {
  // An effort that never stops always ends with the plan.
  return *Optimise(goal, Effort{});
}

}  // namespace korvane::lab
