#include "model/enhancement.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "model/draw_divisor.h"
#include "model/flag_words.h"
#include "model/grade_bounds.h"
#include "model/ledger.h"

namespace korvane {

namespace {

// draw % m; m comes from the tables, 1 to LargestTableDivisor().
template <DrawSource R>
int DrawMod(R& rng, int m) {
  return kDrawDivisors[m].Mod(static_cast<int>(rng.Draw()));
}

// When `asked`: draws, and says whether draw % m falls below `below`. When
// not: draws nothing and says no. Some of a star's draws hang on conditions
// as good as a coin toss, which cost less computed than branched on.
template <DrawSource R>
bool ChanceIf(R& rng, bool asked, int m, int below) {
  return asked & (kDrawDivisors[m].Mod(static_cast<int>(rng.DrawIf(asked))) < below);
}

void OpenRolled(WeaponState& s, int attribute) {
  s.rolledOpen[attribute] = 1;
  s.open[attribute] = 1;
}

// The index of the v-th (1-based) attribute whose open flag equals `flag`.
int NthWithOpenFlag(const WeaponState& s, int v, std::uint8_t flag) {
  const int index = NthFlag(ReadFlags(s.open), v, flag);
  if (index == kAttributeCount) throw std::logic_error("open flags disagree with openCount");
  return index;
}

// Picks the attribute a gain goes to: a closed one opens on a choice of 90 or
// more while fewer than 11 are open, else an open one takes it.
template <DrawSource R>
int ChooseGainAttribute(WeaponState& s, int choice, R& rng) {
  if (choice >= 90 && s.openCount < kMaxOpenAttributes) {
    const int v = DrawMod(rng, kAttributeCount - s.openCount) + 1;
    ++s.openCount;
    const int attribute = NthWithOpenFlag(s, v, 0);
    s.open[attribute] = 1;
    return attribute;
  }
  return NthWithOpenFlag(s, DrawMod(rng, s.openCount) + 1, 1);
}

// Sums `points` draws from the attribute's gain range; the percentage
// attributes 9 and 10 are halved, rounding up, with a chance of one more in
// the first gain.
template <DrawSource R>
AttributeGain RollGain(int attribute, int points, StarGrade grade, bool firstGain, R& rng) {
  const AttributeInfo& info = AttributeTable[attribute];
  int sum = 0;
  for (int p = 0; p < points; ++p) {
    sum += info.gainMin + DrawMod(rng, info.gainMax - info.gainMin + 1);
  }
  if (attribute != 9 && attribute != 10) return {attribute, sum};
  if (!firstGain) return {attribute, (sum + 1) / 2};
  const int extraBelow = grade == StarGrade::Copper ? 2 : 4;
  const int extra = DrawMod(rng, 10) < extraBelow ? 1 : 0;
  return {attribute, (sum + 1 + extra) / 2};
}

struct StarPoints {
  int n;  // star points
  int k;  // bonus points
};

template <DrawSource R>
StarPoints RollStarPoints(StarGrade grade, R& rng) {
  const StarGradeInfo& row = StarGradeTable[GradeIndex(grade)];
  const bool rich = grade == StarGrade::Silver || grade == StarGrade::Gold;
  int n = row.minPoints + DrawMod(rng, row.maxPoints - row.minPoints + 1);
  // The whole draw, not draw % 100: a Copper 3 rarely drops back to 2.
  const bool copperThree = grade == StarGrade::Copper && n == 3;
  n -= copperThree & (rng.DrawIf(copperThree) < 50);
  int k = 1;
  if (rich) k = std::min(DrawMod(rng, n) + 1, grade == StarGrade::Silver ? 4 : 5);
  if (k < n && DrawMod(rng, 10) < (rich ? 3 : 2)) ++k;
  k += ChanceIf(rng, grade == StarGrade::Copper && n == 3 && k <= 2, 100, 25);
  return {n, k};
}

}  // namespace

template <DrawSource R>
void RollNewWeapon(WeaponState& s, R& rng) {
  const int n = 2 + DrawMod(rng, 2);
  std::array<int, kAttributeCount> order{};
  std::iota(order.begin(), order.end(), 0);
  for (int k = 0; k < n; ++k) {
    std::swap(order[DrawMod(rng, kAttributeCount - k)], order[kAttributeCount - 1 - k]);
  }
  for (int p = kAttributeCount - 1; p >= kAttributeCount - n; --p) {
    const int a = order[p];
    const AttributeInfo& info = AttributeTable[a];
    OpenRolled(s, a);
    s.baseValue[a] = info.baseMin + DrawMod(rng, info.baseMax - info.baseMin + 1);
  }
  s.openCount = n + (s.open[0] ? 0 : 1) + (s.open[1] ? 0 : 1);
  OpenRolled(s, 0);
  OpenRolled(s, 1);
  s.baseValue[0] = 30 + DrawMod(rng, 6);
  s.baseValue[1] = 30 + DrawMod(rng, 6);
}

template <DrawSource R>
StarGrade RollStarGrade(WeaponState& s, R& rng) {
  const int luck = s.luck;
  const int a = DrawMod(rng, 100);
  if (a < GoldGateBound(luck) && DrawMod(rng, 100) < GoldSecondBound(luck)) {
    ++s.goldStars;
    s.luck = 0;  // Gold spends all the luck
    return StarGrade::Gold;
  }
  if (a < SilverBound(luck)) {
    s.luck = luck > kSilverLuckCost ? luck - kSilverLuckCost : 0;
    return StarGrade::Silver;
  }
  s.luck = luck + OrdinaryLuckGain(s.goldStars);
  return DrawMod(rng, 100) < kCopperBelow ? StarGrade::Copper : StarGrade::Iron;
}

template <DrawSource R>
void GenerateStar(WeaponState& s, int slot, StarGrade grade, R& rng) {
  StarSlot& star = s.stars[slot];
  star.grade = grade;
  star.bonus = 0;
  star.gains.clear();  // empty by the invariants; cleared so a stray list cannot overflow
  auto [n, k] = RollStarPoints(grade, rng);
  for (int i = 0; i < k; ++i) star.bonus += 4 + DrawMod(rng, 4);
  if (star.bonus >= 30) n = 0;  // a big bonus leaves no gains
  star.bonus = std::min(star.bonus, kMaxStarBonus);
  const int parts = StarGradeTable[GradeIndex(grade)].parts;
  int m = 0;
  if (parts >= 2 && k < n) {
    const int choice = DrawMod(rng, 100);
    m = std::min(DrawMod(rng, n - k) + 1, 5);
    const int attribute = ChooseGainAttribute(s, choice, rng);
    star.gains.push_back(RollGain(attribute, m, grade, true, rng));
  }
  if (parts == 3 && k + m < n) {
    const int choice = DrawMod(rng, 100);
    const int points = std::min(n - k - m, 5);
    const int attribute = ChooseGainAttribute(s, choice, rng);
    star.gains.push_back(RollGain(attribute, points, grade, false, rng));
  }
}

// Flattened: with the grade roll and the star's rules inlined into one body,
// the compiler keeps the generator and the counts in registers across them.
template <DrawSource R>
[[gnu::flatten]] StarGrade AddStar(WeaponState& s, R& rng) {
  if (s.starLevel >= kMaxStars) throw std::out_of_range("the weapon already holds eight stars");
  const StarGrade grade = RollStarGrade(s, rng);
  GenerateStar(s, s.starLevel, grade, rng);
  ++s.starLevel;
  return grade;
}

template <DrawSource R>
StarGrade EnhanceWeapon(WeaponState& s, R& rng) {
  ChargeEnhancement(s);
  return AddStar(s, rng);
}

#define KORVANE_INSTANTIATE(R)                                     \
  template void RollNewWeapon<R>(WeaponState&, R&);                \
  template StarGrade RollStarGrade<R>(WeaponState&, R&);           \
  template void GenerateStar<R>(WeaponState&, int, StarGrade, R&); \
  template StarGrade AddStar<R>(WeaponState&, R&);                 \
  template StarGrade EnhanceWeapon<R>(WeaponState&, R&);

KORVANE_INSTANTIATE(Lcg)
KORVANE_INSTANTIATE(ScriptedDraws)

#undef KORVANE_INSTANTIATE

}  // namespace korvane
