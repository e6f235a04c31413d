/*
 * Stands in for the window and the drawing of the weapon, keeping in plain fields what the
 * handlers set. Tests change ticked and clock directly to play the user and the time, then read
 * the fields and the log. FakePictures writes its entries into the log of the FakeView it was
 * built with, so the order of drawing steps and view calls can be compared in one list.
 */
#pragma once

// A DialogView and WeaponPictures that record every call in one log, so tests
// can check what a handler did and in which order.

#include <array>
#include <string>
#include <vector>

#include "imaging/layout.h"
#include "ui/frontend/dialog_view.h"
#include "ui/frontend/weapon_pictures.h"

namespace korvane::testing {

inline const char* CommandName(Command c) {
  switch (c) {
    case Command::Roll:
      return "roll";
    case Command::Enhance:
      return "enhance";
    case Command::Revert:
      return "revert";
    case Command::Statistics:
      return "statistics";
  }
  return "?";
}

// Ticking, showing, moving and presenting pixels add nothing to the log, so an expected log must
// not list them.
class FakeView final : public DialogView {
 public:
  std::vector<std::string> log;
  std::vector<std::string> messages;
  std::string money;
  std::uint32_t clock = 1765843200u;
  bool boxesExist = false;
  std::array<bool, kStarBoxCount> ticked{};
  std::array<bool, kStarBoxCount> shown{};

  void EnableCommand(Command c, bool on) override {
    log.push_back(std::string(on ? "enable " : "disable ") + CommandName(c));
  }
  void SetMoneyText(const std::string& text) override {
    money = text;
    log.push_back("money " + text);
  }
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    log.push_back("message");
  }
  std::uint32_t NowSeconds() override {
    log.push_back("clock");
    return clock;
  }
  // New boxes start hidden and unticked, so nothing remains from the boxes of the former weapon.
  void RecreateStarBoxes() override {
    boxesExist = true;
    ticked.fill(false);
    shown.fill(false);
    log.push_back("boxes");
  }
  // The index is not checked and must lie in 0 to kStarBoxCount - 1.
  bool IsStarBoxTicked(int box) const override { return ticked[box]; }
  void SetStarBoxTicked(int box, bool on) override { ticked[box] = on; }
  void ShowStarBox(int box, bool on) override { shown[box] = on; }
  void MoveStarBox(int, StarBoxPlace) override {}
  void EnableStarBox(int, bool) override {}
  int ClientWidth() const override { return kClientWidth; }
  int ClientHeight() const override { return kClientHeight; }
  void PresentPixels(int, int, const BgrImageView&) override {}
};

// Shows the boxes of the held stars, as composing does.
class FakePictures final : public WeaponPictures {
 public:
  explicit FakePictures(FakeView& view) : view_(view) {}
  void Load(DialogView&) override { view_.log.push_back("load"); }
  void Compose(const WeaponState& state, DialogView& view) override {
    // With two stars this shows boxes 0 and 1 and leaves the higher ones as they were; it hides
    // none.
    for (int k = 0; k < state.starLevel; ++k) view.ShowStarBox(k, true);
    view_.log.push_back("compose");
  }
  void Present(DialogView&) override { view_.log.push_back("present"); }

 private:
  // Not owned: the view must outlive this object.
  FakeView& view_;
};

}  // namespace korvane::testing
