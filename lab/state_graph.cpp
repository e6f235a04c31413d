#include "lab/state_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <tuple>

#include "lab/components.h"
#include "lab/paid.h"

namespace korvane::lab {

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

namespace {

// Up to one move per outcome, as a sortable key: destination and ticks first.
struct MoveSet {
  int count = 0;
  std::array<std::tuple<int, int, double>, kOutcomeCount> moves{};

  void Add(int to, int ticks, double p) {
    for (int i = 0; i < count; ++i) {
      auto& [t, k, q] = moves[static_cast<std::size_t>(i)];
      if (t == to && k == ticks) return void(q += p);
    }
    moves[static_cast<std::size_t>(count++)] = {to, ticks, p};
  }
  void Sort() { std::sort(moves.begin(), moves.begin() + count); }
  bool operator<(const MoveSet& o) const {
    return std::tie(count, moves) < std::tie(o.count, o.moves);
  }
};

// The states before merging, numbered from `first` in the order they are met.
struct RawGraph {
  std::vector<Point> states;
  std::vector<std::array<Move, kOutcomeCount>> moves;
};

RawGraph Explore(const DecisionProcess& process, const Policy& policy, const Clock& clock, Point first) {
  RawGraph g;
  std::vector<int> number(static_cast<std::size_t>(kLuckLimit) * kMixCount, -1);
  const auto find = [&](Point at) {
    int& n = number[static_cast<std::size_t>(at.luck) * kMixCount + static_cast<std::size_t>(at.mix)];
    if (n < 0) n = static_cast<int>(g.states.size()), g.states.push_back(at);
    return n;
  };
  find(first);
  for (std::size_t n = 0; n < g.states.size(); ++n) {
    const Attempt attempt = AttemptFrom(g.states[n]);
    const int ticks = clock.attempt[static_cast<std::size_t>(MixOfIndex(g.states[n].mix).Stars())];
    std::array<Move, kOutcomeCount> moves{};
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const Outcome& o = attempt.outcomes[i];
      moves[i] = {Move::kGoal, ticks, o.chance};
      if (o.chance == 0) continue;
      const Standing s = AfterOutcome(process, policy, o.next);
      if (s.reached) continue;
      moves[i].ticks += s.revert ? clock.revert[static_cast<std::size_t>(s.revert->mix)] : 0;
      moves[i].to = find(s.next);
    }
    g.moves.push_back(moves);
  }
  return g;
}

// What the goal and the odds see of a state: its luck, its Gold stars (the
// odds), its stars (the price) and the stars the goal counts. States alike in
// this may still differ in what the policy makes of them.
std::tuple<int, int, int, int> Seen(const Goal& goal, Point at) {
  const GradeMix& mix = MixOfIndex(at.mix);
  const int counted = goal.kind == Goal::Kind::SilverStars ? mix.SilverOrBetter() : mix.gold;
  return {at.luck, mix.gold, mix.Stars(), counted};
}

MoveSet MovesBetween(const std::array<Move, kOutcomeCount>& moves, const std::vector<int>& group) {
  MoveSet set;
  for (const Move& m : moves) {
    if (m.p > 0) set.Add(m.to < 0 ? Move::kGoal : group[static_cast<std::size_t>(m.to)], m.ticks, m.p);
  }
  set.Sort();
  return set;
}

// Numbers each key in the order its first state is met, so that the first
// state's group is 0.
template <typename Key, typename KeyOf>
int NumberGroups(std::size_t n, KeyOf keyOf, std::vector<int>& group) {
  std::map<Key, int> number;
  for (std::size_t s = 0; s < n; ++s)
    group[s] = number.try_emplace(keyOf(s), static_cast<int>(number.size())).first->second;
  return static_cast<int>(number.size());
}

// The coarsest grouping, within what the goal and the odds see, in which
// every state of a group moves alike between groups: split until stable.
std::vector<int> MergeAlike(const Goal& goal, const RawGraph& g, int& groups) {
  std::vector<int> group(g.states.size());
  groups = NumberGroups<std::tuple<int, int, int, int>>(
      g.states.size(), [&](std::size_t s) { return Seen(goal, g.states[s]); }, group);
  for (;;) {
    std::vector<int> split(group.size());
    const int count = NumberGroups<std::pair<int, MoveSet>>(
        g.states.size(), [&](std::size_t s) { return std::pair{group[s], MovesBetween(g.moves[s], group)}; },
        split);
    group.swap(split);
    if (count == groups) return group;
    groups = count;
  }
}

// The parts of the graph that hold a loop: components of more than one
// state, or of one that moves back to itself. Each state's part number, -1
// for states on no loop.
std::vector<int> LoopParts(const StateGraph& graph) {
  // A state's successors: where its moves lead.
  struct Targets {
    std::span<const Move> moves;
    std::size_t size() const { return moves.size(); }
    int operator[](std::size_t i) const { return moves[i].to; }
  };
  const Components components =
      StronglyConnected(graph.Size(), [&](int v) { return Targets{graph.Moves(v)}; });
  std::vector<int> members(static_cast<std::size_t>(components.count), 0);
  for (const int c : components.of) ++members[static_cast<std::size_t>(c)];
  std::vector<bool> loops(members.size(), false);
  for (int v = 0; v < graph.Size(); ++v) {
    const auto c = static_cast<std::size_t>(components.of[static_cast<std::size_t>(v)]);
    const auto moves = graph.Moves(v);
    const bool selfLoop =
        std::any_of(moves.begin(), moves.end(), [v](const Move& m) { return m.to == v; });
    if (members[c] > 1 || selfLoop) loops[c] = true;
  }
  // Numbered in the order the components close.
  std::vector<int> part(members.size(), -1);
  for (std::size_t c = 0, parts = 0; c < part.size(); ++c) {
    if (loops[c]) part[c] = static_cast<int>(parts++);
  }
  std::vector<int> of(components.of.size());
  for (std::size_t v = 0; v < of.size(); ++v)
    of[v] = part[static_cast<std::size_t>(components.of[v])];
  return of;
}

}  // namespace

