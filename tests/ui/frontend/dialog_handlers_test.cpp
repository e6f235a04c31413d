/*
 * Drives DialogHandlers through a fake view and fake pictures and checks what a command leaves
 * behind: the offered commands, the weapon, the money text, the boxes and, where order matters,
 * the log of view calls. The fixture has already run OnInitDialog when a test body starts. Tests
 * that need stars roll first, then enhance to a level and tick boxes, since enhancing needs a
 * roll, and reverting and statistics need a first enhancement.
 */
#include "ui/frontend/dialog_handlers.h"

#include <gtest/gtest.h>

#include "model/ledger.h"
#include "tests/ui/frontend/fake_view.h"

namespace korvane {
namespace {

using Log = std::vector<std::string>;

class DialogHandlersTest : public ::testing::Test {
 protected:
  DialogHandlersTest() : pictures(view), handlers(view, pictures) { handlers.OnInitDialog(); }

  // Enabled states of roll, enhance, revert and statistics.
  std::array<bool, 4> Enabled() const {
    return {handlers.IsEnabled(Command::Roll), handlers.IsEnabled(Command::Enhance),
            handlers.IsEnabled(Command::Revert), handlers.IsEnabled(Command::Statistics)};
  }
  // OnStarCheck gets no box number, so the view must hold the flipped tick before the call.
  void Tick(int box) {
    view.ticked[box] = !view.ticked[box];
    handlers.OnStarCheck();
  }
  // Counts up from the current star level, so a level already reached costs no attempt. A refused
  // attempt ends the loop through ASSERT_TRUE, which returns from this helper but not from the
  // calling test.
  void EnhanceTo(int stars) {
    while (handlers.Weapon().starLevel < stars) ASSERT_TRUE(handlers.OnEnhance());
  }

