#include "lab/distribution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "lab/process.h"

namespace korvane::lab {

namespace {

// Mass below this is done with: far under any percentile's resolution.
constexpr double kSpent = 1e-13;

// What one attempt at each star level and one revert to each kept mix move
// the clock by.
struct Clock {
  std::array<int, kMaxStars> attempt{};
  std::array<int, kKeptMixCount> revert{};
  int Widest() const {
    return *std::max_element(attempt.begin(), attempt.end()) +
           *std::max_element(revert.begin(), revert.end());
  }
};

Clock AttemptClock() {
  Clock c;
  c.attempt.fill(1);
  return c;
}

Clock MoneyClock() {
  Clock c;
  for (int l = 0; l < kMaxStars; ++l)
    c.attempt[l] = static_cast<int>(std::lround(EnhanceCost[l] / kMoneyTick));
  for (int k = 0; k < kKeptMixCount; ++k)
    c.revert[k] = static_cast<int>(std::lround(KeepOf(k).price.money / kMoneyTick));
  return c;
}

// One outcome of an attempt from a state about to make one: where the mass
// goes (a state about to make its next attempt, or the goal), how far the
// clock moves (the attempt and any revert after it) and the chance.
struct Move {
  int to = -1;  // -1: the goal
  int ticks = 0;
  double p = 0;
};

// The states a weapon can be in just before an attempt under the policy,
// numbered from the roll on, with their moves.
class StateGraph {
 public:
  // Numbered from `first`, the state the weapon makes its first attempt in.
  StateGraph(const Goal& goal, const Policy& policy, const Clock& clock, Point first)
      : process_(goal) {
    std::vector<int> number(static_cast<std::size_t>(kLuckLimit) * kMixCount, -1);
    const auto find = [&](Point at) {
      int& n = number[static_cast<std::size_t>(at.luck) * kMixCount + static_cast<std::size_t>(at.mix)];
      if (n < 0) n = static_cast<int>(states_.size()), states_.push_back(at);
      return n;
    };
    find(first);
    for (std::size_t n = 0; n < states_.size(); ++n) {
      const Attempt attempt = AttemptFrom(states_[n]);
      const int ticks = clock.attempt[MixOfIndex(states_[n].mix).Stars()];
      std::array<Move, kOutcomeCount> moves{};
      for (std::size_t i = 0; i < moves.size(); ++i) moves[i] = Follow(attempt.outcomes[i], ticks, policy, clock, find);
      moves_.push_back(moves);
    }
  }

  int Size() const { return static_cast<int>(states_.size()); }
  const std::array<Move, kOutcomeCount>& Moves(int state) const {
    return moves_[static_cast<std::size_t>(state)];
  }

 private:
  // Where an outcome leads: the goal, or the state the policy's decision
  // there leaves, with any revert's ticks.
  template <typename Find>
  Move Follow(const Outcome& o, int ticks, const Policy& policy, const Clock& clock, Find& find) const {
    Move move{-1, ticks, o.chance};
    if (o.chance == 0 || process_.Reached(o.next.mix)) return move;
    const Decision d = policy.Decide(o.next.luck, MixOfIndex(o.next.mix));
    const int next = d.revert ? MixIndex(d.keep) : o.next.mix;
    move.ticks += d.revert ? clock.revert[next] : 0;
    move.to = find({o.next.luck, next});
    return move;
  }

  DecisionProcess process_;
  std::vector<Point> states_;
  std::vector<std::array<Move, kOutcomeCount>> moves_;
};

// The mass waiting at each tick of the clock, in a ring as wide as the
// longest move.
class Carrier {
 public:
  Carrier(const StateGraph& graph, int widest)
      : graph_(graph), mass_(static_cast<std::size_t>(widest + 1)) {
    for (auto& slot : mass_) slot.assign(static_cast<std::size_t>(graph.Size()), 0.0);
  }

  // The mass starts in the first state at `startTicks` (a revert that comes
  // first moves the clock).
  PaidDistribution Run(double unit, const CarryUntil& until, int startTicks) {
    Put(startTicks, 0, 1.0);
    const auto lastTick = static_cast<std::int64_t>(std::ceil(until.amount / unit));
    const auto mostTicks = std::min(until.mostTicks, static_cast<std::int64_t>(until.mostWork / graph_.Size()));
    std::int64_t tick = 0;
    double settled = 0;  // chance of reaching the goal by the tick before
    for (; tick < mostTicks && carried_ > kSpent; ++tick) {
      if (settled >= until.chance && tick > lastTick) break;
      if (until.stop && until.stop->load(std::memory_order_relaxed)) break;
      Advance(tick);
      // Later attempts land later: this tick's chance is complete now.
      if (static_cast<std::size_t>(tick) < byTick_.size()) settled += byTick_[static_cast<std::size_t>(tick)];
    }
    // Every mass still to arrive lands later than the last tick swept.
    return PaidDistribution(unit, std::move(byTick_), std::max(carried_, 0.0),
                            static_cast<double>(tick - 1) * unit);
  }

