#pragma once

// Expected costs of an absorbing Markov chain, x = c + S x, by Gaussian
// elimination in the Grassmann-Taksar-Heyman form. S holds the chances of
// moving between the unknowns and each row leaves the system with its `exit`
// chance; the rest of a row's mass (the chance of staying put) is implied.
// Every pivot is the exit chance plus the remaining off-diagonal mass, so the
// elimination only ever adds non-negative terms: no cancellation, full double
// precision even where leaving takes billions of steps.

#include <functional>
#include <stdexcept>
#include <vector>

#include "lab/cost.h"

namespace korvane::lab {

struct MarkovSystem {
  struct Entry {
    int column = 0;
    double p = 0;
  };
  int size = 0;
  // By row: chances of moving to other unknowns. Entries naming the row
  // itself are ignored (staying put is implied), repeated columns add up.
  std::vector<std::vector<Entry>> moves;
  std::vector<double> exit;     // by row: chance of leaving the system
  std::vector<Cost> cost;  // by row: expected cost until the next move

  explicit MarkovSystem(int n)
      : size(n), moves(static_cast<std::size_t>(n)), exit(static_cast<std::size_t>(n)),
        cost(static_cast<std::size_t>(n)) {}
};

// Called with the share of the work done, 0 to 1; returning false cancels.
using SolveProgress = std::function<bool(double)>;

// Thrown when a progress callback cancels.
struct ChainCancelled : std::runtime_error {
  ChainCancelled() : std::runtime_error("cancelled") {}
};

// Unknowns eliminated between two calls of a solve's progress callback: a
// few milliseconds of the largest systems, nothing measurable of the work.
inline constexpr int kRowsPerProgress = 256;

// The expected total cost from every unknown until the chain leaves.
// Eliminates in index order; put unknowns that move to each other close
// together to keep the fill small. Calls `progress` every kRowsPerProgress
// unknowns of the elimination and of the substitution back, with the share
// of both done. Throws std::runtime_error when some
// unknown can never leave, ChainCancelled when `progress` says stop.
std::vector<Cost> SolveMarkovSystem(MarkovSystem system, const SolveProgress& progress = {});

}  // namespace korvane::lab
