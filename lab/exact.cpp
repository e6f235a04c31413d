#include "lab/exact.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "lab/grade_odds.h"
#include "model/revert.h"
#include "model/tables.h"

namespace korvane::lab {

namespace {

// Stars kept by a revert: Gold ones and Silver ones (no rule here keeps less).
struct Mix {
  int gold = 0;
  int silver = 0;
  int Stars() const { return gold + silver; }
  // Later mixes are only ever reverted to from earlier ones.
  int Order() const { return Stars() * (kMaxKeptStars + 1) + gold; }
  bool operator==(const Mix&) const = default;
};
constexpr int kMixSlots = (kMaxKeptStars + 1) * (kMaxKeptStars + 1);

// One point of a cycle: luck and the stars held by grade class.
struct Point {
  int luck = 0;
  int gold = 0;
  int silver = 0;
  double p = 0;
  auto Key() const { return std::array{luck, gold, silver}; }
};

struct Target {
  int mix = 0;
  int luck = 0;
  double p = 0;
};

// The expected outcome of one cycle started at some luck.
struct Row {
  std::array<double, 3> cost{};  // money, attempts, reverts
  double exit = 0;               // probability of leaving this mix (goal or other mix)
  std::vector<Target> stay;      // back to this mix at a revert
  std::vector<Target> leave;     // to a later mix at a revert
};

struct Block {
  std::vector<int> lucks;  // explored start lucks
  std::vector<int> index = std::vector<int>(kLuckLimit, -1);
  std::vector<Row> rows;
  std::vector<std::array<double, 3>> value;  // by index into lucks
};

std::vector<Point> Merge(std::vector<Point> points) {
  std::sort(points.begin(), points.end(),
            [](const Point& a, const Point& b) { return a.Key() < b.Key(); });
  std::vector<Point> merged;
  for (const Point& q : points) {
    if (!merged.empty() && merged.back().Key() == q.Key()) {
      merged.back().p += q.p;
    } else {
      merged.push_back(q);
    }
  }
  return merged;
}

// x = rhs + S x, where S holds the probabilities of coming back to the same
// mix (off the diagonal; a row's own return is implied by its exit and the
// rest) and every row leaves with probability exit. The elimination keeps all
// terms non-negative: pivots are exit plus remaining off-diagonal mass.
struct StaySystem {
  int size = 0;
  std::vector<double> stay;  // size * size, row-major
  std::vector<double> exit;
  std::vector<std::array<double, 3>> rhs;
};

std::vector<std::array<double, 3>> SolveStaySystem(StaySystem s) {
  const int n = s.size;
  auto at = [&](int i, int j) -> double& { return s.stay[static_cast<std::size_t>(i) * n + j]; };
  std::vector<double> pivot(n);
  std::vector<int> cols;
  for (int k = 0; k < n; ++k) {
    cols.clear();
    double mass = s.exit[k];
    for (int j = k + 1; j < n; ++j) {
      if (at(k, j) != 0) cols.push_back(j), mass += at(k, j);
    }
    if (!(mass > 0)) throw std::runtime_error("the goal cannot be reached from some state");
    pivot[k] = mass;
    for (int i = k + 1; i < n; ++i) {
      if (at(i, k) == 0) continue;
      const double f = at(i, k) / mass;
      for (int j : cols) {
        if (j != i) at(i, j) += f * at(k, j);
      }
      s.exit[i] += f * s.exit[k];
      for (int q = 0; q < 3; ++q) s.rhs[i][q] += f * s.rhs[k][q];
    }
  }
  std::vector<std::array<double, 3>> x(n);
  for (int k = n - 1; k >= 0; --k) {
    std::array<double, 3> sum = s.rhs[k];
    for (int j = k + 1; j < n; ++j) {
      if (at(k, j) == 0) continue;
      for (int q = 0; q < 3; ++q) sum[q] += at(k, j) * x[j][q];
    }
    for (int q = 0; q < 3; ++q) x[k][q] = sum[q] / pivot[k];
  }
  return x;
}

class Chain {
 public:
  Chain(const Goal& goal, KeepRule keep) : goal_(goal), keep_(keep) {
    for (int luck = 0; luck < kLuckLimit; ++luck) {
      for (int g = 0; g < kMaxStars; ++g) odds_[Slot(luck, g)] = ComputeGradeOdds(luck, g);
    }
    for (int level = 0; level < kMaxStars; ++level) cost_[level] = EnhanceCost[level];
  }

