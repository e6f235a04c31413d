#pragma once

// Exact expected cost to a goal, for goals and keep rules that look at grades
// alone. Grade odds depend only on luck and the Gold stars held, so the chain
// over (luck, stars held by grade class) is enough; the stars' bonuses and
// gains never enter.
//
// Method: the weapon after a revert (or fresh from its roll) holds a kept mix
// of Gold and Silver stars and some luck. One cycle, from there to the goal or
// to the next revert, is worked forward exactly, attempt by attempt. A revert
// never keeps fewer Gold or fewer Silver-or-better stars than the last one, so
// mixes form a ladder solved from the top down; within one mix the values over
// luck solve a linear system by Gaussian elimination in the
// Grassmann-Taksar-Heyman form, which never subtracts, so even goals that take
// billions of attempts come out to full double precision.

#include <stdexcept>

#include "lab/goal.h"
#include "lab/keep_rule.h"

namespace korvane::lab {

struct ExactResult {
  double money = 0;     // expected 两 from the roll to the goal
  double attempts = 0;  // expected enhancement attempts
  double reverts = 0;   // expected reverts
};

// Grade-only goals (gold:K, silver:N) with keep rule none, gold or silver+.
bool ExactApplies(const Goal& goal, KeepRule keep);

// Throws std::invalid_argument when ExactApplies is false.
ExactResult SolveExact(const Goal& goal, KeepRule keep);

}  // namespace korvane::lab
