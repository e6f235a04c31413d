#include "lab/distribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lab/carry.h"
#include "lab/exact.h"
#include "lab/monte_carlo.h"
#include "lab/optimal.h"
#include "lab/state_graph.h"
#include "lab/statistics.h"
#include "tests/lab/sampled_agreement.h"
#include "tests/lab/solved_goals.h"

namespace korvane::lab {
namespace {

double Mean(const PaidDistribution& d) { return d.Mean(); }

// Everything that reaches the goal, however late.
double Resolved(const PaidDistribution& d) { return d.Within(std::numeric_limits<double>::max()); }

// Carried until no mass is left.
const CarryUntil kToTheEnd;

// The money clock's ticks are whole for every revert price and within the
// stated share for every attempt's cost.
TEST(DistributionTest, MoneyTicksStayWithinTheStatedError) {
  double worst = 0;
  for (std::int32_t cost : EnhanceCost) {
    const double ticks = std::round(cost / kMoneyTick);
    worst = std::max(worst, std::abs(cost - ticks * kMoneyTick) / cost);
  }
  EXPECT_LE(worst, kMoneyTickError);
  EXPECT_LT(kMoneyTickError, 1e-4);  // 0.01 %
  for (int k = 0; k < kKeptMixCount; ++k) {
    const double ticks = KeepPriceOf(k) / kMoneyTick;
    EXPECT_NEAR(ticks, std::round(ticks), 1e-9) << k;
  }
}

struct MeanCase {
  std::string goal;
  std::string keep;  // a keep rule, or "optimal"
};

Policy PolicyFor(const std::string& goal, const std::string& keep) {
  return keep == "optimal" ? test_support::SolvedPlan(goal).BestPolicy()
                           : Policy::FromKeepRule(*ParseKeepRule(keep));
}

class DistributionMeanTest : public ::testing::TestWithParam<MeanCase> {};

// Carried to the end, each distribution's mean is the exact chain's mean.
TEST_P(DistributionMeanTest, MeanIsTheExactMean) {
  const Goal goal = *ParseGoal(GetParam().goal);
  const Policy policy = PolicyFor(GetParam().goal, GetParam().keep);
  const Cost exact = EvaluatePolicy(goal, policy, ChainScope::FromRoll).At(0, 0);
  const PaidDistribution attempts = AttemptsDistribution(goal, policy, kToTheEnd);
  const PaidDistribution money = MoneyDistribution(goal, policy, kToTheEnd);
  // What the tail leaves unresolved is within the chance it may stray by.
  EXPECT_LT(attempts.Unresolved(), kToTheEnd.tailStray);
  EXPECT_NEAR(Mean(attempts), exact.attempts, 1e-9 * exact.attempts);
  EXPECT_NEAR(Mean(money), exact.money, kMoneyTickError * exact.money);
}

INSTANTIATE_TEST_SUITE_P(Goals, DistributionMeanTest,
                         ::testing::Values(MeanCase{"silver:2", "optimal"},
                                           MeanCase{"silver:3", "silver+"},
                                           MeanCase{"silver:2", "none"},
                                           // Both end in a repeating tail.
                                           MeanCase{"gold:2", "none"},
                                           MeanCase{"gold:2", "optimal"}),
                         [](const auto& test) {
                           std::string name = test.param.goal + "_" + test.param.keep;
                           std::erase_if(name, [](char c) { return !std::isalnum(c) && c != '_'; });
                           return name;
                         });

// Weapons per case: KORVANE_AGREEMENT_WEAPONS when set (the long run takes a
// million), else enough for a quick suite.
std::int64_t AgreementWeapons() {
  constexpr std::int64_t kQuick = 36000;
  const char* asked = std::getenv("KORVANE_AGREEMENT_WEAPONS");
  return asked ? std::max<std::int64_t>(std::atoll(asked), 1) : kQuick;
}

// The weapons' own percentiles sit where the exact cumulative chance says
// they should, within test_support::kStandardErrors binomial standard errors
// at any run seed: the repeating tails and the merged states included. Where
// the carry stopped short, the chance is only known to lie in a range, and
// the range must hold the sample's.
class PercentilesAgreeTest : public ::testing::TestWithParam<MeanCase> {};

TEST_P(PercentilesAgreeTest, WithMonteCarlo) {
#ifdef KORVANE_SANITIZED
  if (GetParam().goal != "silver:3") GTEST_SKIP() << "run in the optimised suite";
#endif
  Strategy s;
  s.goal = *ParseGoal(GetParam().goal);
  s.policy = std::make_shared<const Policy>(PolicyFor(GetParam().goal, GetParam().keep));
  const std::int64_t trials = AgreementWeapons();
  std::vector<std::int64_t> money, attempts;
  for (const TrialResult& r : RunTrials(s, 77, trials, 2)) {
    money.push_back(r.money);
    attempts.push_back(r.attempts);
  }
  std::sort(money.begin(), money.end());
  std::sort(attempts.begin(), attempts.end());
  const ExactDistributions exact = DistributionsOf(s.goal, *s.policy, kToTheEnd);
  for (double q : kReportedPercentiles) {
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(trials))) - 1;
    const double band = test_support::kStandardErrors * std::sqrt(q * (1 - q) / static_cast<double>(trials));
    // At the sample's q-th value the exact chance is at least about q, and
    // just below it at most about q.
    EXPECT_GE(exact.attempts.WithinRange(static_cast<double>(attempts[rank])).high, q - band) << q;
    EXPECT_LE(exact.attempts.WithinRange(static_cast<double>(attempts[rank]) - 1).low, q + band) << q;
    EXPECT_GE(exact.money.WithinRange(static_cast<double>(money[rank]) * (1 + kMoneyTickError)).high, q - band) << q;
    EXPECT_LE(exact.money.WithinRange(static_cast<double>(money[rank]) * (1 - kMoneyTickError) - 1).low, q + band) << q;
  }
}

