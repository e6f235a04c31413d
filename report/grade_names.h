#pragma once

// The names of the four star grades, as reports write them and as players
// type them: in English and as the window writes them (铁, 铜, 银, 金).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/tables.h"

namespace korvane::report {

// Iron to Gold, in the order of their numbers (StarGrade 0 to 3).
inline constexpr std::array<StarGrade, 4> kGrades{StarGrade::Iron, StarGrade::Copper, StarGrade::Silver,
                                                  StarGrade::Gold};
inline constexpr std::array<const char*, 4> kGradeNames{"Iron", "Copper", "Silver", "Gold"};
inline constexpr std::array<const char*, 4> kGradeSigns{"铁", "铜", "银", "金"};

// What the grade numbers of a weapon's JSON stand for, in one line for help
// texts and pages.
inline constexpr std::string_view kGradeLegend = "grade: 0 Iron (铁), 1 Copper (铜), 2 Silver (银), 3 Gold (金)";

// The English name of a grade ("Gold"); "None" for a cleared slot.
std::string GradeName(StarGrade grade);

// A grade as a player types it: iron, copper, silver, gold (any case) or
// 铁, 铜, 银, 金; nothing for anything else.
std::optional<StarGrade> ParseGrade(std::string_view text);

// Grades in slot order, separated by commas (also "，" and "、"), spaces
// around each allowed: "gold,copper,iron", "金,铜,铁"; an empty text is no
// stars. Or why the text is not one.
struct GradeList {
  std::vector<StarGrade> grades;
  std::optional<std::string> error;  // "'platinum' is no grade: …"
};
GradeList ParseGradeList(std::string_view text);

}  // namespace korvane::report
