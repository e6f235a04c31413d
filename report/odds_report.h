#pragma once

// The exact grade odds of the next star, as `odds` reports them.

#include <string>

#include "lab/grade_odds.h"
#include "report/json.h"

namespace korvane::report {

// One luck: {luck, goldStars, drawPairs, grades {Iron … Gold: probability,
// pairs, luckAfter}}.
Json OddsJson(int luck, int goldStars, const lab::GradeOdds& odds);
// "luck 0, 0 Gold stars held: Iron 39.14180 % (luck 10), …" and a line end.
std::string OddsText(int luck, int goldStars, const lab::GradeOdds& odds);

// Every luck, in spans of equal odds: {goldStars, drawPairs, rows [{luckFrom,
// luckTo, grades}]}.
Json OddsTableJson(int goldStars, const std::vector<lab::OddsSpan>& spans);
// The same as a table, a line per span, after a header saying what luck an
// outcome leaves.
std::string OddsTableText(int goldStars, const std::vector<lab::OddsSpan>& spans);

}  // namespace korvane::report
