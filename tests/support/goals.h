#pragma once

// Goals many tests ask about, named once.

#include "lab/goal.h"

namespace korvane::testing {

// Two Silver stars: solved in well under a second, yet with real decisions.
inline constexpr lab::Goal kSilver2{lab::Goal::Kind::SilverStars, 2};

}  // namespace korvane::testing
