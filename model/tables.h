#pragma once

// The fixed tables of the enhancement model: attributes, star grades, the
// enhancement costs and the revert price units.

#include <array>
#include <cstdint>

namespace korvane {

inline constexpr int kAttributeCount = 12;
inline constexpr int kMaxStars = 8;
inline constexpr int kMaxKeptStars = 4;
inline constexpr int kMaxOpenAttributes = 11;  // a star never opens the twelfth
inline constexpr std::int32_t kBaseAttack = 271;
inline constexpr std::int32_t kPriceUnit = 5491;  // also the first attempt's cost
// The largest attack bonus a star can hold, in percent: generation cuts it here.
inline constexpr std::int32_t kMaxStarBonus = 39;

// A star's grade; None marks a slot that a revert cleared.
enum class StarGrade : std::int32_t { None = -1, Iron = 0, Copper = 1, Silver = 2, Gold = 3 };

struct AttributeInfo {
  const char* name;         // romanised name, one word per label character
  std::int32_t labelWidth;  // 16-pixel character cells in the label strip
  std::int32_t baseMin;     // inclusive range of a rolled base value
  std::int32_t baseMax;
  std::int32_t gainMin;  // inclusive range of one gain point
  std::int32_t gainMax;
};

inline constexpr std::array<AttributeInfo, kAttributeCount> AttributeTable{{
    {"Gong Ji", 2, 30, 35, 4, 7},
    {"Hui Xin", 2, 30, 35, 4, 7},
    {"Dou Zhi", 2, 30, 50, 4, 7},
    {"Shen Fa", 2, 30, 50, 4, 7},
    {"Jing Zhun", 2, 30, 50, 4, 7},
    {"Ti Po", 2, 30, 50, 4, 7},
    {"Jin Gu", 2, 30, 50, 4, 7},
    {"Ming Zhong", 2, 100, 300, 50, 100},
    {"Yao Zu Shang Hai", 4, 80, 99, 20, 30},
    {"Dou Zhi Jia Cheng", 4, 3, 6, 1, 1},
    {"Gong Ji Jia Cheng", 4, 3, 6, 1, 1},
    {"Hui Xin Shang Hai", 4, 8, 13, 1, 2},
}};

struct StarGradeInfo {
  std::int32_t minPoints;  // inclusive range of the star's points
  std::int32_t maxPoints;
  std::int32_t parts;  // 1: bonus only; 2: plus one gain; 3: plus two gains
};

// Indexed by StarGrade 0 (Iron) to 3 (Gold).
inline constexpr std::array<StarGradeInfo, 4> StarGradeTable{{
    {1, 1, 1},
    {2, 3, 2},
    {3, 5, 3},
    {6, 8, 3},
}};

// Cost in 两 of one attempt, indexed by the star level before the attempt.
inline constexpr std::array<std::int32_t, kMaxStars> EnhanceCost{5491,  6589,  8236,  10982,
                                                                 16473, 21964, 27456, 27456};

// Revert price units of kPriceUnit 两, indexed by a count of kept stars 0 to 4:
// by all kept stars, by kept Silver-or-Gold stars, by kept Gold stars.
struct RevertUnitColumns {
  std::array<std::int32_t, kMaxKeptStars + 1> anyGrade;
  std::array<std::int32_t, kMaxKeptStars + 1> silverOrGold;
  std::array<std::int32_t, kMaxKeptStars + 1> gold;
};
inline constexpr RevertUnitColumns RevertUnits{{0, 0, 0, 1, 5}, {0, 0, 1, 3, 9}, {0, 0, 4, 8, 18}};

constexpr int GradeIndex(StarGrade g) { return static_cast<int>(g); }

}  // namespace korvane
