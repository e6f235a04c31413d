#include "lab/chain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/tables.h"

namespace korvane::lab {

namespace {

constexpr int kClasses = 3;  // Gold, Silver, other: the mix a grade adds to
constexpr std::size_t kMoney = 0, kAttempts = 1, kReverts = 2;

struct Point {
  int luck = 0;
  int mix = 0;  // held stars, any mix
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
  CostVector cost{};
  double goal = 0;
  std::vector<Target> targets;
};

struct Block {
  std::vector<int> lucks;  // explored fresh lucks of this kept mix
  std::vector<int> index = std::vector<int>(kLuckLimit, -1);
  std::vector<Row> rows;
};

template <typename T, typename Key>
void MergeBy(std::vector<T>& items, Key key) {
  std::sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
  std::vector<T> merged;
  for (const T& t : items) {
    if (!merged.empty() && key(merged.back()) == key(t)) {
      merged.back().p += t.p;
    } else {
      merged.push_back(t);
    }
  }
  items = std::move(merged);
}

class ChainBuilder {
 public:
  ChainBuilder(const Goal& goal, const Policy& policy) : goal_(goal), policy_(policy) {
    GradeGoalReached(goal, {});  // refuses a bonus goal up front
    for (int m = 0; m < kMixCount; ++m) reached_[m] = GradeGoalReached(goal, MixOfIndex(m));
    for (int m = 0; m < kMixCount; ++m) {
      const GradeMix& held = MixOfIndex(m);
      if (held.Stars() == kMaxStars) continue;
      next_[m] = {MixIndex({held.gold + 1, held.silver, held.other}),
                  MixIndex({held.gold, held.silver + 1, held.other}),
                  MixIndex({held.gold, held.silver, held.other + 1})};
    }
  }

  FreshValues Run(ChainScope scope, const ChainProgress& progress);

 private:
  bool Reached(int mix) const { return reached_[mix]; }

  std::vector<Point> Attempt(const std::vector<Point>& points, int level, Row& row) const;
  std::vector<Point> Decide(const std::vector<Point>& points, Row& row) const;
  Row Cycle(int luck, int keptMix) const;
  void Demand(int mix, int luck, std::vector<Target>& work);
  void Explore(ChainScope scope, const ChainProgress& progress);
  std::vector<std::vector<int>> Components() const;
  void SolveComponent(const std::vector<int>& mixes, FreshValues& values) const;

