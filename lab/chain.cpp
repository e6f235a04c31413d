#include "lab/chain.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "lab/components.h"
#include "lab/merge_by.h"

namespace korvane::lab {

namespace {

// Exploring a cycle and eliminating an unknown take about the same time.
constexpr double kExploreShare = 0.5;

// Mass at a point, partway through a cycle.
struct Mass {
  Point at;
  double p = 0;
};

struct Target {
  int mix = 0;  // kept mix
  int luck = 0;
  double p = 0;
};

// One cycle from a fresh point: its expected cost until it ends, the chance
// it ends at the goal, and where it reverts to.
struct Row {
  Cost cost;
  double goal = 0;
  std::vector<Target> targets;
};

struct Block {
  std::vector<int> lucks;  // explored fresh lucks of this kept mix
  std::vector<int> index = std::vector<int>(kLuckLimit, -1);
  std::vector<Row> rows;
};

class ChainBuilder {
 public:
  ChainBuilder(const Goal& goal, const Policy& policy) : process_(goal), policy_(policy) {}

  std::optional<FreshValues> Run(ChainScope scope, const Effort& effort);

 private:
  bool Reached(int mix) const { return process_.Reached(mix); }

  std::vector<Mass> Attempt(const std::vector<Mass>& points, Row& row) const;
  std::vector<Mass> Decide(const std::vector<Mass>& points, Row& row) const;
  Row Cycle(int luck, int keptMix) const;
  void Demand(int mix, int luck, std::vector<Target>& work);
  // False when `effort` stopped it.
  bool Explore(ChainScope scope, const Effort& effort);
  std::vector<std::vector<int>> Components() const;
  // False when `effort` stopped it.
  bool SolveComponent(const std::vector<int>& mixes, FreshValues& values, const Effort& effort) const;

