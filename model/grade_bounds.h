#pragma once

// The bounds of the grade roll, shared by the roll itself and by anything that
// computes its odds. Each quotient is taken before it is multiplied, and luck
// is never negative, so every division is a floor.

#include <array>

#include "model/tables.h"

namespace korvane {

// A first draw % 100 below this opens the chance of Gold.
constexpr int GoldGateBound(int luck) { return luck / 500 + 1; }
// Behind the gate, a second draw % 100 below this makes the star Gold.
constexpr int GoldSecondBound(int luck) { return 20 * (luck / 250) + 20; }
// A first draw % 100 below this (and no Gold) makes the star Silver.
constexpr int SilverBound(int luck) { return luck / 70 + 30 * (luck / 650) + 2; }
// Luck an ordinary result adds, 10 / (goldStars + 1): less the more Gold
// stars are held. Tabulated, since a division by a value known only at run
// time would cost more than the rest of the grade roll.
inline constexpr auto kOrdinaryLuckGains = [] {
  std::array<int, kMaxStars + 1> gains{};
  for (int gold = 0; gold <= kMaxStars; ++gold) gains[gold] = 10 / (gold + 1);
  return gains;
}();
// Requires 0 <= goldStars <= 8.
constexpr int OrdinaryLuckGain(int goldStars) { return kOrdinaryLuckGains[goldStars]; }
// An ordinary result is Copper when its draw % 100 falls below this, else Iron.
inline constexpr int kCopperBelow = 60;
// Silver spends this much luck (down to 0); Gold spends all of it.
inline constexpr int kSilverLuckCost = 100;

}  // namespace korvane
