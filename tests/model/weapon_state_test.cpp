/*
 * Fixes the starting values of a WeaponState, what ResetWeaponState leaves behind and which faults
 * CheckInvariants reports. The check returns nullopt for a sound state; its flag is false here for
 * an unrolled weapon and true for rolled ones.
 */
#include "model/weapon_state.h"

#include <gtest/gtest.h>

#include "model/enhancement.h"
#include "tests/model/test_support.h"

namespace korvane {
namespace {

TEST(WeaponStateTest, StartsEmptyWithBaseAttack271) {
  const WeaponState s;
  EXPECT_EQ(s.moneySpent, 0);
  EXPECT_EQ(s.attempts, 0);
  EXPECT_EQ(s.luck, 0);
  EXPECT_EQ(s.baseAttack, 271);
  EXPECT_EQ(s.starLevel, 0);
  EXPECT_EQ(s.goldStars, 0);
  EXPECT_EQ(s.openCount, 0);
  for (int i = 0; i < kAttributeCount; ++i) {
    EXPECT_EQ(s.rolledOpen[i], 0);
    EXPECT_EQ(s.open[i], 0);
    EXPECT_EQ(s.baseValue[i], 0);
  }
  for (const StarSlot& slot : s.stars) {
    EXPECT_EQ(slot.bonus, 0);
    EXPECT_EQ(slot.grade, StarGrade::Iron);
    EXPECT_TRUE(slot.gains.empty());
  }
  EXPECT_EQ(CheckInvariants(s, false), std::nullopt);
}

TEST(WeaponStateTest, ResetClearsEverythingButTheStarSlots) {
  Lcg rng(2024);
  WeaponState s;
  RollNewWeapon(s, rng);
  // Enhancing can fill slots, so the reset meets contents that differ from a fresh state's.
  for (int i = 0; i < 3; ++i) EnhanceWeapon(s, rng);
  const auto slotsBefore = s.stars;

  ResetWeaponState(s);

  // Comparing whole states catches any field the reset forgets; only the star slots are taken from
  // before.
  WeaponState expected;
  expected.openCount = 0;
  expected.stars = slotsBefore;
  EXPECT_EQ(s, expected);
}

TEST(WeaponStateTest, InvariantCheckNamesTheBrokenRule) {
  WeaponState s = testing::WeaponWithOpen({0, 1, 4});
  EXPECT_EQ(CheckInvariants(s, true), std::nullopt);

  WeaponState wrongCount = s;
  wrongCount.openCount = 4;
  EXPECT_NE(CheckInvariants(wrongCount, true), std::nullopt);

  WeaponState wrongGold = s;
  fixtures::HoldStars(wrongGold, {fixtures::Star(StarGrade::Gold, 10)});
  wrongGold.goldStars = 0;
  EXPECT_NE(CheckInvariants(wrongGold, true), std::nullopt);

  // The count is raised to 4 to match the flags, so the fault left is that neither the roll nor a
  // star opened attribute 7.
  WeaponState strayOpen = s;
  strayOpen.open[7] = 1;
  strayOpen.openCount = 4;
  EXPECT_NE(CheckInvariants(strayOpen, true), std::nullopt);
}

}  // namespace
}  // namespace korvane
