#include "lab/gth.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <string>

#include "model/random.h"

namespace korvane::lab {
namespace {

constexpr std::array<double Cost::*, 3> kFigures{&Cost::money, &Cost::attempts, &Cost::reverts};

// A plain dense solve of (I - S) x = c with partial pivoting: the textbook
// method the elimination must agree with on well-conditioned systems.
std::vector<Cost> DenseSolve(const MarkovSystem& s) {
  const auto n = static_cast<std::size_t>(s.size);
  std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    double stay = 0;
    for (const auto& e : s.moves[i]) {
      if (static_cast<std::size_t>(e.column) == i) continue;
      a[i][static_cast<std::size_t>(e.column)] -= e.p;
      stay += e.p;
    }
    a[i][i] += s.exit[i] + stay;  // the implied self-loop removed from 1
  }
  std::vector<Cost> b = s.cost;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t piv = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::abs(a[i][k]) > std::abs(a[piv][k])) piv = i;
    std::swap(a[k], a[piv]);
    std::swap(b[k], b[piv]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] += -f * b[k];
    }
  }
  std::vector<Cost> x(n);
  for (std::size_t k = n; k-- > 0;) {
    Cost sum = b[k];
    for (std::size_t j = k + 1; j < n; ++j) sum += -a[k][j] * x[j];
    x[k] = sum;
    x[k] /= a[k][k];
  }
  return x;
}

struct SystemCase {
  std::string name;
  int size;
  int movesPerRow;
  std::uint32_t seed;
};

// Random rows: a few moves (self-loops and repeated columns included), the
// rest of the mass split between exit and staying put.
MarkovSystem RandomSystem(const SystemCase& c) {
  Lcg rng(c.seed);
  const auto unit = [&rng] { return (rng.Draw() + 1) / 32769.0; };
  MarkovSystem s(c.size);
  for (int i = 0; i < c.size; ++i) {
    double left = 1.0;
    for (int m = 0; m < c.movesPerRow; ++m) {
      const double p = left * unit() * 0.8;
      s.moves[i].push_back({rng.Draw() % c.size, p});
      left -= p;
    }
    s.exit[i] = left * unit();
    s.cost[i] = {unit() * 1000, 1, unit()};
  }
  return s;
}

class GthAgreesWithDenseSolveTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(GthAgreesWithDenseSolveTest, SameExpectedCosts) {
  const MarkovSystem s = RandomSystem(GetParam());
  const auto want = DenseSolve(s);
  const auto got = SolveMarkovSystem(s);
  for (std::size_t i = 0; i < want.size(); ++i) {
    for (double Cost::*figure : kFigures)
      ASSERT_NEAR(got[i].*figure, want[i].*figure, 1e-9 * std::abs(want[i].*figure)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, GthAgreesWithDenseSolveTest,
                         ::testing::Values(SystemCase{"single", 1, 2, 1},
                                           SystemCase{"pair", 2, 3, 2},
                                           SystemCase{"sparse", 40, 2, 3},
                                           SystemCase{"dense", 30, 12, 4},
                                           SystemCase{"wide", 120, 5, 5}),
                         [](const auto& test) { return test.param.name; });

// Leaving once in a billion tries: a billion tries on average, to full
// precision, where 1 - (1 - 1e-9) would already lose half the digits.
TEST(GthTest, RareExitsKeepFullPrecision) {
  MarkovSystem s(2);
  s.moves[0].push_back({1, 0.5});
  s.moves[1].push_back({0, 1.0 - 1e-9});
  s.exit[1] = 1e-9;
  s.exit[0] = 0;
  s.cost = {Cost{1, 1, 0}, Cost{1, 1, 0}};
  const auto x = SolveMarkovSystem(s);
  // Row 0 moves on half the time: two tries a visit. From row 1,
  // x1 = 1 + (1 - 1e-9)(2 + x1), so x1 = 3e9 - 2.
  EXPECT_NEAR(x[1].money, 3e9 - 2, 1e-5);
  EXPECT_NEAR(x[0].money, x[1].money + 2, 1e-5);
}

// Progress comes every kRowsPerProgress unknowns of the elimination and of
// the substitution back, with a rising share; a stop asked from within a
// report ends the solve at once, with nothing.
TEST(GthTest, ReportsProgressAndCancelsOnTheNthCall) {
  const int size = 5 * kRowsPerProgress + 3;
  MarkovSystem s(size);  // a ring: each unknown moves on half the time
  for (int i = 0; i < size; ++i) {
    s.moves[i].push_back({(i + 1) % size, 0.5});
    s.exit[i] = 0.5;
    s.cost[i] = {1, 1, 0};
  }
  std::vector<double> shares;
  const Effort told(nullptr, [&](double share, int) { shares.push_back(share); });
  ASSERT_TRUE(SolveMarkovSystem(s, told).has_value());
  ASSERT_EQ(shares.size(), 11u);
  for (std::size_t i = 1; i < shares.size(); ++i) EXPECT_GT(shares[i], shares[i - 1]);
  EXPECT_LT(shares.back(), 1.0);
  for (int n : {1, 3, 6, 11}) {
    int calls = 0;
    std::atomic<bool> stop{false};
    const Effort stopOnNth(&stop, [&](double, int) { stop = ++calls >= n; });
    EXPECT_FALSE(SolveMarkovSystem(s, stopOnNth).has_value()) << n;
    EXPECT_EQ(calls, n);
  }
}

TEST(GthTest, RefusesAChainThatNeverLeaves) {
  MarkovSystem s(2);
  s.moves[0].push_back({1, 1.0});
  s.moves[1].push_back({0, 1.0});
  EXPECT_THROW(SolveMarkovSystem(s), std::runtime_error);
}

}  // namespace
}  // namespace korvane::lab
