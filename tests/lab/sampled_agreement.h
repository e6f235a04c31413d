#pragma once

// Monte Carlo weapons against exact values, with bounds that hold at any run
// seed: each bound misses for about one seed in 16,000, so no test passes only
// because its seed was chosen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "lab/cost.h"
#include "lab/monte_carlo.h"

namespace korvane::lab::test_support {

// How far, in standard errors, a sampled mean may sit from its exact value.
constexpr double kStandardErrors = 4;

// Whether `exact` lies within kStandardErrors of the mean of `values` (the
// standard error taken from their own spread); changes nothing.
inline ::testing::AssertionResult MeanAgrees(double exact, const std::vector<double>& values) {
  const auto n = static_cast<double>(values.size());
  if (values.size() < 2) return ::testing::AssertionFailure() << "too few values";
  double sum = 0;
  for (const double v : values) sum += v;
  const double mean = sum / n;
  double squares = 0;
  for (const double v : values) squares += (v - mean) * (v - mean);
  const double standardError = std::sqrt(squares / (n - 1) / n);
  const double gap = std::abs(exact - mean);
  if (gap <= kStandardErrors * standardError) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exact " << exact << " lies " << gap / standardError
                                       << " standard errors from the sampled mean " << mean;
}

// Expects every trial reached the goal and its money, attempts and reverts
// agree with `exact` by MeanAgrees.
inline void ExpectTrialsAgree(const Cost& exact, const std::vector<TrialResult>& trials) {
  std::vector<double> money, attempts, reverts;
  for (const TrialResult& r : trials) {
    ASSERT_EQ(r.end, TrialResult::End::Reached);
    money.push_back(static_cast<double>(r.money));
    attempts.push_back(static_cast<double>(r.attempts));
    reverts.push_back(static_cast<double>(r.reverts));
  }
  EXPECT_TRUE(MeanAgrees(exact.money, money)) << "money";
  EXPECT_TRUE(MeanAgrees(exact.attempts, attempts)) << "attempts";
  EXPECT_TRUE(MeanAgrees(exact.reverts, reverts)) << "reverts";
}

}  // namespace korvane::lab::test_support
