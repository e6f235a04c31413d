/*
 * Answers a command's calls from memory: messages gather until TakeMessage empties them, and a
 * scripted seed answers one clock reading.
 */
#include "sim/script_view.h"

#include <ctime>
#include <utility>

namespace korvane {

void ScriptView::ShowMessage(const std::string& text) {
  message_ = message_ ? *message_ + "\n" + text : text;
}

std::uint32_t ScriptView::NowSeconds() {
  // The exchange clears the seed, so the reading after it is the system's.
  if (nextSeed_) return *std::exchange(nextSeed_, std::nullopt);
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void ScriptView::RecreateStarBoxes() {
  boxesExist_ = true;
  ticked_.fill(false);
  shown_.fill(false);
  rects_.fill(StarBoxPlace{100, 100, 20, 20});
}

std::optional<std::string> ScriptView::TakeMessage() {
  return std::exchange(message_, std::nullopt);
}

}  // namespace korvane
