// Golden fingerprints of whole seeded weapons. The rules may change shape for
// speed, never their results: these hashes were taken from the model before
// any such change, and every weapon, star and draw count must still match.

#include <gtest/gtest.h>

#include <cstdint>

#include "model/enhancement.h"
#include "model/revert.h"
#include "tests/fingerprint.h"

namespace korvane {
namespace {

using testing::Fingerprint;

void AddState(Fingerprint& fp, const WeaponState& s) {
  for (std::int64_t v : {s.moneySpent, s.attempts}) fp.Add(v);
  for (std::int32_t v : {s.luck, s.baseAttack, s.starLevel, s.goldStars, s.openCount}) fp.Add(v);
  for (int a = 0; a < kAttributeCount; ++a) {
    fp.Add(s.rolledOpen[a]);
    fp.Add(s.open[a]);
    fp.Add(s.baseValue[a]);
  }
  for (const StarSlot& star : s.stars) {
    fp.Add(star.bonus);
    fp.Add(GradeIndex(star.grade));
    fp.Add(star.gains.size());
    for (const AttributeGain& g : star.gains) {
      fp.Add(g.attribute);
      fp.Add(g.amount);
    }
  }
}

// Keep sets a full weapon reverts to, taken in turn: nothing, one star, the
// four even slots, and the last two.
constexpr unsigned long kKeepSets[] = {0b0000'0000, 0b0000'0100, 0b0101'0101, 0b1100'0000};

struct GoldenCase {
  const char* name;
  std::uint32_t firstSeed;
  std::uint32_t seedStep;
  int weapons;
  int attempts;  // per weapon, reverting whenever it is full
  std::uint64_t hash;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Every weapon's state and generator state after its roll and each attempt.
std::uint64_t PlayWeapons(const GoldenCase& c) {
  Fingerprint fp;
  for (int w = 0; w < c.weapons; ++w) {
    Lcg rng(c.firstSeed + static_cast<std::uint32_t>(w) * c.seedStep);
    WeaponState s;
    RollNewWeapon(s, rng);
    AddState(fp, s);
    int reverts = 0;
    for (int a = 0; a < c.attempts; ++a) {
      if (s.starLevel == kMaxStars) RevertStars(s, KeptSet(kKeepSets[reverts++ % 4]));
      EnhanceWeapon(s, rng);
      AddState(fp, s);
      fp.Add(rng.State());
    }
  }
  return fp.Value();
}

class GoldenWeaponsTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenWeaponsTest, SeededWeaponsMatchTheirFingerprint) {
  EXPECT_EQ(PlayWeapons(GetParam()), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenWeaponsTest,
    ::testing::Values(
        // Clock-like seeds a second apart, as rolls in the window get them.
        GoldenCase{"ConsecutiveClockSeeds", 1765843200u, 1u, 1500, 40, 0xeeb96292def831b2ull},
        // Seeds spread over the whole 32-bit range.
        GoldenCase{"SpreadSeeds", 7u, 2654435761u, 1500, 40, 0x8cf1f00f1a7cff11ull},
        // Long lives: luck climbs high between the Gold and Silver stars.
        GoldenCase{"LongLives", 99u, 40503u, 40, 3000, 0x18167578926884ebull}));

}  // namespace
}  // namespace korvane