INSTANTIATE_TEST_SUITE_P(Goals, PercentilesAgreeTest,
                         ::testing::Values(MeanCase{"silver:3", "optimal"}, MeanCase{"silver:4", "optimal"},
                                           MeanCase{"gold:2", "gold"}, MeanCase{"gold:2", "optimal"},
                                           MeanCase{"gold:3", "optimal"},
                                           // Carried only part of the way.
                                           MeanCase{"gold:3", "gold"}, MeanCase{"silver:4", "gold"}),
                         [](const auto& test) {
                           std::string name = test.param.goal + "_" + test.param.keep;
                           std::erase_if(name, [](char c) { return !std::isalnum(c) && c != '_'; });
                           return name;
                         });

// A tail that halves every tick: the chance at tick t is 2^-t, t >= 1.
struct TailCase {
  std::string name;
  double amount;
  double within;  // 1 - 2^-floor(amount)
};

class RepeatingTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(RepeatingTailTest, GoesOnAsAGeometricSeries) {
  const PaidDistribution halving(1.0, {0, 0.5, 0.25}, 3, 0, RepeatingTail{1, 0.5});
  const TailCase& c = GetParam();
  EXPECT_DOUBLE_EQ(halving.Within(c.amount), c.within);
  if (c.within > 0) {
    EXPECT_EQ(halving.Percentile(c.within), std::floor(c.amount));
  }
  EXPECT_TRUE(halving.Complete());
  EXPECT_DOUBLE_EQ(halving.Mean(), 2.0);  // the mean of a geometric count with p = 1/2
  EXPECT_DOUBLE_EQ(halving.At(10), std::ldexp(1.0, -10));
}

INSTANTIATE_TEST_SUITE_P(Amounts, RepeatingTailTest,
                         ::testing::Values(TailCase{"nothing", 0.5, 0}, TailCase{"carried", 2, 0.75},
                                           TailCase{"firstLoopOfTheTail", 3, 0.875},
                                           TailCase{"between", 7.5, 1 - std::ldexp(1.0, -7)},
                                           TailCase{"far", 40, 1 - std::ldexp(1.0, -40)}),
                         [](const auto& test) { return test.param.name; });

struct StrayCase {
  std::string goal;
  std::string keep;
  double stray;
};

class TailStrayTest : public ::testing::TestWithParam<StrayCase> {};

// A distribution that ends in a repeating tail strays from the one carried to
// the end by no more than the chance asked, at any amount, and its
// percentiles are the same.
TEST_P(TailStrayTest, StaysWithinTheChanceAsked) {
  const StrayCase& c = GetParam();
  const Goal goal = *ParseGoal(c.goal);
  const Policy policy = PolicyFor(c.goal, c.keep);
  CarryUntil carried;
  carried.tailStray = 0;  // no tail: every tick carried
  CarryUntil tailed;
  tailed.tailStray = c.stray;
  const PaidDistribution full = MoneyDistribution(goal, policy, carried);
  const PaidDistribution tail = MoneyDistribution(goal, policy, tailed);
  ASSERT_TRUE(full.Complete());
  ASSERT_LT(tail.ByTick().size(), full.ByTick().size());  // the tail saved carrying
  double worst = 0;
  for (std::size_t t = 0; t < full.ByTick().size(); ++t) {
    const double amount = static_cast<double>(t) * kMoneyTick;
    worst = std::max(worst, std::abs(full.Within(amount) - tail.Within(amount)));
  }
  EXPECT_LE(worst, c.stray);
  for (double q : kReportedPercentiles) EXPECT_EQ(full.Percentile(q), tail.Percentile(q)) << q;
}

INSTANTIATE_TEST_SUITE_P(Goals, TailStrayTest,
                         ::testing::Values(StrayCase{"gold:2", "optimal", 1e-9}, StrayCase{"gold:2", "optimal", 1e-7},
                                           StrayCase{"gold:1", "gold", 1e-9}, StrayCase{"silver:2", "none", 1e-9}),
                         [](const auto& test) {
                           std::string name = test.param.goal + "_" + test.param.keep + "_" +
                                              std::to_string(static_cast<int>(-std::log10(test.param.stray)));
                           std::erase_if(name, [](char c) { return !std::isalnum(c) && c != '_'; });
                           return name;
                         });

// The remainders a loop leaves are checked by the settle watch's own tests:
// over a loop of many periods they are too small here for dropping them to
// show.
struct CertifiedCase {
  std::string goal;
  std::string keep;
};

class CertifiedTailTest : public ::testing::TestWithParam<CertifiedCase> {
 protected:
  void SetUp() override {
    const Goal goal = *ParseGoal(GetParam().goal);
    const Policy policy = PolicyFor(GetParam().goal, GetParam().keep);
    CarryUntil carried;
    carried.tailStray = 0;  // no tail: every tick carried
    full_.emplace(MoneyDistribution(goal, policy, carried));
    tailed_.emplace(MoneyDistribution(goal, policy, kToTheEnd));
  }

  // The ticks at which the full carry's chance lies outside what `d`
  // proves, beyond the rounding of sums over a long carry.
  int Contradicted(const PaidDistribution& d) const {
    int outside = 0;
    for (std::size_t t = 0; t < full_->ByTick().size(); ++t) {
      const double amount = static_cast<double>(t) * kMoneyTick;
      const ChanceRange proven = d.CertainWithin(amount);
      const double truth = full_->Within(amount);
      outside += truth < proven.low - kRounding || truth > proven.high + kRounding;
    }
    return outside;
  }