  ExactResult Solve() {
    Demand(Mix{}, 0);
    for (int order = 0; order < kMixSlots; ++order) Explore(MixOfOrder(order));
    for (int order = kMixSlots - 1; order >= 0; --order) SolveBlock(MixOfOrder(order));
    const auto& v = blocks_[Index(Mix{})].value[0];
    return {v[0], v[1], v[2]};
  }

 private:
  static int Slot(int luck, int gold) { return luck * kMaxStars + gold; }
  static int Index(Mix m) { return m.gold * (kMaxKeptStars + 1) + m.silver; }

  static Mix MixOfIndex(int index) {
    return {index / (kMaxKeptStars + 1), index % (kMaxKeptStars + 1)};
  }

  static Mix MixOfOrder(int order) {
    const int stars = order / (kMaxKeptStars + 1);
    const int gold = order % (kMaxKeptStars + 1);
    return {gold, stars - gold};  // negative silver marks no mix
  }

  bool Reached(int gold, int silver) const {
    if (goal_.kind == Goal::Kind::GoldStars) return gold >= goal_.target;
    return gold + silver >= goal_.target;
  }

  Mix Kept(int gold, int silver) const {
    if (keep_ == KeepRule::None) return {};
    const int keptGold = std::min(gold, kMaxKeptStars);
    if (keep_ == KeepRule::Gold) return {keptGold, 0};
    return {keptGold, std::min(silver, kMaxKeptStars - keptGold)};
  }

  // The model's own price for keeping this mix.
  static double Price(Mix m) {
    std::array<StarSlot, kMaxKeptStars> kept{};
    for (int i = 0; i < m.Stars(); ++i)
      kept[i].grade = i < m.gold ? StarGrade::Gold : StarGrade::Silver;
    return RevertPrice(std::span<const StarSlot>(kept.data(), static_cast<std::size_t>(m.Stars())));
  }

  void Demand(Mix m, int luck) {
    Block& b = blocks_[Index(m)];
    if (b.index[luck] >= 0) return;
    b.index[luck] = static_cast<int>(b.lucks.size());
    b.lucks.push_back(luck);
  }

  std::vector<Point> Step(const std::vector<Point>& points, int level, Row& row) const;
  Row Cycle(Mix start, int luck) const;
  void Revert(const std::vector<Point>& points, Mix start, Row& row) const;
  void Explore(Mix m);
  void SolveBlock(Mix m);