 private:
  std::size_t Ring(std::int64_t tick) const {
    return static_cast<std::size_t>(tick % static_cast<std::int64_t>(mass_.size()));
  }
  void Put(std::int64_t tick, int state, double p) {
    mass_[Ring(tick)][static_cast<std::size_t>(state)] += p;
  }
  void Reach(std::int64_t tick, double p) {
    const auto at = static_cast<std::size_t>(tick);
    if (byTick_.size() <= at) byTick_.resize(at + 1, 0.0);
    byTick_[at] += p;
    carried_ -= p;
  }
  // Nearly every state holds mass at every tick, so a plain sweep beats
  // keeping lists of the ones that do.
  void Advance(std::int64_t tick) {
    std::vector<double>& slot = mass_[Ring(tick)];
    for (int s = 0; s < graph_.Size(); ++s) {
      const double m = slot[static_cast<std::size_t>(s)];
      if (m == 0) continue;
      slot[static_cast<std::size_t>(s)] = 0;
      for (const Move& move : graph_.Moves(s)) {
        if (move.to < 0) {
          Reach(tick + move.ticks, m * move.p);
        } else {
          Put(tick + move.ticks, move.to, m * move.p);
        }
      }
    }
  }

  const StateGraph& graph_;
  std::vector<std::vector<double>> mass_;
  std::vector<double> byTick_;
  double carried_ = 1.0;
};

// Where the mass starts: a state about to make an attempt, after a revert to
// `keptMix` when one comes first (-1: none).
struct Entry {
  Point point;
  int keptMix = -1;
};

// The roll: a fresh weapon goes on.
constexpr Entry kRoll{{0, MixIndex({})}, -1};

PaidDistribution Carry(const Goal& goal, const Policy& policy, const Clock& clock, double unit,
                       const CarryUntil& until, const Entry& entry) {
  const StateGraph graph(goal, policy, clock, entry.point);
  const int startTicks = entry.keptMix >= 0 ? clock.revert[static_cast<std::size_t>(entry.keptMix)] : 0;
  return Carrier(graph, clock.Widest()).Run(unit, until, startTicks);
}

ExactDistributions CarryBoth(const Goal& goal, const Policy& policy, const CarryUntil& until,
                             const Entry& entry) {
  CarryUntil attempts = until;
  attempts.amount = 0;  // a budget is money
  return {Carry(goal, policy, AttemptClock(), 1.0, attempts, entry),
          Carry(goal, policy, MoneyClock(), kMoneyTick, until, entry)};
}

}  // namespace

double PaidDistribution::Within(double amount) const {
  double sum = 0;
  for (std::size_t t = 0; t < byTick_.size() && static_cast<double>(t) * unit_ <= amount; ++t)
    sum += byTick_[t];
  return sum;
}

std::optional<double> PaidDistribution::KnownWithin(double amount) const {
  if (amount <= horizon_ || unresolved_ <= kSpent) return Within(amount);
  return std::nullopt;
}

std::optional<double> PaidDistribution::Percentile(double q) const {
  double sum = 0;
  for (std::size_t t = 0; t < byTick_.size(); ++t) {
    // Beyond the horizon more mass may still arrive.
    if (static_cast<double>(t) * unit_ > horizon_ && unresolved_ > kSpent) break;
    sum += byTick_[t];
    if (sum >= q) return static_cast<double>(t) * unit_;
  }
  return std::nullopt;
}

PaidDistribution AttemptsDistribution(const Goal& goal, const Policy& policy, CarryUntil until) {
  return Carry(goal, policy, AttemptClock(), 1.0, until, kRoll);
}

PaidDistribution MoneyDistribution(const Goal& goal, const Policy& policy, CarryUntil until) {
  return Carry(goal, policy, MoneyClock(), kMoneyTick, until, kRoll);
}

ExactDistributions DistributionsOf(const Goal& goal, const Policy& policy, const CarryUntil& until) {
  return CarryBoth(goal, policy, until, kRoll);
}

ExactDistributions DistributionsFrom(const Goal& goal, const Policy& policy, const CarryUntil& until,
                                     int luck, const GradeMix& held) {
  if (luck < 0 || luck >= kLuckLimit) throw std::out_of_range("no weapon holds this luck");
  if (DecisionProcess(goal).Reached(MixIndex(held))) {
    // Nothing more to pay: all of the chance at nought.
    return {PaidDistribution(1.0, {1.0}, 0, 0), PaidDistribution(kMoneyTick, {1.0}, 0, 0)};
  }
  const Decision d = policy.Decide(luck, held);
  const Entry entry = d.revert ? Entry{{luck, MixIndex(d.keep)}, MixIndex(d.keep)}
                               : Entry{{luck, MixIndex(held)}, -1};
  return CarryBoth(goal, policy, until, entry);
}

std::vector<std::pair<double, double>> CumulativeMoney(const PaidDistribution& money, int step) {
  std::vector<std::pair<double, double>> points;
  double sum = 0;
  const auto& byTick = money.ByTick();
  for (std::size_t t = 0; t < byTick.size(); ++t) {
    const double amount = static_cast<double>(t) * money.Unit();
    if (!money.KnownWithin(amount)) break;
    sum += byTick[t];
    if (t % static_cast<std::size_t>(step) == 0) points.emplace_back(amount, sum);
  }
  return points;
}

}  // namespace korvane::lab