  DecisionProcess process_;
  const Policy& policy_;
  std::array<Block, kKeptMixCount> blocks_;
};

// Charges one attempt at every point and branches on its outcomes.
std::vector<Mass> ChainBuilder::Attempt(const std::vector<Mass>& points, Row& row) const {
  std::vector<Mass> next;
  for (const Mass& q : points) {
    const lab::Attempt attempt = AttemptFrom(q.at);
    row.cost += q.p * attempt.cost;
    for (const Outcome& o : attempt.outcomes) {
      if (o.chance > 0) next.push_back({o.next, q.p * o.chance});
    }
  }
  MergeBy(next, [](const Mass& q) { return std::pair(q.at.luck, q.at.mix); });
  return next;
}

// Ends the points at the goal, reverts those the policy reverts and returns
// the ones that go on.
std::vector<Mass> ChainBuilder::Decide(const std::vector<Mass>& points, Row& row) const {
  std::vector<Mass> goingOn;
  for (const Mass& q : points) {
    const Standing s = AfterOutcome(process_, policy_, q.at);
    if (s.reached) {
      row.goal += q.p;
    } else if (!s.revert) {
      goingOn.push_back(q);
    } else {
      row.cost += q.p * s.revert->price;
      row.targets.push_back({s.revert->mix, s.next.luck, q.p});
    }
  }
  return goingOn;
}

Row ChainBuilder::Cycle(int luck, int keptMix) const {
  Row row;
  std::vector<Mass> points{{{luck, keptMix}, 1.0}};
  while (!points.empty()) points = Decide(Attempt(points, row), row);
  MergeBy(row.targets, [](const Target& t) { return std::pair(t.mix, t.luck); });
  return row;
}

void ChainBuilder::Demand(int mix, int luck, std::vector<Target>& work) {
  Block& b = blocks_[mix];
  if (b.index[luck] >= 0) return;
  b.index[luck] = static_cast<int>(b.lucks.size());
  b.lucks.push_back(luck);
  b.rows.emplace_back();
  work.push_back({mix, luck, 0});
}

bool ChainBuilder::Explore(ChainScope scope, const Effort& effort) {
  std::vector<Target> work;
  for (int mix = 0; mix < kKeptMixCount; ++mix) {
    if (Reached(mix)) continue;
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      if (scope == ChainScope::EveryKeep || (mix == 0 && luck == 0)) Demand(mix, luck, work);
    }
  }
  const double expected = static_cast<double>(work.size());
  for (std::size_t n = 0; n < work.size(); ++n) {
    const Target t = work[n];
    Row row = Cycle(t.luck, t.mix);
    for (const Target& to : row.targets) Demand(to.mix, to.luck, work);
    Block& b = blocks_[t.mix];
    b.rows[static_cast<std::size_t>(b.index[t.luck])] = std::move(row);
    if (n % kRowsPerProgress != 0) continue;
    effort.Report(kExploreShare * std::min(1.0, static_cast<double>(n) / expected));
    if (effort.StopAsked()) return false;
  }
  return true;
}

// Kept mixes that revert to each other: each component comes after every
// component it reverts to.
std::vector<std::vector<int>> ChainBuilder::Components() const {
  std::array<std::vector<int>, kKeptMixCount> edges;
  for (int m = 0; m < kKeptMixCount; ++m) {
    for (const Row& row : blocks_[m].rows) {
      for (const Target& t : row.targets) edges[m].push_back(t.mix);
    }
    std::sort(edges[m].begin(), edges[m].end());
    edges[m].erase(std::unique(edges[m].begin(), edges[m].end()), edges[m].end());
  }
  const auto parts = StronglyConnected(
      kKeptMixCount, [&](int m) { return std::span<const int>(edges[m]); },
      [&](int m) { return !blocks_[m].rows.empty(); });
  std::vector<std::vector<int>> components(static_cast<std::size_t>(parts.count));
  for (int m = 0; m < kKeptMixCount; ++m) {
    if (parts.of[m] >= 0) components[static_cast<std::size_t>(parts.of[m])].push_back(m);
  }
  return components;
}

// Unknowns ordered by falling luck keep the elimination's fill near the
// diagonal: ordinary results raise luck a little, Silver lowers it by 100.
bool ChainBuilder::SolveComponent(const std::vector<int>& mixes, FreshValues& values,
                                  const Effort& effort) const {
  std::vector<std::pair<int, int>> unknowns;  // (luck, mix)
  for (int m : mixes) {
    for (int luck : blocks_[m].lucks) unknowns.emplace_back(luck, m);
  }
  std::sort(unknowns.begin(), unknowns.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  std::vector<int> column(static_cast<std::size_t>(kKeptMixCount) * kLuckLimit, -1);
  const auto slot = [](int mix, int luck) { return static_cast<std::size_t>(mix) * kLuckLimit + static_cast<std::size_t>(luck); };
  for (std::size_t c = 0; c < unknowns.size(); ++c)
    column[slot(unknowns[c].second, unknowns[c].first)] = static_cast<int>(c);
  MarkovSystem system(static_cast<int>(unknowns.size()));
  for (std::size_t r = 0; r < unknowns.size(); ++r) {
    const auto [luck, mix] = unknowns[r];
    const Block& b = blocks_[mix];
    const Row& row = b.rows[static_cast<std::size_t>(b.index[luck])];
    system.cost[r] = row.cost;
    system.exit[r] = row.goal;
    for (const Target& t : row.targets) {
      const int to = column[slot(t.mix, t.luck)];
      if (to >= 0) {
        system.moves[r].push_back({to, t.p});
        continue;
      }
      system.exit[r] += t.p;
      system.cost[r] += t.p * values.At(t.luck, t.mix);
    }
  }
  const std::optional<std::vector<Cost>> x = SolveMarkovSystem(std::move(system), effort);
  if (!x) return false;
  for (std::size_t c = 0; c < unknowns.size(); ++c)
    values.At(unknowns[c].first, unknowns[c].second) = (*x)[c];
  return true;
}

std::optional<FreshValues> ChainBuilder::Run(ChainScope scope, const Effort& effort) {
  if (!Explore(scope, effort)) return std::nullopt;
  FreshValues values;
  for (int mix = 0; mix < kKeptMixCount; ++mix) {
    if (!Reached(mix)) continue;
    for (int luck = 0; luck < kLuckLimit; ++luck) values.At(luck, mix) = Cost{};
  }
  std::size_t unknowns = 0, solved = 0;
  for (const Block& b : blocks_) unknowns += b.lucks.size();
  for (const std::vector<int>& component : Components()) {
    std::size_t size = 0;
    for (int m : component) size += blocks_[m].lucks.size();
    // The elimination's share of this component, within the whole solve's.
    const auto at = [&](std::size_t done) {
      return kExploreShare + (1 - kExploreShare) * static_cast<double>(done) / static_cast<double>(unknowns);
    };
    if (!SolveComponent(component, values, effort.Slice(at(solved), at(solved + size)))) return std::nullopt;
    solved += size;
  }
  return values;
}

}  // namespace

FreshValues::FreshValues()
    : values_(static_cast<std::size_t>(kLuckLimit) * kKeptMixCount,
              Cost{std::numeric_limits<double>::quiet_NaN(), 0, 0}) {}

bool FreshValues::Known(int luck, int keptMix) const { return !std::isnan(At(luck, keptMix).money); }

}  // namespace korvane::lab

namespace korvane::lab {

std::optional<FreshValues> EvaluatePolicy(const Goal& goal, const Policy& policy, ChainScope scope,
                                          const Effort& effort) {
  return ChainBuilder(goal, policy).Run(scope, effort);
}

FreshValues EvaluatePolicy(const Goal& goal, const Policy& policy, ChainScope scope) {
  // An effort that never stops always ends with the values.
  return *EvaluatePolicy(goal, policy, scope, Effort{});
}

}  // namespace korvane::lab
