#pragma once

// One table of players' command sequences, run through every front end of
// the simulator's dialog (the platform-free handlers with a fake view, the Qt
// window offscreen) by a small driver per front end, so both are held to the
// same enable states, money text, messages, ticks and charges after each step.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/ledger.h"
#include "model/revert.h"
#include "model/tables.h"
#include "model/weapon_state.h"
#include "ui/frontend/dialog_handlers.h"
#include "ui/frontend/dialog_view.h"

namespace korvane::scenarios {

// Whether roll, enhance, revert and statistics are offered.
struct EnableStates {
  bool roll, enhance, revert, statistics;
  bool operator==(const EnableStates&) const = default;
};

inline void PrintTo(const EnableStates& s, std::ostream* os) {
  *os << "roll " << s.roll << ", enhance " << s.enhance << ", revert " << s.revert
      << ", statistics " << s.statistics;
}

// What the player does: a click on a command's button (nothing happens when
// it is disabled), a click on a star box, or waiting for the clock's next second.
enum class Action { Roll, Enhance, Revert, Statistics, Tick, NextSecond };

// A front end's dialog as the player meets it.
class DialogDriver {
 public:
  virtual ~DialogDriver() = default;
  // Clicks the command's button; a disabled one changes nothing.
  virtual void Click(Command command) = 0;
  // Clicks star box `box`, toggling its tick.
  virtual void TickBox(int box) = 0;
  // Moves the dialog's clock on by one second.
  virtual void NextSecond() = 0;
  virtual EnableStates States() const = 0;
  virtual std::string MoneyText() const = 0;
  // The messages shown since the last call, oldest first.
  virtual std::vector<std::string> TakeMessages() = 0;
  // Ticked and shown boxes; a box not made yet is neither.
  virtual std::array<bool, kStarBoxCount> Ticks() const = 0;
  virtual std::array<bool, kStarBoxCount> Shown() const = 0;
  virtual const WeaponState& Weapon() const = 0;
};

// What a step may do to the weapon besides its charge.
enum class WeaponChange { Any, Unchanged, Changed };

// Charge of a revert: the model's price of the stars ticked before it.
inline constexpr std::int64_t kRevertPrice = -1;

// Stands for "the ledger's report of the weapon as the step leaves it".
inline constexpr const char* kLedgerReport = "<ledger report>";

struct Step {
  const char* what;
  Action action;
  int box = 0;                      // for Action::Tick
  EnableStates after{};             // the buttons' states the step leaves
  int stars = 0;                    // the star level it leaves; those stars' boxes are shown
  std::int64_t charge = 0;          // what it adds to the money spent, or kRevertPrice
  const char* money = nullptr;      // the money box's text; nullptr: MoneyText of the spent
  const char* ticks = "00000000";   // ticked boxes, box 0 first
  std::vector<std::string> messages{};
  WeaponChange weapon = WeaponChange::Any;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

inline void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// The test name of a scenario: its own.
inline std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& c) { return c.param.name; }

// Ticks as a string of '0' and '1', box 0 first.
inline std::string TickText(const std::array<bool, kStarBoxCount>& ticks) {
  std::string text;
  for (const bool on : ticks) text += on ? '1' : '0';
  return text;
}

// The slots of the ticked boxes among the held stars.
inline KeptSet TickedSlots(const DialogDriver& dialog) {
  KeptSet kept;
  const auto ticks = dialog.Ticks();
  for (int i = 0; i < dialog.Weapon().starLevel; ++i) kept.set(static_cast<std::size_t>(i), ticks[i]);
  return kept;
}

inline void Perform(DialogDriver& dialog, const Step& step) {
  switch (step.action) {
    case Action::Roll: return dialog.Click(Command::Roll);
    case Action::Enhance: return dialog.Click(Command::Enhance);
    case Action::Revert: return dialog.Click(Command::Revert);
    case Action::Statistics: return dialog.Click(Command::Statistics);
    case Action::Tick: return dialog.TickBox(step.box);
    case Action::NextSecond: return dialog.NextSecond();
  }
}

// After an accepted revert the held stars are the ticked ones, in order.
inline void ExpectKeptTheTicked(const WeaponState& before, KeptSet kept, const WeaponState& after) {
  int next = 0;
  for (int slot = 0; slot < before.starLevel; ++slot) {
    if (!kept.test(static_cast<std::size_t>(slot))) continue;
    EXPECT_EQ(after.stars[next++], before.stars[slot]) << "kept star of slot " << slot;
  }
  EXPECT_EQ(after.starLevel, next);
}

// Runs one step and checks everything it must leave.
inline void RunStep(DialogDriver& dialog, const Step& step) {
  const WeaponState before = dialog.Weapon();
  const KeptSet kept = TickedSlots(dialog);
  const bool reverts = step.action == Action::Revert && dialog.States().revert;
  Perform(dialog, step);
  const WeaponState& after = dialog.Weapon();
  EXPECT_EQ(dialog.States(), step.after);
  EXPECT_EQ(after.starLevel, step.stars);
  const std::int64_t charge = step.charge == kRevertPrice ? RevertPrice(before, kept) : step.charge;
  EXPECT_EQ(after.moneySpent, before.moneySpent + charge);
  if (reverts) ExpectKeptTheTicked(before, kept, after);
  if (step.weapon == WeaponChange::Unchanged) {
    EXPECT_EQ(after, before);
  }
  if (step.weapon == WeaponChange::Changed) {
    EXPECT_NE(after, before);
  }
  EXPECT_EQ(dialog.MoneyText(), step.money ? std::string(step.money) : korvane::MoneyText(after.moneySpent));
  std::vector<std::string> messages = step.messages;
  for (std::string& m : messages) {
    if (m == kLedgerReport) m = StatisticsText(after.moneySpent, after.attempts);
  }
  EXPECT_EQ(dialog.TakeMessages(), messages);
  EXPECT_EQ(TickText(dialog.Ticks()), step.ticks);
  std::array<bool, kStarBoxCount> shown{};
  for (int box = 0; box < step.stars; ++box) shown[box] = true;
  EXPECT_EQ(TickText(dialog.Shown()), TickText(shown)) << "shown boxes";
}

inline void RunScenario(DialogDriver& dialog, const Scenario& scenario) {
  for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "step " << i + 1 << ": " << scenario.steps[i].what);
    RunStep(dialog, scenario.steps[i]);
  }
}