  // As `tailed_`, with the share each loop of its tail and of both bounding
  // tails loses times `scale` (mass leaving that much faster or slower).
  PaidDistribution Scaled(double scale) const {
    const auto off = [scale](double ratio) { return 1 - (1 - ratio) * scale; };
    const RepeatingTail tail{tailed_->Tail()->period, off(tailed_->Tail()->ratio)};
    TailBound bound = *tailed_->Bound();
    bound.lowRatio = off(bound.lowRatio), bound.highRatio = off(bound.highRatio);
    const auto ticks = static_cast<std::int64_t>(tailed_->ByTick().size());
    return PaidDistribution(kMoneyTick, tailed_->ByTick(), ticks, tailed_->Unresolved(), tail, bound);
  }

  static constexpr double kRounding = 1e-12;
  std::optional<PaidDistribution> full_, tailed_;
};

// Every chance and percentile a full carry finds lies where the tail's
// bound puts it, and the bound holds the chance within what a tail may stray.
TEST_P(CertifiedTailTest, NeverContradictsTheFullCarry) {
  ASSERT_TRUE(full_->Complete());
  ASSERT_TRUE(tailed_->Bound().has_value());
  ASSERT_LT(tailed_->ByTick().size(), full_->ByTick().size());  // the tail saved carrying
  EXPECT_EQ(Contradicted(*tailed_), 0);
  double widest = 0;
  for (std::size_t t = 0; t < full_->ByTick().size(); ++t) {
    const ChanceRange proven = tailed_->CertainWithin(static_cast<double>(t) * kMoneyTick);
    widest = std::max(widest, proven.high - proven.low);
  }
  EXPECT_LE(widest, 2 * CarryUntil{}.tailStray);  // each bounding tail within the stray
  for (const double q : kReportedPercentiles) {
    const auto proven = tailed_->CertainPercentile(q);
    const auto truth = full_->Percentile(q);
    ASSERT_TRUE(proven && truth) << q;
    EXPECT_LE(proven->low, *truth) << q;
    EXPECT_GE(proven->high, *truth) << q;
  }
}

// A tail whose mass leaves a hundredth faster or slower, bounds and all, is
// caught: the full carry's chance leaves what it claims to prove.
TEST_P(CertifiedTailTest, CatchesAWrongTail) {
  for (const double scale : {0.99, 1.01}) EXPECT_GT(Contradicted(Scaled(scale)), 0) << scale;
}

INSTANTIATE_TEST_SUITE_P(Goals, CertifiedTailTest,
                         ::testing::Values(CertifiedCase{"gold:2", "optimal"},
                                           CertifiedCase{"gold:1", "gold"},
                                           CertifiedCase{"silver:2", "none"}),
                         [](const auto& test) {
                           std::string name = test.param.goal + "_" + test.param.keep;
                           std::erase_if(name, [](char c) { return !std::isalnum(c) && c != '_'; });
                           return name;
                         });

// Money read off the clock may be off by its error: widened by it, a proven
// range holds the unwidened one, and an exact figure lies inside both.
TEST(CertifiedTailTest, TheClockErrorWidensEveryRange) {
  const PaidDistribution halving(1.0, {0, 0.5, 0.25}, 3, 0, RepeatingTail{1, 0.5},
                                 TailBound{0.5, 0, 0.5, 0});
  constexpr double kError = 0.1;
  for (const double amount : {0.0, 1.0, 2.0, 5.5, 40.0}) {
    const ChanceRange exact = halving.CertainWithin(amount), wide = halving.CertainWithin(amount, kError);
    EXPECT_DOUBLE_EQ(exact.low, halving.Within(amount)) << amount;
    EXPECT_DOUBLE_EQ(exact.high, halving.Within(amount)) << amount;
    EXPECT_LE(wide.low, exact.low) << amount;
    EXPECT_GE(wide.high, exact.high) << amount;
  }
  // 5.5 / (1 - kError) reaches the next tick, whose chance is higher.
  EXPECT_GT(halving.CertainWithin(5.5, kError).high, halving.Within(5.5));
  const auto median = halving.CertainPercentile(0.5, kError);
  ASSERT_TRUE(median.has_value());
  EXPECT_DOUBLE_EQ(median->low, 1 - kError);
  EXPECT_DOUBLE_EQ(median->high, 1 + kError);
}

// A tail nothing proves leaves every chance past the ticks carried between
// what was carried and all of it, and no percentile there proven.
TEST(CertifiedTailTest, AnUnprovenTailProvesOnlyWhatWasCarried) {
  const PaidDistribution halving(1.0, {0, 0.5, 0.25}, 3, 0, RepeatingTail{1, 0.5});
  for (const double amount : {3.0, 4.0, 50.0}) {
    const ChanceRange proven = halving.CertainWithin(amount);
    EXPECT_DOUBLE_EQ(proven.low, 0.75) << amount;
    EXPECT_DOUBLE_EQ(proven.high, 1.0) << amount;
  }
  EXPECT_TRUE(halving.CertainPercentile(0.75).has_value());
  EXPECT_FALSE(halving.CertainPercentile(0.9).has_value());
}

struct ProvesCase {
  const char* name;
  double highRatio;  // of the bound; the low one is the tail's own
  Needed needed;
  double share;
  double stray;
  bool proves;
};

class ProvesTest : public ::testing::TestWithParam<ProvesCase> {};