std::vector<int> StateGraph::LoopPeriods() const {
  const std::vector<int> part = LoopParts(*this);
  const int parts = part.empty() ? 0 : *std::max_element(part.begin(), part.end()) + 1;
  // Each part's ticks from its first state along some path, then the gcd of
  // how far every inner move strays from them.
  std::vector<std::int64_t> at(part.size(), -1);
  std::vector<std::int64_t> period(static_cast<std::size_t>(parts), 0);
  for (std::size_t root = 0; root < part.size(); ++root) {
    if (part[root] < 0 || at[root] >= 0) continue;
    at[root] = 0;
    std::vector<int> queue{static_cast<int>(root)};
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const int v = queue[q];
      for (const Move& m : Moves(v)) {
        if (m.to < 0 || part[static_cast<std::size_t>(m.to)] != part[root]) continue;
        auto& there = at[static_cast<std::size_t>(m.to)];
        const std::int64_t via = at[static_cast<std::size_t>(v)] + m.ticks;
        if (there < 0) there = via, queue.push_back(m.to);
        auto& p = period[static_cast<std::size_t>(part[root])];
        p = std::gcd(p, via > there ? via - there : there - via);
      }
    }
  }
  std::vector<int> periods;
  for (const std::int64_t p : period) periods.push_back(static_cast<int>(p));
  std::sort(periods.begin(), periods.end());
  periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
  return periods;
}

StateGraph::StateGraph(const Goal& goal, const Policy& policy, const Clock& clock, Point first) {
  const RawGraph raw = Explore(DecisionProcess(goal), policy, clock, first);
  unmerged_ = static_cast<int>(raw.states.size());
  int groups = 0;
  std::vector<int> group = MergeAlike(goal, raw, groups);
  // Every state of a group moves alike: the first one met speaks for it.
  std::vector<int> speaker(static_cast<std::size_t>(groups), -1);
  for (std::size_t s = 0; s < group.size(); ++s) {
    int& first_met = speaker[static_cast<std::size_t>(group[s])];
    if (first_met < 0) first_met = static_cast<int>(s);
  }
  // Numbered by held stars, then luck: the moves out of neighbouring states
  // land on neighbouring states, so carrying them walks memory in order.
  const auto at = [&](int g) { return raw.states[static_cast<std::size_t>(speaker[static_cast<std::size_t>(g)])]; };
  std::vector<int> order(static_cast<std::size_t>(groups));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return std::pair(at(a).mix, at(a).luck) < std::pair(at(b).mix, at(b).luck); });
  std::vector<int> rank(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) rank[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
  for (int& g : group) g = rank[static_cast<std::size_t>(g)];
  first_ = group[0];
  offsets_.push_back(0);
  for (const int g : order) {
    const MoveSet set = MovesBetween(raw.moves[static_cast<std::size_t>(speaker[static_cast<std::size_t>(g)])], group);
    for (int i = 0; i < set.count; ++i) {
      const auto& [to, ticks, p] = set.moves[static_cast<std::size_t>(i)];
      moves_.push_back({to, ticks, p});
      widest_ = std::max(widest_, ticks);
    }
    offsets_.push_back(moves_.size());
  }
}

}  // namespace korvane::lab
