#pragma once

// A DialogView without a window, for the scripted simulator: it remembers the
// money box, the star boxes and the messages each command shows, and answers
// the clock with a scripted seed when one is given.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "imaging/layout.h"
#include "ui/frontend/dialog_view.h"

namespace korvane {

class ScriptView final : public DialogView {
 public:
  void EnableCommand(Command, bool) override {}
  void SetMoneyText(const std::string& text) override { moneyText_ = text; }
  void ShowMessage(const std::string& text) override;
  std::uint32_t NowSeconds() override;

  void RecreateStarBoxes() override;
  bool IsStarBoxTicked(int box) const override { return ticked_[box]; }
  void SetStarBoxTicked(int box, bool ticked) override { ticked_[box] = ticked; }
  void ShowStarBox(int box, bool shown) override { shown_[box] = shown; }
  void MoveStarBox(int box, StarBoxPlace place) override { rects_[box] = place; }
  void EnableStarBox(int, bool) override {}

  int ClientWidth() const override { return kClientWidth; }
  int ClientHeight() const override { return kClientHeight; }
  void PresentPixels(int, int, const BgrImageView&) override {}
  // The pictures are composed (export writes them) but never shown.
  bool ShowsPictures() const override { return false; }

  // The next clock reading; without one the clock is the system's.
  void SetNextSeed(std::optional<std::uint32_t> seed) { nextSeed_ = seed; }
  // Messages shown since the last call, joined by line breaks; nothing if none.
  std::optional<std::string> TakeMessage();

  const std::string& MoneyText() const { return moneyText_; }
  bool BoxesExist() const { return boxesExist_; }
  bool IsStarBoxShown(int box) const { return shown_[box]; }
  StarBoxPlace StarBoxRect(int box) const { return rects_[box]; }

 private:
  std::string moneyText_;
  std::optional<std::string> message_;
  std::optional<std::uint32_t> nextSeed_;
  bool boxesExist_ = false;
  std::array<bool, kStarBoxCount> ticked_{};
  std::array<bool, kStarBoxCount> shown_{};
  std::array<StarBoxPlace, kStarBoxCount> rects_{};
};

}  // namespace korvane