inline constexpr EnableStates kOnlyRoll{true, false, false, false};
inline constexpr EnableStates kRolled{true, true, false, false};
inline constexpr EnableStates kEnhancing{false, true, true, true};
inline constexpr EnableStates kAtEightStars{false, false, true, true};

// The enhancement that brings the weapon to `stars`, leaving `ticks`.
inline Step EnhancedTo(int stars, const char* ticks = "00000000") {
  static constexpr const char* kNames[kMaxStars] = {"star 1", "star 2", "star 3", "star 4",
                                                    "star 5", "star 6", "star 7", "star 8"};
  return {.what = kNames[stars - 1], .action = Action::Enhance,
          .after = stars == kMaxStars ? kAtEightStars : kEnhancing, .stars = stars,
          .charge = EnhanceCost[stars - 1], .ticks = ticks};
}

// The enhancements from `from` stars up to `to`, leaving `ticks`.
inline std::vector<Step> EnhancementsTo(int from, int to, const char* ticks = "00000000") {
  std::vector<Step> steps;
  for (int stars = from + 1; stars <= to; ++stars) steps.push_back(EnhancedTo(stars, ticks));
  return steps;
}

inline const Step kFirstRoll{.what = "roll", .action = Action::Roll, .after = kRolled, .money = "0"};

// A click on a disabled command: nothing changes.
inline Step Refused(const char* what, Action action, EnableStates states, int stars,
                    const char* ticks = "00000000", const char* money = nullptr) {
  return {.what = what, .action = action, .after = states, .stars = stars, .money = money,
          .ticks = ticks, .weapon = WeaponChange::Unchanged};
}