// A halving tail from tick 3, its median and p75 carried (ticks 1 and 2),
// its p90 to p99 in the tail (ticks 4 to 7). A bound as tight as the tail
// proves all of it; a looser one proves what was carried, and what lies in
// the tail only within a share as wide as the bound leaves it.
TEST_P(ProvesTest, AsFarAsTheBoundHoldsWhatIsRead) {
  const ProvesCase& c = GetParam();
  const PaidDistribution halving(1.0, {0, 0.5, 0.25}, 3, 0, RepeatingTail{1, 0.5},
                                 TailBound{0.5, 0, c.highRatio, 0});
  EXPECT_EQ(halving.Proves(c.needed, c.share, c.stray), c.proves);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ProvesTest,
    ::testing::Values(ProvesCase{"tight_bound_proves_p99", 0.5, {0.99, 0}, 0, 0, true},
                      ProvesCase{"loose_bound_proves_what_was_carried", 0.7, {0.75, 2}, 0, 0, true},
                      ProvesCase{"loose_bound_leaves_p99_unproven", 0.7, {0.99, 0}, 0.1, 1, false},
                      ProvesCase{"loose_bound_proves_p99_within_a_wide_share", 0.7, {0.99, 0}, 0.5, 1, true},
                      ProvesCase{"loose_bound_leaves_a_budget_in_the_tail_unproven", 0.7, {0.5, 4}, 1, 1e-3, false},
                      ProvesCase{"loose_bound_proves_a_budget_within_a_wide_stray", 0.7, {0.5, 4}, 1, 0.5, true}),
    [](const auto& test) { return std::string(test.param.name); });

// A bound that does not bracket its tail's ratio proves nothing.
TEST(CertifiedTailTest, RefusesABoundOutsideItsTail) {
  EXPECT_THROW(PaidDistribution(1.0, {0, 0.5}, 2, 0, RepeatingTail{1, 0.5}, TailBound{0.6, 0, 0.7, 0}),
               std::invalid_argument);
  EXPECT_THROW(PaidDistribution(1.0, {0, 0.5}, 2, 0, std::nullopt, TailBound{0.5, 0, 0.5, 0}),
               std::invalid_argument);
}

// Mass as a long carry leaves it: rounding moves the whole of it off 1.
struct ShareCase {
  std::string name;
  std::vector<double> byTick;
  double unresolved;
  std::optional<RepeatingTail> tail;
};

class ChanceShareTest : public ::testing::TestWithParam<ShareCase> {};

// Every chance lies in [0, 1] and all of it is reached, however far off 1
// the carried mass summed.
TEST_P(ChanceShareTest, EveryChanceIsAShareOfAllTheMass) {
  const ShareCase& c = GetParam();
  const auto known = static_cast<std::int64_t>(c.byTick.size());
  const PaidDistribution d(1.0, c.byTick, known, c.unresolved, c.tail);
  double last = 0;
  for (const double amount : {0.0, 1.0, 2.0, 3.0, 4.0, 10.0, 1e3, 1e9, 1e30, 1e300}) {
    const ChanceRange range = d.WithinRange(amount);
    EXPECT_GE(d.Within(amount), last) << amount;
    EXPECT_LE(range.high, 1.0) << amount;
    EXPECT_LE(range.low, range.high) << amount;
    last = d.Within(amount);
  }
  EXPECT_LE(last, 1.0);
  if (c.unresolved == 0) {
    EXPECT_EQ(last, 1.0);
  }
  for (const double q : kReportedPercentiles) {
    if (const auto at = d.Percentile(q)) {
      EXPECT_GE(d.Within(*at), q) << q;
    }
  }
}

constexpr double kDrift = 6.5e-11;  // as far off as the farthest carries were seen

INSTANTIATE_TEST_SUITE_P(
    Masses, ChanceShareTest,
    ::testing::Values(ShareCase{"OverfullCarried", {0, 0.5, 0.25, 0.25 + kDrift}, 0, std::nullopt},
                      ShareCase{"OverfullWithTail", {0, 0.5, 0.25 + kDrift, 0.125 + kDrift}, 0, RepeatingTail{1, 0.5}},
                      ShareCase{"ShortWithTail", {0, 0.5, 0.25 - kDrift, 0.125}, 0, RepeatingTail{2, 0.5}},
                      ShareCase{"OverfullUnresolved", {0, 0.5, 0.25 + kDrift}, 0.25, std::nullopt}),
    [](const auto& test) { return test.param.name; });

// Budgets far past every weapon, up to the most a budget can be: best play
// answers them 1 at most.
TEST(ChanceShareTest, BestPlayNeverPassesOneAtAnyBudget) {
  for (const char* name : {"silver:3", "gold:2"}) {
    const PaidDistribution money = MoneyDistribution(*ParseGoal(name), test_support::SolvedPlan(name).BestPolicy(), {});
    ASSERT_TRUE(money.Complete()) << name;
    for (const double budget : {2e9, 9.2233720368e18, 1e30}) {
      EXPECT_LE(money.Within(budget), 1.0) << name << ' ' << budget;
      EXPECT_LE(money.WithinRange(budget).high, 1.0) << name << ' ' << budget;
    }
  }
}

TEST(RepeatingTailTest, RefusesATailThatDoesNotShrinkOrIsLongerThanTheTicks) {
  EXPECT_THROW(PaidDistribution(1.0, {0.5, 0.25}, 2, 0, RepeatingTail{1, 1.0}), std::invalid_argument);
  EXPECT_THROW(PaidDistribution(1.0, {0.5, 0.25}, 2, 0, RepeatingTail{3, 0.5}), std::invalid_argument);
}

