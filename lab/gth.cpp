#include "lab/gth.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "lab/merge_by.h"

namespace korvane::lab {

namespace {

using MoveRow = std::vector<MarkovSystem::Entry>;

// Sums repeated columns and drops the row's own column and zero chances.
void Consolidate(MoveRow& row, int self) {
  MergeBy(
      row, [](const MarkovSystem::Entry& e) { return e.column; },
      [self](const MarkovSystem::Entry& e) { return e.column == self || !(e.p > 0); });
}

// Tells `effort` the share done, then whether it should stop: out of the
// sweeps' loops, which it would otherwise crowd.
[[gnu::noinline]] bool TellAndLook(const Effort& effort, double share) {
  effort.Report(share);
  return effort.StopAsked();
}

class Eliminator {
 public:
  explicit Eliminator(MarkovSystem& s)
      : s_(s), below_(static_cast<std::size_t>(s.size)), where_(static_cast<std::size_t>(s.size), -1),
        pivot_(static_cast<std::size_t>(s.size)) {
    for (int i = 0; i < s.size; ++i) {
      Consolidate(s.moves[i], i);
      for (const auto& e : s.moves[i]) {
        if (e.column < i) below_[e.column].push_back(i);
      }
    }
  }

  std::optional<std::vector<Cost>> Solve(const Effort& effort) {
    // Every kRowsPerProgress rows, both ways: the share is the rows passed
    // out of both sweeps.
    const auto stopped = [&](int passed) {
      return passed % kRowsPerProgress == 0 && TellAndLook(effort, 0.5 * passed / s_.size);
    };
    for (int k = 0; k < s_.size; ++k) {
      if (stopped(k)) return std::nullopt;
      Eliminate(k);
    }
    std::vector<Cost> x(static_cast<std::size_t>(s_.size));
    for (int k = s_.size - 1; k >= 0; --k) {
      if (stopped(2 * s_.size - 1 - k)) return std::nullopt;
      Cost sum = s_.cost[k];
      for (const auto& e : s_.moves[k]) {
        if (e.column > k) sum += e.p * x[e.column];
      }
      sum /= pivot_[k];
      x[k] = sum;
    }
    return x;
  }

 private:
  // Row k now only moves to later unknowns; fold it into every later row
  // that moves to k.
  void Eliminate(int k) {
    double mass = s_.exit[k];
    for (const auto& e : s_.moves[k]) {
      if (e.column > k) mass += e.p;
    }
    if (!(mass > 0)) throw std::runtime_error("the goal cannot be reached from some state");
    pivot_[k] = mass;
    for (int i : below_[k]) Fold(i, k, mass);
  }

  void Fold(int i, int k, double mass) {
    MoveRow& row = s_.moves[i];
    std::erase_if(row, [k](const auto& e) { return e.column < k; });
    for (std::size_t n = 0; n < row.size(); ++n) where_[row[n].column] = static_cast<int>(n);
    const int at = where_[k];
    if (at >= 0) {
      const double f = row[static_cast<std::size_t>(at)].p / mass;
      row[static_cast<std::size_t>(at)].p = 0;
      for (const auto& e : s_.moves[k]) {
        if (e.column <= k || e.column == i) continue;
        if (where_[e.column] >= 0) {
          row[static_cast<std::size_t>(where_[e.column])].p += f * e.p;
        } else {
          where_[e.column] = static_cast<int>(row.size());
          row.push_back({e.column, f * e.p});
          if (e.column < i) below_[e.column].push_back(i);
        }
      }
      s_.exit[i] += f * s_.exit[k];
      s_.cost[i] += f * s_.cost[k];
    }
    for (const auto& e : row) where_[e.column] = -1;
  }

  MarkovSystem& s_;
  std::vector<std::vector<int>> below_;  // by column: later rows that move there
  std::vector<int> where_;               // scratch: column -> position in the row being folded
  std::vector<double> pivot_;
};

}  // namespace

std::optional<std::vector<Cost>> SolveMarkovSystem(MarkovSystem system, const Effort& effort) {
  return Eliminator(system).Solve(effort);
}

std::vector<Cost> SolveMarkovSystem(MarkovSystem system) {
  // An effort that never stops always ends with the values.
  return *SolveMarkovSystem(std::move(system), Effort{});
}

}  // namespace korvane::lab
