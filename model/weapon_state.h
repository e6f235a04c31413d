#pragma once

// The one simulated weapon: ledger, luck, open attributes and up to eight
// stars. Plain data; the operations that change it take it by reference.
//
// Invariants after every command (checked by CheckInvariants):
//  1. 0 <= starLevel <= 8.
//  2. openCount equals the number of set open flags; every rolled-open
//     attribute is open; after a roll attributes 0 and 1 are open; at most
//     11 attributes are open.
//  3. baseValue > 0 exactly for the rolled-open attributes.
//  4. goldStars equals the number of Gold stars in slots below starLevel.
//  5. open = rolledOpen plus every attribute named by a gain of a held star.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/tables.h"

namespace korvane {

struct AttributeGain {
  std::int32_t attribute = 0;  // index into AttributeTable
  std::int32_t amount = 0;     // at least 1
};

// A star's gains in the order it drew them. A generated star holds at most two,
// so the list lives inline and copying a slot copies its gains with it.
class GainList {
 public:
  static constexpr int kCapacity = 2;

  void push_back(AttributeGain gain) { items_[size_++] = gain; }
  void clear() { size_ = 0; }
  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const AttributeGain& operator[](int i) const { return items_[i]; }
  const AttributeGain* begin() const { return items_.data(); }
  const AttributeGain* end() const { return items_.data() + size_; }
  bool operator==(const GainList& other) const;

 private:
  std::array<AttributeGain, kCapacity> items_{};
  int size_ = 0;
};

struct StarSlot {
  std::int32_t bonus = 0;  // attack bonus in percent, 4 to kMaxStarBonus for a generated star
  StarGrade grade = StarGrade::Iron;
  GainList gains;

  bool operator==(const StarSlot&) const = default;
};

inline bool operator==(const AttributeGain& a, const AttributeGain& b) {
  return a.attribute == b.attribute && a.amount == b.amount;
}

struct WeaponState {
  // The ledger is 64-bit: a long session would pass 2^31 两, and the texts must
  // keep reading right instead of wrapping to a negative spend.
  std::int64_t moneySpent = 0;
  std::int64_t attempts = 0;
  std::int32_t luck = 0;
  std::int32_t baseAttack = kBaseAttack;
  std::int32_t starLevel = 0;
  std::int32_t goldStars = 0;
  std::int32_t openCount = 0;
  std::array<std::uint8_t, kAttributeCount> rolledOpen{};
  std::array<std::uint8_t, kAttributeCount> open{};
  std::array<std::int32_t, kAttributeCount> baseValue{};
  std::array<StarSlot, kMaxStars> stars{};

  bool operator==(const WeaponState&) const = default;
};

// Zeroes the ledger, luck, star level, Gold count and every attribute flag and
// base value, and restores the base attack. The star slots are left as they are.
void ResetWeaponState(WeaponState& state);

// Number of set open flags, counted afresh.
int CountOpen(const WeaponState& state);

// The first invariant that the state breaks, described; nothing when all hold.
// `rolled` says whether a roll has happened (attributes 0 and 1 must be open).
std::optional<std::string> CheckInvariants(const WeaponState& state, bool rolled);

}  // namespace korvane
