/*
 * Checks that a weapon built from just its luck and star grades is as good as a played one when
 * asking a solved plan for advice. Played weapons come from fixed seeds; each is rebuilt from its
 * luck and grades, and the advice for both must match. The remaining tests cover which slots are
 * kept, the input that is refused, and the largest and smallest weapons accepted.
 */
#include "lab/described_weapon.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lab/grade_odds.h"
#include "lab/grades.h"
#include "model/enhancement.h"
#include "model/random.h"
#include "tests/lab/solved_goals.h"

namespace korvane::lab {
namespace {

using test_support::SolvedPlan;

constexpr int kPlayedWeapons = 40;
constexpr int kMostEnhancements = 8;

// The grades a weapon holds, in slot order.
std::vector<StarGrade> GradesOf(const WeaponState& weapon) {
  std::vector<StarGrade> grades;
  for (int i = 0; i < weapon.starLevel; ++i) grades.push_back(weapon.stars[i].grade);
  return grades;
}

// A weapon rolled from `seed` and enhanced `stars` times.
WeaponState Played(std::uint32_t seed, int stars) {
  // The same seed gives the same weapon, so a failure can be repeated from the weapon number in
  // its message. The roll comes first and draws from the same generator as the enhancements.
  Lcg rng(seed);
  WeaponState weapon;
  RollNewWeapon(weapon, rng);
  for (int i = 0; i < stars; ++i) EnhanceWeapon(weapon, rng);
  return weapon;
}

// The grade classes a revert keeps, by slot.
GradeMix KeptGrades(const WeaponState& weapon, const Decision& d) {
  // Without a revert nothing is chosen to be kept, so both sides compare as an empty mix.
  if (!d.revert) return {};
  const KeptSet kept = SlotsForMix(weapon, d.keep);
  GradeMix mix;
  for (int i = 0; i < weapon.starLevel; ++i) {
    if (kept.test(static_cast<std::size_t>(i))) mix = WithStar(mix, weapon.stars[i].grade);
  }
  return mix;
}

TEST(DescribedWeaponTest, AdvisedAsThePlayedWeaponWithTheSameLuckAndGrades) {
  for (const char* goal : {"gold:2", "silver:3"}) {
    const OptimalPlan& plan = SolvedPlan(goal);
    for (int n = 0; n < kPlayedWeapons; ++n) {
      // Star counts run 0 to 8 and start over, so 40 weapons give every count at least four times
      // for each goal.
      const WeaponState played = Played(static_cast<std::uint32_t>(1000 + n), n % (kMostEnhancements + 1));
      const std::vector<StarGrade> grades = GradesOf(played);
      const WeaponState described = DescribedWeapon(played.luck, grades);
      EXPECT_EQ(described.goldStars, played.goldStars);
      EXPECT_EQ(HeldGrades(described), HeldGrades(played));
      const Advice a = plan.Advise(described);
      const Advice b = plan.Advise(played);
      // Stops at the first differing decision, since the kept grades compared below follow from
      // it.
      ASSERT_EQ(a.best, b.best) << goal << " weapon " << n;
      EXPECT_EQ(a.expected, b.expected) << goal << " weapon " << n;
      EXPECT_EQ(KeptGrades(described, a.best), KeptGrades(played, b.best)) << goal << " weapon " << n;
    }
  }
}

TEST(DescribedWeaponTest, KeepsTheLowerSlotsWithinAGradeClass) {
  const std::vector<StarGrade> grades{StarGrade::Iron, StarGrade::Silver, StarGrade::Copper, StarGrade::Silver};
  const WeaponState weapon = DescribedWeapon(0, grades);
  // One Silver and one of the lowest class, which Iron and Copper share. Silver sits in slots 1
  // and 3 and the lowest class in slots 0 and 2, so slots 0 and 1 are kept.
  const KeptSet kept = SlotsForMix(weapon, GradeMix{0, 1, 1});
  EXPECT_TRUE(kept.test(0));
  EXPECT_TRUE(kept.test(1));
  EXPECT_EQ(kept.count(), 2U);
}

struct RefusedCase {
  const char* name;
  int luck;
  std::vector<StarGrade> stars;
  const char* says;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class DescribedWeaponRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DescribedWeaponRefusedTest, SaysWhatIsWrong) {
  // Caught by hand because the message is checked too: it must contain the case's text. Another
  // exception type is not caught here and fails the test.
  try {
    DescribedWeapon(GetParam().luck, GetParam().stars);
    FAIL() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
  }
}

// One star more than a weapon can hold.
const std::vector<StarGrade> kNine(kMaxStars + 1, StarGrade::Iron);

// The luck limit is itself refused: with a limit of 1960, the highest luck accepted is 1959.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescribedWeaponRefusedTest,
    ::testing::Values(RefusedCase{"NegativeLuck", -1, {}, "from 0 to 1959"},
                      RefusedCase{"LuckNoWeaponHolds", kLuckLimit, {}, "not 1960"},
                      RefusedCase{"NineStars", 0, kNine, "at most 8 stars"},
                      RefusedCase{"ClearedSlot", 0, {StarGrade::None}, "grade"}),
    [](const auto& p) { return std::string(p.param.name); });

// The accepted side of the same limits: no stars at all, and a full set of Gold at the highest
// luck, where the Gold count must follow from the grades.
TEST(DescribedWeaponTest, EdgesOfWhatAWeaponHolds) {
  EXPECT_EQ(DescribedWeapon(0, {}).starLevel, 0);
  const WeaponState full = DescribedWeapon(kLuckLimit - 1, std::vector<StarGrade>(kMaxStars, StarGrade::Gold));
  EXPECT_EQ(full.starLevel, kMaxStars);
  EXPECT_EQ(full.goldStars, kMaxStars);
}

}  // namespace
}  // namespace korvane::lab
