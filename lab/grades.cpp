#include "lab/grades.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace korvane::lab {

namespace {

struct MixTable {
  std::array<GradeMix, kMixCount> mixes{};
  // By gold, silver, other (each 0 to 8).
  std::array<std::array<std::array<int, kMaxStars + 1>, kMaxStars + 1>, kMaxStars + 1> index{};

  MixTable() {
    int next = 0;
    for (int stars = 0; stars <= kMaxStars; ++stars) {
      for (int gold = stars; gold >= 0; --gold) {
        for (int silver = stars - gold; silver >= 0; --silver) {
          const GradeMix m{gold, silver, stars - gold - silver};
          index[m.gold][m.silver][m.other] = next;
          mixes[next++] = m;
        }
      }
    }
  }
};

const MixTable& Mixes() {
  static const MixTable table;
  return table;
}

int GradeClass(StarGrade grade) {
  if (grade == StarGrade::Gold) return 0;
  if (grade == StarGrade::Silver) return 1;
  return 2;
}

}  // namespace

int MixIndex(const GradeMix& mix) { return Mixes().index[mix.gold][mix.silver][mix.other]; }

const GradeMix& MixOfIndex(int index) { return Mixes().mixes[index]; }

GradeMix HeldGrades(const WeaponState& state) {
  std::array<int, 3> counts{};
  for (int i = 0; i < state.starLevel; ++i) ++counts[GradeClass(state.stars[i].grade)];
  return {counts[0], counts[1], counts[2]};
}

bool GradeGoalReached(const Goal& goal, const GradeMix& held) {
  switch (goal.kind) {
    case Goal::Kind::GoldStars:
      return held.gold >= goal.target;
    case Goal::Kind::SilverStars:
      return held.SilverOrBetter() >= goal.target;
    case Goal::Kind::BonusSum:
      break;
  }
  throw std::invalid_argument("a bonus goal depends on more than the grades");
}

std::int32_t KeepPrice(const GradeMix& kept) {
  if (kept.Stars() > kMaxKeptStars) throw std::invalid_argument("at most four stars can be kept");
  std::array<StarSlot, kMaxKeptStars> stars{};
  for (int i = 0; i < kept.Stars(); ++i) {
    stars[i].grade = i < kept.gold                 ? StarGrade::Gold
                     : i < kept.SilverOrBetter()   ? StarGrade::Silver
                                                   : StarGrade::Iron;
  }
  return RevertPrice(std::span<const StarSlot>(stars.data(), static_cast<std::size_t>(kept.Stars())));
}

KeptSet SlotsForMix(const WeaponState& state, const GradeMix& kept) {
  if (kept.Stars() > kMaxKeptStars) throw std::invalid_argument("at most four stars can be kept");
  if (!kept.Within(HeldGrades(state))) throw std::invalid_argument("the weapon holds fewer stars");
  const std::array<int, 3> wanted{kept.gold, kept.silver, kept.other};
  std::array<std::vector<int>, 3> byClass;
  for (int i = 0; i < state.starLevel; ++i) byClass[GradeClass(state.stars[i].grade)].push_back(i);
  KeptSet slots;
  for (int c = 0; c < 3; ++c) {
    std::stable_sort(byClass[c].begin(), byClass[c].end(),
                     [&state](int a, int b) { return state.stars[a].bonus > state.stars[b].bonus; });
    for (int i = 0; i < wanted[c]; ++i) slots.set(byClass[c][i]);
  }
  return slots;
}

}  // namespace korvane::lab
