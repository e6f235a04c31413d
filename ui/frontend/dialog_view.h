#pragma once

// The seam between the command handlers and a window: everything a handler
// may do to the dialog. The Qt dialog implements it for real; tests and the
// scripted simulator implement it without a display or a modal loop.

#include <array>
#include <cstdint>
#include <string>

#include "imaging/window_types.h"  // the same plain values the imaging hands out

namespace korvane {

enum class Command { Roll, Enhance, Revert, Statistics };
inline constexpr int kCommandCount = 4;
inline constexpr std::array<Command, kCommandCount> kCommands{Command::Roll, Command::Enhance,
                                                              Command::Revert, Command::Statistics};

inline constexpr int kStarBoxCount = 8;

class DialogView {
 public:
  virtual ~DialogView() = default;

  virtual void EnableCommand(Command command, bool enabled) = 0;
  virtual void SetMoneyText(const std::string& text) = 0;
  // Modal: returns once the player has closed the box.
  virtual void ShowMessage(const std::string& text) = 0;
  // Seconds since 1970; a roll seeds the random source with their low 32 bits.
  virtual std::uint32_t NowSeconds() = 0;

  // Destroys any star boxes and creates eight new ones: hidden, unticked, enabled.
  virtual void RecreateStarBoxes() = 0;
  virtual bool IsStarBoxTicked(int box) const = 0;
  virtual void SetStarBoxTicked(int box, bool ticked) = 0;
  virtual void ShowStarBox(int box, bool shown) = 0;
  virtual void MoveStarBox(int box, StarBoxPlace place) = 0;
  virtual void EnableStarBox(int box, bool enabled) = 0;

  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Paints pixels with their top-left corner at (x, y) of the client area and
  // keeps them there until painted over.
  virtual void PresentPixels(int x, int y, const BgrImageView& pixels) = 0;
  // Whether the view shows pictures at all: one that does not is spared
  // stretching them to its client area after every command.
  virtual bool ShowsPictures() const { return true; }
};

}  // namespace korvane