// `head`, then `tail`.
inline std::vector<Step> Then(std::vector<Step> head, const std::vector<Step>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

inline std::vector<Scenario> StartAndRollScenarios() {
  return {
      {"StartUpRefusesAllButTheRoll",
       {Refused("enhance", Action::Enhance, kOnlyRoll, 0, "00000000", "0"),
        Refused("revert", Action::Revert, kOnlyRoll, 0, "00000000", "0"),
        Refused("statistics", Action::Statistics, kOnlyRoll, 0, "00000000", "0"), kFirstRoll,
        Refused("revert before a star", Action::Revert, kRolled, 0, "00000000", "0"),
        Refused("statistics before a star", Action::Statistics, kRolled, 0, "00000000", "0")}},
      {"TheClockInSecondsDecidesTheWeapon",
       {kFirstRoll,
        {.what = "roll in the same second", .action = Action::Roll, .after = kRolled, .money = "0",
         .weapon = WeaponChange::Unchanged},
        {.what = "a second passes", .action = Action::NextSecond, .after = kRolled, .money = "0",
         .weapon = WeaponChange::Unchanged},
        {.what = "roll in the next second", .action = Action::Roll, .after = kRolled, .money = "0",
         .weapon = WeaponChange::Changed}}},
      {"FirstEnhancementChargesAndWithdrawsTheRollForGood",
       {kFirstRoll,
        {.what = "first enhancement", .action = Action::Enhance, .after = kEnhancing, .stars = 1,
         .charge = EnhanceCost[0], .money = "花费:   0万5491两"},
        Refused("roll", Action::Roll, kEnhancing, 1),
        {.what = "statistics", .action = Action::Statistics, .after = kEnhancing, .stars = 1,
         .messages = {"总花费:       0万5491两\r\n平均花费为:  5491两每星"},
         .weapon = WeaponChange::Unchanged}}},
  };
}

inline Step Tick(int box, EnableStates states, int stars, const char* ticks) {
  static constexpr const char* kNames[kStarBoxCount] = {"tick box 1", "tick box 2", "tick box 3",
                                                        "tick box 4", "tick box 5", "tick box 6",
                                                        "tick box 7", "tick box 8"};
  return {.what = kNames[box], .action = Action::Tick, .box = box, .after = states,
          .stars = stars, .ticks = ticks, .weapon = WeaponChange::Unchanged};
}

inline Step Reverted(const char* what, int stars, std::int64_t charge, const char* ticks) {
  return {.what = what, .action = Action::Revert, .after = kEnhancing, .stars = stars,
          .charge = charge, .ticks = ticks};
}

inline Step Statistics(const char* what, EnableStates states, int stars, const char* ticks) {
  return {.what = what, .action = Action::Statistics, .after = states, .stars = stars,
          .ticks = ticks, .messages = {kLedgerReport}, .weapon = WeaponChange::Unchanged};
}

inline std::vector<Scenario> RevertScenarios() {
  return {
      {"ClicksWalkThroughTheStateTable",
       Then(Then({kFirstRoll, EnhancedTo(1), Statistics("statistics", kEnhancing, 1, "00000000"),
                  EnhancedTo(2), Tick(0, kEnhancing, 2, "10000000"),
                  Reverted("revert keeping one", 1, kRevertPrice, "10000000"),
                  Reverted("revert keeping one again", 1, kRevertPrice, "10000000")},
                 EnhancementsTo(1, kMaxStars, "10000000")),
            {Statistics("statistics at eight", kAtEightStars, kMaxStars, "10000000"),
             Reverted("revert at eight", 1, kRevertPrice, "10000000")})},
      {"EightStarsWithdrawEnhanceUntilARevert",
       Then(Then({kFirstRoll}, EnhancementsTo(0, kMaxStars)),
            {Refused("enhance at eight", Action::Enhance, kAtEightStars, kMaxStars),
             Tick(7, kAtEightStars, kMaxStars, "00000001"),
             Reverted("revert keeping the eighth", 1, kRevertPrice, "10000000"), EnhancedTo(2, "10000000")})},
      {"FifthTickWarnsAndClearsEveryTick",
       Then(Then({kFirstRoll}, EnhancementsTo(0, 6)),
            {Tick(0, kEnhancing, 6, "10000000"), Tick(1, kEnhancing, 6, "11000000"),
             Tick(2, kEnhancing, 6, "11100000"), Tick(3, kEnhancing, 6, "11110000"),
             {.what = "fifth tick", .action = Action::Tick, .box = 5, .after = kEnhancing, .stars = 6,
              .messages = {kTooManyTicksMessage}, .weapon = WeaponChange::Unchanged},
             Reverted("revert with no tick left", 0, 0, "00000000")})},
      {"RevertKeepsTheTickedStarsInTheFirstBoxesStillTicked",
       Then(Then({kFirstRoll}, EnhancementsTo(0, 6)),
            {Tick(2, kEnhancing, 6, "00100000"), Tick(5, kEnhancing, 6, "00100100"),
             Reverted("revert keeping two", 2, kRevertPrice, "11000000"),
             Reverted("the same two again, at their price again", 2, kRevertPrice, "11000000")})},
      {"RevertWithNoTickDropsEveryStarForFree",
       Then(Then({kFirstRoll}, EnhancementsTo(0, 3)),
            {Reverted("revert with no tick", 0, 0, "00000000"), EnhancedTo(1)})},
  };
}

// Every scenario, named for the test that runs it.
inline std::vector<Scenario> DialogScenarios() { return [] {
  std::vector<Scenario> all = StartAndRollScenarios();
  for (Scenario& s : RevertScenarios()) all.push_back(std::move(s));
  return all;
}(); }

}  // namespace korvane::scenarios