  Goal goal_;
  KeepRule keep_;
  std::vector<GradeOdds> odds_ = std::vector<GradeOdds>(kLuckLimit * kMaxStars);
  std::array<double, kMaxStars> cost_{};
  std::array<Block, kMixSlots> blocks_;
};

// One attempt from every point: charge it, then branch on the grade.
std::vector<Point> Chain::Step(const std::vector<Point>& points, int level, Row& row) const {
  std::vector<Point> next;
  for (const Point& q : points) {
    row.cost[0] += q.p * cost_[level];
    row.cost[1] += q.p;
    const GradeOdds& o = odds_[Slot(q.luck, q.gold)];
    const auto branch = [&](StarGrade g, int gold, int silver) {
      const double p = q.p * o.Probability(g);
      if (p > 0) next.push_back({o.luckAfter[GradeIndex(g)], gold, silver, p});
    };
    branch(StarGrade::Gold, q.gold + 1, q.silver);
    branch(StarGrade::Silver, q.gold, q.silver + 1);
    const double ordinary = o.Probability(StarGrade::Copper) + o.Probability(StarGrade::Iron);
    if (ordinary > 0) next.push_back({o.luckAfter[0], q.gold, q.silver, q.p * ordinary});
  }
  return Merge(std::move(next));
}

void Chain::Revert(const std::vector<Point>& points, Mix start, Row& row) const {
  for (const Point& q : points) {
    const Mix kept = Kept(q.gold, q.silver);
    row.cost[0] += q.p * Price(kept);
    row.cost[2] += q.p;
    if (kept == start) {
      row.stay.push_back({Index(kept), q.luck, q.p});
    } else {
      row.leave.push_back({Index(kept), q.luck, q.p});
      row.exit += q.p;
    }
  }
}

Row Chain::Cycle(Mix start, int luck) const {
  Row row;
  std::vector<Point> points{{luck, start.gold, start.silver, 1.0}};
  for (int level = start.Stars();; ++level) {
    std::erase_if(points, [&](const Point& q) {
      const bool done = Reached(q.gold, q.silver);
      if (done) row.exit += q.p;
      return done;
    });
    if (level == kMaxStars) break;
    points = Step(points, level, row);
  }
  Revert(points, start, row);
  return row;
}

void Chain::Explore(Mix m) {
  if (m.silver < 0) return;
  Block& b = blocks_[Index(m)];
  for (std::size_t i = 0; i < b.lucks.size(); ++i) {
    Row row = Cycle(m, b.lucks[i]);
    for (const Target& t : row.stay) Demand(m, t.luck);
    for (const Target& t : row.leave) {
      if (MixOfIndex(t.mix).Order() <= m.Order())
        throw std::logic_error("a revert went down the ladder");
      Demand(MixOfIndex(t.mix), t.luck);
    }
    b.rows.push_back(std::move(row));
  }
}

// Folds the solved later mixes into the right-hand side, then solves this mix
// with unknowns ordered by falling luck, which keeps the elimination's fill
// near the diagonal.
void Chain::SolveBlock(Mix m) {
  if (m.silver < 0) return;
  Block& b = blocks_[Index(m)];
  const int n = static_cast<int>(b.lucks.size());
  if (n == 0) return;
  std::vector<int> byLuck(n);
  std::iota(byLuck.begin(), byLuck.end(), 0);
  std::sort(byLuck.begin(), byLuck.end(), [&](int x, int y) { return b.lucks[x] > b.lucks[y]; });
  std::vector<int> position(n);
  for (int p = 0; p < n; ++p) position[byLuck[p]] = p;
  StaySystem s{n, std::vector<double>(static_cast<std::size_t>(n) * n), std::vector<double>(n),
               std::vector<std::array<double, 3>>(n)};
  for (int i = 0; i < n; ++i) {
    const Row& row = b.rows[i];
    const int p = position[i];
    s.exit[p] = row.exit;
    s.rhs[p] = row.cost;
    for (const Target& t : row.leave) {
      const Block& later = blocks_[t.mix];
      const auto& v = later.value[later.index[t.luck]];
      for (int q = 0; q < 3; ++q) s.rhs[p][q] += t.p * v[q];
    }
    for (const Target& t : row.stay) {
      const int to = position[b.index[t.luck]];
      if (to != p) s.stay[static_cast<std::size_t>(p) * n + to] += t.p;
    }
  }
  const auto x = SolveStaySystem(std::move(s));
  b.value.resize(n);
  for (int i = 0; i < n; ++i) b.value[i] = x[position[i]];
}

}  // namespace

bool ExactApplies(const Goal& goal, KeepRule keep) {
  return DependsOnGradesOnly(goal) && KeepsByGradeOnly(keep);
}

ExactResult SolveExact(const Goal& goal, KeepRule keep) {
  if (!ExactApplies(goal, keep)) {
    throw std::invalid_argument("the exact engine covers grade-only goals and keep rules");
  }
  return Chain(goal, keep).Solve();
}

}  // namespace korvane::lab
