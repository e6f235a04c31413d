/*
 * Works out the attempts and reverts open to a weapon from the model's tables. AttemptFrom
 * computes its result on each call, while the reverts come from one table built on first use, so
 * the spans and references handed out stay valid until the program ends.
 */
#include "lab/process.h"

#include <vector>

#include "model/tables.h"

namespace korvane::lab {

namespace {

Outcome OutcomeOf(const GradeOdds& odds, std::int64_t pairs, int mix, StarGrade grade) {
  const Point next{odds.luckAfter[GradeIndex(grade)], MixIndex(WithStar(MixOfIndex(mix), grade))};
  return {pairs, static_cast<double>(pairs) / static_cast<double>(kDrawPairs), next};
}

struct KeepTable {
  std::array<Keep, kKeptMixCount> byMix{};
  std::array<std::vector<Keep>, kMixCount> within;

  KeepTable() {
    for (int k = 0; k < kKeptMixCount; ++k) byMix[k] = {k, {static_cast<double>(KeepPriceOf(k)), 0, 1}};
    for (int m = 0; m < kMixCount; ++m) {
      // Walking byMix in order gives each list its rising mix numbers.
      for (const Keep& keep : byMix) {
        if (MixOfIndex(keep.mix).Within(MixOfIndex(m))) within[m].push_back(keep);
      }
    }
  }
};

const KeepTable& Keeps() {
  static const KeepTable table;
  return table;
}

}  // namespace

Attempt AttemptFrom(Point at) {
  const GradeMix& held = MixOfIndex(at.mix);
  const GradeOdds& odds = GradeOddsAt(at.luck, held.gold);
  const auto pairs = [&](StarGrade grade) { return odds.pairs[GradeIndex(grade)]; };
  // Copper and Iron are one outcome: their pairs are added, and the next luck is read from Iron's
  // entry.
  return {{static_cast<double>(EnhanceCost[held.Stars()]), 1, 0},
          {OutcomeOf(odds, pairs(StarGrade::Gold), at.mix, StarGrade::Gold),
           OutcomeOf(odds, pairs(StarGrade::Silver), at.mix, StarGrade::Silver),
           OutcomeOf(odds, pairs(StarGrade::Copper) + pairs(StarGrade::Iron), at.mix, StarGrade::Iron)}};
}

std::span<const Keep> KeepsWithin(int mix) { return Keeps().within.at(static_cast<std::size_t>(mix)); }

const Keep& KeepOf(int keptMix) { return Keeps().byMix.at(static_cast<std::size_t>(keptMix)); }

DecisionProcess::DecisionProcess(const Goal& goal) : goal_(goal) {
  // The goal is judged once for each mix, so Reached is a plain lookup.
  for (int m = 0; m < kMixCount; ++m) reached_[static_cast<std::size_t>(m)] = GradeGoalReached(goal, MixOfIndex(m));
}

}  // namespace korvane::lab
