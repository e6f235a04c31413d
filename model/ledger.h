#pragma once

// The money ledger and the two texts rendered from it.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "model/weapon_state.h"

namespace korvane {

// Adds the cost of the current star level to moneySpent and 1 to attempts.
// Throws std::out_of_range, changing nothing, at eight stars (no cost exists).
// Inline: it runs once a star, beside the star's own rules.
inline void ChargeEnhancement(WeaponState& state) {
  if (state.starLevel < 0 || state.starLevel >= kMaxStars) {
    throw std::out_of_range("no enhancement cost at this star level");
  }
  state.moneySpent += EnhanceCost[state.starLevel];
  ++state.attempts;
}

// An amount split into 万 and 两 as the window writes it: "q万r两", the
// remainder taking the amount's sign and no zero fill, e.g. "1万5两", "0万5491两".
std::string AmountText(std::int64_t amount);

// "花费:   " then AmountText of the amount, e.g. "花费:   1万5两".
std::string MoneyText(std::int64_t moneySpent);

// The total as in the money text, then CR LF and the average per attempt,
// truncated. Throws std::invalid_argument when attempts is below 1.
std::string StatisticsText(std::int64_t moneySpent, std::int64_t attempts);

}  // namespace korvane