  // Members are built in declaration order: pictures refers to view, and handlers takes both.
  testing::FakeView view;
  testing::FakePictures pictures;
  DialogHandlers handlers;
};

TEST_F(DialogHandlersTest, StartUpOffersOnlyTheRoll) {
  EXPECT_EQ(Enabled(), (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(view.money, "0");
  EXPECT_FALSE(view.boxesExist);
  EXPECT_FALSE(handlers.OnEnhance());
  EXPECT_FALSE(handlers.OnRevert());
  EXPECT_FALSE(handlers.OnStatistics());
  // The refused calls must leave the weapon equal to a default one.
  EXPECT_EQ(handlers.Weapon(), WeaponState{});
}

TEST_F(DialogHandlersTest, RollStepsRunInOrder) {
  view.log.clear();
  ASSERT_TRUE(handlers.OnRoll());
  // Roll is already offered, and revert and statistics are already withdrawn, so enhance is the
  // single command switched here.
  EXPECT_EQ(view.log, (Log{"enable enhance", "boxes", "clock", "load", "compose", "present"}));
  EXPECT_EQ(Enabled(), (std::array<bool, 4>{true, true, false, false}));
  EXPECT_EQ(view.money, "0");
  EXPECT_EQ(CheckInvariants(handlers.Weapon(), true), std::nullopt);
}

TEST_F(DialogHandlersTest, TwoRollsInTheSameSecondGiveTheSameWeapon) {
  handlers.OnRoll();
  const WeaponState first = handlers.Weapon();
  handlers.OnRoll();
  EXPECT_EQ(handlers.Weapon(), first);
  // The fake clock stands still between the first two rolls; one second more must change the
  // weapon.
  view.clock += 1;
  handlers.OnRoll();
  EXPECT_NE(handlers.Weapon(), first);
}

TEST_F(DialogHandlersTest, FirstEnhancementChargesAndWithdrawsTheRoll) {
  handlers.OnRoll();
  view.log.clear();
  ASSERT_TRUE(handlers.OnEnhance());
  // The charge of 5491 shows as 0万5491两, 万 being units of 10,000. Statistics is enabled before the
  // charge is shown, revert only after composing.
  EXPECT_EQ(view.log, (Log{"enable statistics", "money 花费:   0万5491两", "disable roll",
                           "compose", "enable revert", "present"}));
  EXPECT_EQ(Enabled(), (std::array<bool, 4>{false, true, true, true}));
  EXPECT_EQ(handlers.Weapon().starLevel, 1);
  EXPECT_TRUE(view.shown[0]);
  EXPECT_FALSE(view.ticked[0]);
  EXPECT_FALSE(handlers.OnRoll()) << "the run keeps its weapon";
}

TEST_F(DialogHandlersTest, EightStarsWithdrawEnhanceUntilARevert) {
  handlers.OnRoll();
  EnhanceTo(kMaxStars);
  EXPECT_EQ(Enabled(), (std::array<bool, 4>{false, false, true, true}));
  EXPECT_FALSE(handlers.OnEnhance());
  // The refused ninth attempt is not counted.
  EXPECT_EQ(handlers.Weapon().attempts, 8);
  ASSERT_TRUE(handlers.OnRevert());
  EXPECT_EQ(Enabled(), (std::array<bool, 4>{false, true, true, true}));
}

TEST_F(DialogHandlersTest, AWeaponExistsFromTheRollOnAlsoAtEightStarsAndAfterAnEmptyRevert) {
  EXPECT_FALSE(handlers.HasWeapon());
  handlers.OnRoll();
  EXPECT_TRUE(handlers.HasWeapon());
  EnhanceTo(kMaxStars);
  EXPECT_TRUE(handlers.HasWeapon());
  ASSERT_TRUE(handlers.OnRevert());  // nothing ticked: every star goes
  EXPECT_EQ(handlers.Weapon().starLevel, 0);
  EXPECT_TRUE(handlers.HasWeapon());
}

TEST_F(DialogHandlersTest, RevertKeepsTickedStarsAndTicksTheirNewBoxes) {
  handlers.OnRoll();
  EnhanceTo(6);
  const WeaponState before = handlers.Weapon();
  Tick(2);
  Tick(5);
  view.log.clear();
  ASSERT_TRUE(handlers.OnRevert());
  const WeaponState& after = handlers.Weapon();
  EXPECT_EQ(after.starLevel, 2);
  // Boxes 2 and 5 were ticked, so their stars close up to places 0 and 1 in the same order.
  EXPECT_EQ(after.stars[0], before.stars[2]);
  EXPECT_EQ(after.stars[1], before.stars[5]);
  EXPECT_EQ(view.log.front(), "money " + MoneyText(after.moneySpent));
  EXPECT_EQ(view.log.back(), "enable enhance");
  EXPECT_EQ(view.ticked,
            (std::array<bool, 8>{true, true, false, false, false, false, false, false}));
  EXPECT_EQ(view.shown,
            (std::array<bool, 8>{true, true, false, false, false, false, false, false}));

  // Untouched boxes keep the same two stars again and charge their price again.
  const std::int64_t price = after.moneySpent - before.moneySpent;
  // Copied by value, so the second revert cannot alter what it is compared with. With a price p,
  // the money goes from S to S + p and then to S + 2p.
  const WeaponState once = after;
  handlers.OnRevert();
  EXPECT_EQ(handlers.Weapon().stars, once.stars);
  EXPECT_EQ(handlers.Weapon().moneySpent, once.moneySpent + price);
}

TEST_F(DialogHandlersTest, RevertWithNoTickDropsEveryStarForFree) {
  handlers.OnRoll();
  EnhanceTo(3);
  const std::int64_t spent = handlers.Weapon().moneySpent;
  handlers.OnRevert();
  EXPECT_EQ(handlers.Weapon().starLevel, 0);
  EXPECT_EQ(handlers.Weapon().moneySpent, spent);
  EXPECT_EQ(view.money, MoneyText(spent));
  EXPECT_EQ(view.shown, (std::array<bool, 8>{}));
  EXPECT_TRUE(handlers.IsEnabled(Command::Enhance));
  EXPECT_TRUE(handlers.IsEnabled(Command::Revert)) << "a revert stays offered with no star";
}

TEST_F(DialogHandlersTest, FifthTickWarnsAndClearsEveryTick) {
  handlers.OnRoll();
  EnhanceTo(6);
  // Ticks on boxes 0 to 3 pass without a message; box 4 makes the fifth.
  for (int box = 0; box < 4; ++box) Tick(box);
  EXPECT_TRUE(view.messages.empty());
  Tick(4);
  EXPECT_EQ(view.messages, (std::vector<std::string>{"你选太多属性了！请重新选择！叫你贪！"}));
  EXPECT_EQ(view.ticked, (std::array<bool, 8>{}));
  EXPECT_TRUE(handlers.IsEnabled(Command::Revert));
}

TEST_F(DialogHandlersTest, StatisticsAfterOneAttemptShowTotalAndAverageAlike) {
  handlers.OnRoll();
  handlers.OnEnhance();
  const WeaponState before = handlers.Weapon();
  ASSERT_TRUE(handlers.OnStatistics());
  // One attempt and one star: 5491 divided by 1 gives an average equal to the total.
  EXPECT_EQ(view.messages,
            (std::vector<std::string>{"总花费:       0万5491两\r\n平均花费为:  5491两每星"}));
  EXPECT_EQ(handlers.Weapon(), before);
  EXPECT_EQ(Enabled(), (std::array<bool, 4>{false, true, true, true}));
}

}  // namespace
}  // namespace korvane
