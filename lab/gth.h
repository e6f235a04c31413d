#pragma once

// Expected costs of an absorbing Markov chain, x = c + S x, by Gaussian
// elimination in the Grassmann-Taksar-Heyman form. S holds the chances of
// moving between the unknowns and each row leaves the system with its `exit`
// chance; the rest of a row's mass (the chance of staying put) is implied.
// Every pivot is the exit chance plus the remaining off-diagonal mass, so the
// elimination only ever adds non-negative terms: no cancellation, full double
// precision even where leaving takes billions of steps.

#include <optional>
#include <vector>

#include "lab/cost.h"
#include "lab/effort.h"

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

// Unknowns eliminated between two looks at a solve's effort: a few
// milliseconds of the largest systems, nothing measurable of the work.
inline constexpr int kRowsPerProgress = 256;

// The expected total cost from every unknown until the chain leaves.
// Eliminates in index order; put unknowns that move to each other close
// together to keep the fill small. Every kRowsPerProgress unknowns of the
// elimination and of the substitution back, tells `effort` the share of both
// done, then looks whether it should stop: nothing when it stopped. Throws
// std::runtime_error when some unknown can never leave.
std::optional<std::vector<Cost>> SolveMarkovSystem(MarkovSystem system, const Effort& effort);
// The same, run to its end.
std::vector<Cost> SolveMarkovSystem(MarkovSystem system);

}  // namespace korvane::lab
