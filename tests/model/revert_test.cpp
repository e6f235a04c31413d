/*
 * Checks what it costs to revert a weapon to a few kept stars and what state that leaves.
 * RevertPrice quotes from a list of stars or from a state with a KeptSet, whose bit i stands for
 * slot i; RevertStars charges the same sum to moneySpent, moves the kept stars to the front and
 * recomputes star level, Gold count and open attributes. Most state tests start from SixStars and
 * compare with a copy taken before the revert.
 */
#include "model/revert.h"

#include <gtest/gtest.h>

#include "tests/model/test_support.h"

namespace korvane {
namespace {

using fixtures::HoldStars;
using fixtures::Star;
using testing::WeaponWithOpen;

constexpr StarGrade I = StarGrade::Iron;
constexpr StarGrade C = StarGrade::Copper;
constexpr StarGrade S = StarGrade::Silver;
constexpr StarGrade G = StarGrade::Gold;

struct PriceCase {
  std::vector<StarGrade> kept;
  int units;
};

void PrintTo(const PriceCase& c, std::ostream* os) {
  *os << c.kept.size() << " stars, " << c.units << " units";
}

class RevertPriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(RevertPriceTest, CountsUnitsOf5491) {
  std::vector<StarSlot> kept;
  // The bonus is 5 throughout, so only grade and number set the price: three Gold stars cost 1 + 3
  // + 8 = 12 units, or 65892.
  for (StarGrade g : GetParam().kept) kept.push_back(Star(g, 5));
  EXPECT_EQ(RevertPrice(kept), GetParam().units * 5491);
}

// A price adds three counts by the number kept: of all kept stars (1 unit for
// three, 5 for four), of the Silver-or-Gold ones (1, 3, 9 for two to four) and
// of the Gold ones (4, 8, 18 for two to four). Two Gold stars: 0 + 1 + 4.
INSTANTIATE_TEST_SUITE_P(KeptMixes, RevertPriceTest,
                         ::testing::Values(PriceCase{{}, 0}, PriceCase{{G}, 0},
                                           PriceCase{{I, C}, 0}, PriceCase{{S, S}, 1},
                                           PriceCase{{S, G}, 1}, PriceCase{{G, G}, 5},
                                           PriceCase{{I, I, I}, 1}, PriceCase{{I, S, G}, 2},
                                           PriceCase{{G, G, G}, 12}, PriceCase{{I, I, I, I}, 5},
                                           PriceCase{{C, C, G, G}, 10}, PriceCase{{S, S, S, S}, 14},
                                           PriceCase{{G, G, G, G}, 32}));

TEST(RevertPriceTest, RefusesMoreThanFourStars) {
  const std::vector<StarSlot> five(5, Star(I, 4));
  EXPECT_THROW(RevertPrice(five), std::invalid_argument);
}

// Six stars: slot 2 opened attribute 7, slot 5 holds a Gold star with a gain on 3.
WeaponState SixStars() {
  // The roll opened 0, 1 and 4; attributes 3 and 7 can be open only through star gains, so a
  // revert may have to close them.
  WeaponState s = WeaponWithOpen({0, 1, 4});
  s.luck = 55;
  s.attempts = 6;
  s.moneySpent = 100000;
  HoldStars(s, {Star(I, 5), Star(S, 12, {{0, 5}}), Star(C, 9, {{7, 60}}), Star(G, 20), Star(I, 6),
                Star(G, 13, {{3, 5}, {0, 4}})});
  return s;
}

TEST(RevertStarsTest, KeptStarsMoveToTheFrontInOrder) {
  WeaponState s = SixStars();
  const WeaponState before = s;
  RevertStars(s, KeptSet{0b100010});  // slots 1 and 5
  EXPECT_EQ(s.starLevel, 2);
  EXPECT_EQ(s.stars[0], before.stars[1]);
  EXPECT_EQ(s.stars[1], before.stars[5]);
  // Freed slots get grade None, unlike the slots of a fresh state, which start as Iron.
  for (int i = 2; i < 6; ++i) EXPECT_EQ(s.stars[i], (StarSlot{0, StarGrade::None, {}})) << i;
  EXPECT_EQ(s.goldStars, 1);
  EXPECT_EQ(s.moneySpent, before.moneySpent + 1 * 5491);  // a Silver and a Gold: 1 unit
  EXPECT_EQ(s.attempts, before.attempts);
  EXPECT_EQ(s.luck, before.luck);
  EXPECT_EQ(s.open[3], 1) << "the kept Gold star's gain keeps attribute 3 open";
  EXPECT_EQ(s.open[7], 0) << "only a dropped star had opened attribute 7";
  // Three rolled attributes plus attribute 3; the kept gains on attribute 0 name one that is
  // already open and add nothing.
  EXPECT_EQ(s.openCount, 4);
  EXPECT_EQ(CheckInvariants(s, true), std::nullopt);
}

TEST(RevertStarsTest, KeepingNothingDropsEveryStarForFree) {
  WeaponState s = SixStars();
  const WeaponState before = s;
  RevertStars(s, KeptSet{});
  EXPECT_EQ(s.starLevel, 0);
  EXPECT_EQ(s.goldStars, 0);
  EXPECT_EQ(s.moneySpent, before.moneySpent);
  EXPECT_EQ(s.open, s.rolledOpen);
  EXPECT_EQ(s.openCount, 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.stars[i].grade, StarGrade::None);
  EXPECT_EQ(s.stars[6], before.stars[6]) << "slots above the old star level are not touched";
}

TEST(RevertStarsTest, KeepingAllOfTwoGoldStarsStillCharges) {
  WeaponState s = WeaponWithOpen({0, 1});
  HoldStars(s, {Star(G, 20), Star(G, 30)});
  const WeaponState before = s;
  RevertStars(s, KeptSet{0b11});
  EXPECT_EQ(s.stars, before.stars);
  EXPECT_EQ(s.moneySpent, 5 * 5491);
  // Nothing is dropped or moved this time either, yet the price depends on the kept stars alone,
  // so another 5 units are due.
  RevertStars(s, KeptSet{0b11});
  EXPECT_EQ(s.moneySpent, 10 * 5491) << "every revert charges again";
}

TEST(RevertStarsTest, IgnoresSlotsWithoutStars) {
  WeaponState s = WeaponWithOpen({0, 1});
  HoldStars(s, {Star(I, 4), Star(C, 6)});
  // Five bits are set, but bits 4 to 7 name empty slots. They must be masked out before the limit
  // of four is applied, or this call would throw instead of keeping slot 0.
  RevertStars(s, KeptSet{0b1111'0001});
  EXPECT_EQ(s.starLevel, 1);
  EXPECT_EQ(s.stars[0], Star(I, 4));
}

TEST(RevertStarsTest, ChargesWhatRevertPriceOfTheStateQuotes) {
  // The sets quote 0, 1, 0 and 6 units. In the third, bits 6 and 7 lie above the star level, which
  // leaves the single star of slot 3, and one star is free.
  for (const KeptSet kept :
       {KeptSet{}, KeptSet{0b100010}, KeptSet{0b1100'1000}, KeptSet{0b101001}}) {
    WeaponState s = SixStars();
    const std::int32_t quoted = RevertPrice(s, kept);
    const std::int64_t before = s.moneySpent;
    RevertStars(s, kept);
    EXPECT_EQ(s.moneySpent - before, quoted) << kept;
  }
  // Three kept stars give 1, the two of at least Silver 1 and the two Gold ones 4.
  EXPECT_EQ(RevertPrice(SixStars(), KeptSet{0b101001}), 6 * 5491) << "an Iron and two Gold stars";
}

TEST(RevertStarsTest, RefusesFiveKeptStarsAndChangesNothing) {
  WeaponState s = SixStars();
  const WeaponState before = s;
  // Bits 0 to 4 all name held stars, so the limit really is exceeded; comparing whole states shows
  // that the refusal comes before any change.
  EXPECT_THROW(RevertStars(s, KeptSet{0b011111}), std::invalid_argument);
  EXPECT_EQ(s, before);
}

}  // namespace
}  // namespace korvane