  Goal goal_;
  const Policy& policy_;
  std::array<bool, kMixCount> reached_{};
  std::array<std::array<int, kClasses>, kMixCount> next_{};
  std::array<Block, kKeptMixCount> blocks_;
};

// Charges one attempt at every point and branches on the grade.
std::vector<Point> ChainBuilder::Attempt(const std::vector<Point>& points, int level,
                                         Row& row) const {
  std::vector<Point> next;
  for (const Point& q : points) {
    row.cost[kMoney] += q.p * EnhanceCost[level];
    row.cost[kAttempts] += q.p;
    const GradeOdds& o = GradeOddsAt(q.luck, MixOfIndex(q.mix).gold);
    const auto branch = [&](double p, int luck, int cls) {
      if (p > 0) next.push_back({luck, next_[q.mix][cls], q.p * p});
    };
    branch(o.Probability(StarGrade::Gold), o.luckAfter[GradeIndex(StarGrade::Gold)], 0);
    branch(o.Probability(StarGrade::Silver), o.luckAfter[GradeIndex(StarGrade::Silver)], 1);
    branch(o.Probability(StarGrade::Copper) + o.Probability(StarGrade::Iron),
           o.luckAfter[GradeIndex(StarGrade::Iron)], 2);
  }
  MergeBy(next, [](const Point& q) { return std::pair(q.luck, q.mix); });
  return next;
}

// Ends the points at the goal, reverts those the policy reverts and returns
// the ones that go on.
std::vector<Point> ChainBuilder::Decide(const std::vector<Point>& points, Row& row) const {
  std::vector<Point> goingOn;
  for (const Point& q : points) {
    if (Reached(q.mix)) {
      row.goal += q.p;
      continue;
    }
    const Decision d = policy_.Decide(q.luck, MixOfIndex(q.mix));
    if (!d.revert) {
      goingOn.push_back(q);
      continue;
    }
    const int kept = MixIndex(d.keep);
    row.cost[kMoney] += q.p * KeepPriceOf(kept);
    row.cost[kReverts] += q.p;
    row.targets.push_back({kept, q.luck, q.p});
  }
  return goingOn;
}

Row ChainBuilder::Cycle(int luck, int keptMix) const {
  Row row;
  std::vector<Point> points{{luck, keptMix, 1.0}};
  for (int level = MixOfIndex(keptMix).Stars(); !points.empty(); ++level) {
    points = Decide(Attempt(points, level, row), row);
  }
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

void ChainBuilder::Explore(ChainScope scope, const ChainProgress& progress) {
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
    if (progress && n % 1024 == 0 && !progress(std::min(1.0, static_cast<double>(n) / expected)))
      throw ChainCancelled();
  }
}

// Kept mixes that revert to each other, by Tarjan's algorithm: each
// component comes after every component it reverts to.
std::vector<std::vector<int>> ChainBuilder::Components() const {
  std::array<std::vector<int>, kKeptMixCount> edges;
  for (int m = 0; m < kKeptMixCount; ++m) {
    for (const Row& row : blocks_[m].rows) {
      for (const Target& t : row.targets) edges[m].push_back(t.mix);
    }
    std::sort(edges[m].begin(), edges[m].end());
    edges[m].erase(std::unique(edges[m].begin(), edges[m].end()), edges[m].end());
  }
  std::array<int, kKeptMixCount> order{}, low{};
  std::array<bool, kKeptMixCount> onStack{};
  order.fill(-1);
  std::vector<int> stack;
  std::vector<std::vector<int>> components;
  int counter = 0;
  std::function<void(int)> visit = [&](int v) {
    order[v] = low[v] = counter++;
    stack.push_back(v);
    onStack[v] = true;
    for (int w : edges[v]) {
      if (order[w] < 0) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack[w]) {
        low[v] = std::min(low[v], order[w]);
      }
    }
    if (low[v] != order[v]) return;
    std::vector<int>& component = components.emplace_back();
    for (int w = -1; w != v;) {
      w = stack.back();
      stack.pop_back();
      onStack[w] = false;
      component.push_back(w);
    }
  };
  for (int m = 0; m < kKeptMixCount; ++m) {
    if (order[m] < 0 && !blocks_[m].rows.empty()) visit(m);
  }
  return components;
}

// Unknowns ordered by falling luck keep the elimination's fill near the
// diagonal: ordinary results raise luck a little, Silver lowers it by 100.
void ChainBuilder::SolveComponent(const std::vector<int>& mixes, FreshValues& values) const {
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
      const CostVector& later = values.At(t.luck, t.mix);
      for (std::size_t q = 0; q < later.size(); ++q) system.cost[r][q] += t.p * later[q];
    }
  }
  const std::vector<CostVector> x = SolveMarkovSystem(std::move(system));
  for (std::size_t c = 0; c < unknowns.size(); ++c)
    values.At(unknowns[c].first, unknowns[c].second) = x[c];
}

FreshValues ChainBuilder::Run(ChainScope scope, const ChainProgress& progress) {
  Explore(scope, progress);
  FreshValues values;
  for (int mix = 0; mix < kKeptMixCount; ++mix) {
    if (!Reached(mix)) continue;
    for (int luck = 0; luck < kLuckLimit; ++luck) values.At(luck, mix) = CostVector{};
  }
  for (const std::vector<int>& component : Components()) SolveComponent(component, values);
  return values;
}

}  // namespace

FreshValues::FreshValues()
    : values_(static_cast<std::size_t>(kLuckLimit) * kKeptMixCount,
              CostVector{std::numeric_limits<double>::quiet_NaN(), 0, 0}) {}

bool FreshValues::Known(int luck, int keptMix) const { return !std::isnan(At(luck, keptMix)[0]); }

}  // namespace korvane::lab

namespace korvane::lab {

FreshValues EvaluatePolicy(const Goal& goal, const Policy& policy, ChainScope scope,
                           const ChainProgress& progress) {
  return ChainBuilder(goal, policy).Run(scope, progress);
}

}  // namespace korvane::lab
