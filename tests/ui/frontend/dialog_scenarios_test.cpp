// The shared dialog scenarios, run through the platform-free handlers with
// the fake view.

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/dialog_scenarios.h"
#include "tests/ui/frontend/fake_view.h"
#include "ui/frontend/dialog_handlers.h"

namespace korvane {
namespace {

using scenarios::EnableStates;

// Lets RunScenario play its steps on the handlers. Enabled states and the weapon are read from the
// handlers; money, messages, ticks and shown boxes are read from the fake view they write to.
class HandlersDriver final : public scenarios::DialogDriver {
 public:
  HandlersDriver() : pictures_(view_), handlers_(view_, pictures_) { handlers_.OnInitDialog(); }

  // A window never calls a disabled command; the handlers refuse it anyway.
  void Click(Command command) override {
    if (!handlers_.IsEnabled(command)) return;
    switch (command) {
      case Command::Roll: handlers_.OnRoll(); return;
      case Command::Enhance: handlers_.OnEnhance(); return;
      case Command::Revert: handlers_.OnRevert(); return;
      case Command::Statistics: handlers_.OnStatistics(); return;
    }
  }
  void TickBox(int box) override {
    // The tick is flipped first, as OnStarCheck is not told which box changed.
    view_.ticked[box] = !view_.ticked[box];
    handlers_.OnStarCheck();
  }
  // Without this call the clock stands still and a repeated roll gives the same weapon.
  void NextSecond() override { ++view_.clock; }
  EnableStates States() const override {
    return {handlers_.IsEnabled(Command::Roll), handlers_.IsEnabled(Command::Enhance),
            handlers_.IsEnabled(Command::Revert), handlers_.IsEnabled(Command::Statistics)};
  }
  std::string MoneyText() const override { return view_.money; }
  // Returns the messages and leaves the list empty, so a second call does not report them again.
  std::vector<std::string> TakeMessages() override { return std::exchange(view_.messages, {}); }
  std::array<bool, kStarBoxCount> Ticks() const override { return view_.ticked; }
  std::array<bool, kStarBoxCount> Shown() const override { return view_.shown; }
  const WeaponState& Weapon() const override { return handlers_.Weapon(); }

 private:
  // Order matters: pictures_ and handlers_ are built from the members above them.
  testing::FakeView view_;
  testing::FakePictures pictures_;
  DialogHandlers handlers_;
};

class HandlersScenarioTest : public ::testing::TestWithParam<scenarios::Scenario> {};

// Each scenario gets a new driver, so no weapon, money or clock carries over to the next one.
TEST_P(HandlersScenarioTest, EveryStepLeavesWhatTheTableSays) {
  HandlersDriver dialog;
  scenarios::RunScenario(dialog, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialog, HandlersScenarioTest,
                         ::testing::ValuesIn(scenarios::DialogScenarios()), scenarios::ScenarioName);

}  // namespace
}  // namespace korvane