TEST(DistributionTest, PercentilesAreTheSmallestAmountsWithTheirChance) {
  const Goal goal = *ParseGoal("gold:1");
  const PaidDistribution d = AttemptsDistribution(goal, Policy::FromKeepRule(KeepRule::None), {});
  for (double q : {0.5, 0.9, 0.99}) {
    const double v = *d.Percentile(q);
    EXPECT_GE(d.Within(v), q);
    EXPECT_LT(d.Within(v - 1), q);
  }
  EXPECT_TRUE(d.Complete());
  EXPECT_GT(*d.Percentile(0.999999), *d.Percentile(0.99));
  EXPECT_EQ(d.Within(0), 0.0);
}

const std::atomic<bool> kStopped{true};

// Carried to the end but for one limit.
template <typename T, typename V>
CarryUntil Limited(T CarryUntil::*limit, V value) {
  CarryUntil until;
  until.*limit = value;
  return until;
}

struct CutCase {
  std::string name;
  bool money;  // the money clock, else attempts
  CarryUntil until;
  bool stopped;    // carried by an effort stopped from the start
  EffortEnd end;   // how the cut carry ends
};

class CutShortTest : public ::testing::TestWithParam<CutCase> {};

// A distribution cut short keeps every bit of probability: what reached the
// goal plus what had not is 1, and what had not is exactly what the full
// carry resolves later.
TEST_P(CutShortTest, ConservesProbability) {
  const CutCase& c = GetParam();
  const Goal goal = *ParseGoal("silver:3");
  const Policy& policy = test_support::SolvedPlan("silver:3").BestPolicy();
  const auto carry = [&](const CarryUntil& until, const Effort& effort) {
    return c.money ? MoneyDistribution(goal, policy, until, effort)
                   : AttemptsDistribution(goal, policy, until, effort);
  };
  const PaidDistribution cut = carry(c.until, c.stopped ? Effort(&kStopped) : Effort{});
  CarryUntil everyTick;
  everyTick.tailStray = 0;
  const PaidDistribution full = carry(everyTick, {});
  EXPECT_EQ(cut.End(), c.end);
  EXPECT_EQ(full.End(), EffortEnd::Complete);
  const auto resolved = Resolved;
  ASSERT_GT(cut.Unresolved(), 1e-3);  // really cut short
  // The full carry stops once no more than kResolvedEnough is left; the sums
  // round too.
  constexpr double kLeftAndRounded = kResolvedEnough + 1e-14;
  EXPECT_NEAR(resolved(cut) + cut.Unresolved(), 1.0, 1e-12);
  EXPECT_NEAR(resolved(full), 1.0, kLeftAndRounded);
  EXPECT_NEAR(cut.Unresolved(), resolved(full) - resolved(cut), kLeftAndRounded);
  // Everywhere, the chance carried to the end lies within the range the cut
  // one gives, which is the chance itself where the cut one knows it.
  const double last = static_cast<double>(full.ByTick().size()) * full.Unit();
  for (double amount = 0; amount <= last; amount += last / 97) {
    const ChanceRange range = cut.WithinRange(amount);
    const double chance = full.Within(amount);
    EXPECT_LE(range.low, chance + 1e-12) << amount;
    EXPECT_GE(range.high, chance - 1e-12) << amount;
    if (cut.KnownWithin(amount)) {
      EXPECT_EQ(range.low, range.high) << amount;
    }
  }
  EXPECT_NEAR(cut.WithinRange(2 * last).high, 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutShortTest,
    ::testing::Values(
        CutCase{"attemptsByTicks", false, Limited(&CarryUntil::mostTicks, 40), false, EffortEnd::OverAllowedWork},
        CutCase{"attemptsStopped", false, {}, true, EffortEnd::Stopped},
        CutCase{"moneyByTicks", true, Limited(&CarryUntil::mostTicks, 400), false, EffortEnd::OverAllowedWork},
        CutCase{"moneyByWork", true, Limited(&CarryUntil::mostWork, 2e5), false, EffortEnd::OverAllowedWork}),
    [](const auto& test) { return test.param.name; });

struct LongCarryCase {
  std::string name;
  std::string goal;
  std::string keep;
  std::int64_t ticks;
};

class LongCarryTest : public ::testing::TestWithParam<LongCarryCase> {};

// Over a hundred thousand ticks, millions of small amounts reach the goal;
// what is still unresolved is what has not, to the last few roundings. Taken
// from it one by one, their roundings added up to 10^-12 here (and to 10^-9
// over the farthest goals' millions of ticks, where it kept a tail from being
// taken).
TEST_P(LongCarryTest, UnresolvedIsWhatHasNotReachedTheGoal) {
  const LongCarryCase& c = GetParam();
  CarryUntil until = Limited(&CarryUntil::mostTicks, c.ticks);
  until.tailStray = 0;
  const PaidDistribution d = MoneyDistribution(*ParseGoal(c.goal), PolicyFor(c.goal, c.keep), until);
  ASSERT_GT(d.Unresolved(), 1e-7);  // really cut short
  const double reached = std::accumulate(d.ByTick().begin(), d.ByTick().end(), 0.0);
  EXPECT_NEAR(d.Unresolved(), 1.0 - reached, 2e-14);
}

INSTANTIATE_TEST_SUITE_P(Carries, LongCarryTest,
                         ::testing::Values(LongCarryCase{"goldKeepingGold", "gold:2", "gold", 120000},
                                           LongCarryCase{"silverKeepingNothing", "silver:4", "none", 82000}),
                         [](const auto& test) { return test.param.name; });

// The share a carry reports rises steadily: under keep gold nearly all of the
// mass has reached the goal halfway through the carry, and a share that
// followed it would stand still at 99 % for the second half.
TEST(CarryProgressTest, RisesSteadily) {
  std::vector<double> shares;
  const Effort told(nullptr, [&](double share, int) { shares.push_back(share); });
  const Policy keepGold = Policy::FromKeepRule(KeepRule::Gold);
  const PaidDistribution d = MoneyDistribution(*ParseGoal("gold:1"), keepGold, {}, told);
  ASSERT_TRUE(d.Complete());
  ASSERT_GE(shares.size(), 10u);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_GE(shares.front(), 0.0);
  EXPECT_LE(shares.back(), 1.0);
  const double halfway = shares[shares.size() / 2];
  EXPECT_GT(halfway, 0.2);
  EXPECT_LT(halfway, 0.8);
}

struct LetGoCase {
  std::string name;
  std::string goal;
  std::string keep;
  double letGo;
};

class LetGoTest : public ::testing::TestWithParam<LetGoCase> {};

// Letting go of the states that hold next to nothing moves no chance by more
// than kLetGoAtMost, however much is eligible, and leaves every percentile as
// it was; what was let go is counted as unresolved.
TEST_P(LetGoTest, MovesNoChanceBeyondWhatMayBeLetGo) {
  const LetGoCase& c = GetParam();
  const Goal goal = *ParseGoal(c.goal);
  const Policy policy = PolicyFor(c.goal, c.keep);
  // Neither ends in a tail, so only the letting go tells them apart.
  CarryUntil kept;
  kept.tailStray = 0;
  kept.letGo = 0;
  CarryUntil loose;
  loose.tailStray = 0;
  loose.letGo = c.letGo;
  const PaidDistribution full = MoneyDistribution(goal, policy, kept);
  const PaidDistribution let = MoneyDistribution(goal, policy, loose);
  ASSERT_TRUE(full.Complete());
  EXPECT_TRUE(let.Complete());
  EXPECT_NEAR(Resolved(let) + let.Unresolved(), 1.0, 1e-12);
  double worst = 0;
  for (std::size_t t = 0; t < full.ByTick().size(); ++t) {
    const double amount = static_cast<double>(t) * kMoneyTick;
    worst = std::max(worst, full.Within(amount) - let.Within(amount));
    EXPECT_LE(let.Within(amount), full.Within(amount) + 1e-14) << amount;
  }
  EXPECT_LE(worst, kLetGoAtMost + 1e-14);  // and the rounding of a hundred thousand sums
  for (double q : kReportedPercentiles) EXPECT_EQ(full.Percentile(q), let.Percentile(q)) << q;
}

INSTANTIATE_TEST_SUITE_P(Goals, LetGoTest,
                         ::testing::Values(LetGoCase{"optimalAsCarried", "gold:2", "optimal", CarryUntil{}.letGo},
                                           LetGoCase{"goldAsCarried", "gold:1", "gold", CarryUntil{}.letGo},
                                           LetGoCase{"everythingEligible", "gold:2", "optimal", 1.0}),
                         [](const auto& test) { return test.param.name; });

// With the same work allowed, letting go carries further: the far-fetched
// states cost as much as any.
TEST(LetGoTest, CarriesFurtherOnTheSameWork) {
  const Goal goal = *ParseGoal("gold:2");
  const Policy policy = PolicyFor("gold:2", "optimal");
  CarryUntil kept = Limited(&CarryUntil::mostWork, 3e6);
  kept.letGo = 0;
  const PaidDistribution full = MoneyDistribution(goal, policy, kept);
  const PaidDistribution let = MoneyDistribution(goal, policy, Limited(&CarryUntil::mostWork, 3e6));
  ASSERT_FALSE(full.Complete());
  EXPECT_GT(let.KnownUpTo(), full.KnownUpTo());
}

// Shares of states holding mass beyond any there can be, for CarryTuning.
constexpr double kBelowAnyShare = -1, kAboveAnyShare = 2;

class CheckByCellsTest : public ::testing::TestWithParam<MeanCase> {};

// Checking whether the mass repeats state by state where it is, or over
// every state at once, finds the same tail at the same tick: the states left
// out hold nothing now, and what they held one loop earlier still counts.
TEST_P(CheckByCellsTest, FindsTheSameTailAsCheckingEveryState) {
  const Goal goal = *ParseGoal(GetParam().goal);
  const StateGraph graph(goal, PolicyFor(GetParam().goal, GetParam().keep), MoneyClock(), Point{0, MixIndex({})});
  const Carried slabs = CarryMass(graph, 0, {}, 1, {.checkByCellsBelow = kBelowAnyShare});
  const Carried cells = CarryMass(graph, 0, {}, 1, {.checkByCellsBelow = kAboveAnyShare});
  ASSERT_TRUE(slabs.tail.has_value());
  ASSERT_TRUE(cells.tail.has_value());
  EXPECT_EQ(cells.tail->period, slabs.tail->period);
  EXPECT_DOUBLE_EQ(cells.tail->ratio, slabs.tail->ratio);
  EXPECT_EQ(cells.known, slabs.known);
  EXPECT_EQ(cells.byTick, slabs.byTick);
}

INSTANTIATE_TEST_SUITE_P(Goals, CheckByCellsTest,
                         ::testing::Values(MeanCase{"silver:2", "none"}, MeanCase{"gold:1", "none"},
                                           MeanCase{"gold:1", "gold"}, MeanCase{"gold:2", "optimal"}),
                         [](const auto& test) {
                           std::string name = test.param.goal + "_" + test.param.keep;
                           std::erase_if(name, [](char c) { return !std::isalnum(c) && c != '_'; });
                           return name;
                         });

struct SweepCase {
  std::string name;
  CarryTuning tuning;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

// Whether every run of states is looked over for mass, or only those marked
// as mass lands, the carry adds the same chances in the same order: every
// figure is the same to the bit.
TEST_P(SweepTest, GivesTheSameFiguresAsTheUsualSweep) {
  // Mass dense at most ticks, and sparse at most.
  for (const MeanCase& pair : {MeanCase{"gold:2", "optimal"}, MeanCase{"gold:1", "best-four"}}) {
    SCOPED_TRACE(pair.goal + " " + pair.keep);
    const StateGraph graph(*ParseGoal(pair.goal), PolicyFor(pair.goal, pair.keep), MoneyClock(),
                           Point{0, MixIndex({})});
    // Far past where both end, so that a sweep that lost mass still ends.
    CarryUntil until;
    until.mostTicks = 1'000'000;
    const Carried usual = CarryMass(graph, 0, until);
    const Carried other = CarryMass(graph, 0, until, 1, GetParam().tuning);
    ASSERT_EQ(other.byTick.size(), usual.byTick.size());
    // The first tick at which they differ, if any.
    const auto apart =
        std::mismatch(other.byTick.begin(), other.byTick.end(), usual.byTick.begin()).first -
        other.byTick.begin();
    EXPECT_EQ(apart, std::ssize(other.byTick));
    EXPECT_EQ(other.known, usual.known);
    EXPECT_EQ(other.unresolved, usual.unresolved);
    ASSERT_EQ(other.tail.has_value(), usual.tail.has_value());
    if (usual.tail) {
      EXPECT_EQ(other.tail->period, usual.tail->period);
      EXPECT_EQ(other.tail->ratio, usual.tail->ratio);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SweepTest,
    ::testing::Values(SweepCase{"EveryRunLookedOver", {.markBelow = kBelowAnyShare}},
                      SweepCase{"OnlyMarkedRuns", {.markBelow = kAboveAnyShare}}),
    [](const auto& test) { return test.param.name; });

// Keeping nothing, every loop climbs from no star to eight and reverts for
// free: it costs the eight attempts, on either clock.
TEST(StateGraphTest, KeepingNothingLoopsOverTheEightAttempts) {
  const Goal goal = *ParseGoal("gold:2");
  const Policy none = Policy::FromKeepRule(KeepRule::None);
  const Clock money = MoneyClock();
  const int eight = std::accumulate(money.attempt.begin(), money.attempt.end(), 0);
  EXPECT_EQ(StateGraph(goal, none, money, {0, 0}).LoopPeriods(), std::vector<int>{eight});
  EXPECT_EQ(StateGraph(goal, none, AttemptClock(), {0, 0}).LoopPeriods(), std::vector<int>{kMaxStars});
}

// A Gold goal cannot tell Silver from Iron or Copper, nor can a rule that
// keeps only Gold: those states are carried as one.
TEST(StateGraphTest, MergesStatesNothingTellsApart) {
  const StateGraph gold(*ParseGoal("gold:2"), Policy::FromKeepRule(KeepRule::Gold), MoneyClock(), {0, 0});
  EXPECT_LT(gold.Size(), gold.Unmerged() / 2);
}

// A chart's curve of a distribution cut short ends on the last amount known,
// with the chance there, whatever amount it was asked to reach.
TEST(DistributionTest, CumulativeMoneyEndsWhereItWasWorkedOut) {
  const PaidDistribution cut(100, {0.25, 0.25, 0.25, 0.125}, 4, 0.125);
  for (const double upTo : {1000.0, 1e6}) {
    SCOPED_TRACE(upTo);
    const auto curve = CumulativeMoney(cut, upTo, 7);
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.back(), std::make_pair(300.0, 0.875));
    EXPECT_TRUE(std::is_sorted(curve.begin(), curve.end()));
  }
  const PaidDistribution whole(100, {0.5, 0.5}, 2, 0);
  EXPECT_EQ(CumulativeMoney(whole, 1000, 10).back(), std::make_pair(1000.0, 1.0)) << "known everywhere";
}

TEST(DistributionTest, RefusesBonusGoals) {
  EXPECT_THROW(AttemptsDistribution(*ParseGoal("bonus:50"), Policy{}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace korvane::lab

namespace korvane::lab {
namespace {

// From any weapon: on a fresh roll it is the roll's distribution, and its
// mean is what best play still expects to pay from there.
TEST(DistributionsFromTest, FromAFreshRollItIsTheRollsAndItsMeanIsTheAdvice) {
  const OptimalPlan& plan = test_support::SolvedPlan("silver:2");
  const Goal goal = *ParseGoal("silver:2");
  const ExactDistributions roll = DistributionsOf(goal, plan.BestPolicy(), kToTheEnd);
  const ExactDistributions fresh = DistributionsFrom(goal, plan.BestPolicy(), kToTheEnd, 0, {});
  EXPECT_EQ(fresh.money.ByTick(), roll.money.ByTick());
  EXPECT_EQ(fresh.attempts.ByTick(), roll.attempts.ByTick());
  // A weapon part of the way: one Silver star held at luck 200.
  const GradeMix held{0, 1, 0};
  const ExactDistributions on = DistributionsFrom(goal, plan.BestPolicy(), kToTheEnd, 200, held);
  const Advice advice = plan.Advise(200, held);
  EXPECT_NEAR(Mean(on.money), advice.expected.money, advice.expected.money * kMoneyTickError);
  EXPECT_NEAR(Mean(on.attempts), advice.expected.attempts, 1e-6 * advice.expected.attempts);
}

// A weapon whose next move is a revert pays its price first; one that holds
// the goal pays nothing more.
TEST(DistributionsFromTest, ARevertFirstPaysItsPriceAndAReachedGoalNothing) {
  const Policy keep = Policy::FromKeepRule(KeepRule::SilverPlus);
  const GradeMix eightWithTwoSilver{0, 2, 6};
  const ExactDistributions done =
      DistributionsFrom(*ParseGoal("silver:2"), keep, kToTheEnd, 0, eightWithTwoSilver);
  EXPECT_EQ(done.money.Percentile(0.99), 0.0);
  const ExactDistributions reverting =
      DistributionsFrom(*ParseGoal("silver:3"), keep, kToTheEnd, 0, eightWithTwoSilver);
  const double price = KeepPrice({0, 2, 0});
  ASSERT_GT(price, 0);
  EXPECT_EQ(reverting.money.Within(price - kMoneyTick), 0.0);
  EXPECT_NEAR(Resolved(reverting.money) + reverting.money.Unresolved(), 1.0, 1e-12);
  EXPECT_THROW(DistributionsFrom(*ParseGoal("silver:3"), keep, kToTheEnd, kLuckLimit, {}),
               std::out_of_range);
}

struct NeededCase {
  const char* name;
  const char* goal;
  std::optional<KeepRule> rule;  // nothing: best play
  int luck;
  GradeMix held;
  double chance;          // needed: every percentile up to it
  double amountAtChance;  // needed: the chance within the full carry's percentile here
};

class NeededTest : public ::testing::TestWithParam<NeededCase> {};

// Carried only as far as an answer needs, the figures it reads are the full
// carry's, the carry ends sooner, and no chance is lost. Percentiles agree
// to the tick; a chance is a share of all the mass each carry accounts for,
// which rounding sets apart by far less than any digit a report prints.
TEST_P(NeededTest, AnswersAsTheFullCarryAndEndsSooner) {
  const NeededCase& c = GetParam();
  const Goal goal = *ParseGoal(c.goal);
  const Policy policy =
      c.rule ? Policy::FromKeepRule(*c.rule) : test_support::SolvedPlan(c.goal).BestPolicy();
  const PaidDistribution full = MoneyDistributionFrom(goal, policy, kToTheEnd, c.luck, c.held);
  ASSERT_TRUE(full.Complete());
  const double amount = c.amountAtChance > 0 ? *full.Percentile(c.amountAtChance) : 0.0;
  CarryUntil until;
  until.needed = Needed{c.chance, amount};
  const PaidDistribution part = MoneyDistributionFrom(goal, policy, until, c.luck, c.held);
  for (const double q : {0.01, 0.5, c.chance})
    EXPECT_EQ(part.Percentile(q), full.Percentile(q)) << q;
  constexpr double kRoundingApart = 1e-12;
  ASSERT_TRUE(part.KnownWithin(amount).has_value());
  EXPECT_NEAR(*part.KnownWithin(amount), full.Within(amount), kRoundingApart);
  EXPECT_FALSE(part.Complete());
  EXPECT_LT(part.ByTick().size(), full.ByTick().size());
  EXPECT_NEAR(Resolved(part) + part.Unresolved(), 1.0, 1e-12);
}

// Where the tail comes before the percentiles read, as keeping nothing for
// gold:2 (all of p50 to p99 lie in it), a tail is taken as soon as its bound
// holds each of them within the share allowed, sooner than one that holds
// every chance within 10^-9: each percentile proven that close, the closer
// proven one's figure inside, and the figures the same.
TEST(NeededTest, TakesATailOnceItProvesWhatIsRead) {
  const Goal goal = *ParseGoal("gold:2");
  const Policy policy = Policy::FromKeepRule(KeepRule::None);
  const PaidDistribution whole = MoneyDistribution(goal, policy, kToTheEnd);
  CarryUntil until;
  until.needed = Needed{kReportedPercentiles.back(), 0};
  const PaidDistribution read = MoneyDistribution(goal, policy, until);
  ASSERT_TRUE(whole.Tail() && read.Tail() && read.Bound());
  EXPECT_LT(read.ByTick().size(), whole.ByTick().size());
  EXPECT_TRUE(read.Proves(*until.needed, until.tailShare, until.tailStray));
  for (const double q : kReportedPercentiles) {
    const auto proven = read.CertainPercentile(q);
    const auto closer = whole.Percentile(q);
    ASSERT_TRUE(proven && closer) << q;
    EXPECT_LE(proven->high - proven->low, until.tailShare * *closer) << q;
    EXPECT_LE(proven->low, *closer) << q;
    EXPECT_GE(proven->high, *closer) << q;
    EXPECT_EQ(read.Percentile(q), closer) << q;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NeededTest,
    ::testing::Values(
        NeededCase{"nine_tenths_of_gold1_keeping_gold", "gold:1", KeepRule::Gold, 0, {}, 0.9, 0},
        NeededCase{"a_budget_past_nine_tenths", "gold:2", KeepRule::Gold, 0, {}, 0.9, 0.99},
        NeededCase{"a_budget_short_of_half", "gold:2", KeepRule::Gold, 0, {}, 0.5, 0.1},
        NeededCase{"best_play_from_a_weapon", "silver:2", std::nullopt, 200, {0, 1, 0}, 0.9, 0.95}),
    [](const ::testing::TestParamInfo<NeededCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace korvane::lab
