/*
 * Checks how star grades are read from typed text, as lists and one by one. Each table row pairs a
 * text with the grades and the error expected of it, and one parameterized body runs them all. A
 * separate test walks the grades to see that their names and signs read back.
 */
#include "report/grade_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::report {
namespace {

struct ListCase {
  std::string name;
  std::string text;
  std::vector<StarGrade> grades;
  std::string error;  // a part of the reason; empty when the text reads
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListCase.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class GradeListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(GradeListTest, ReadsGradesAsPlayersTypeThem) {
  const ListCase& c = GetParam();
  const GradeList list = ParseGradeList(c.text);
  // A bad item empties the whole list: "gold,platinum" expects no grades, not Gold alone.
  EXPECT_EQ(list.grades, c.grades);
  EXPECT_EQ(list.error.has_value(), !c.error.empty());
  if (list.error) {
    EXPECT_NE(list.error->find(c.error), std::string::npos) << *list.error;
  }
}

using enum StarGrade;

INSTANTIATE_TEST_SUITE_P(
    Texts, GradeListTest,
    ::testing::Values(ListCase{"English", "gold,copper,iron", {Gold, Copper, Iron}, ""},
                      ListCase{"AsTheWindowWrites", "金,铜,铁", {Gold, Copper, Iron}, ""},
                      ListCase{"AnyCaseAndSpaces", " Gold , SILVER ", {Gold, Silver}, ""},
                      ListCase{"ChineseSeparators", "金，银、铁", {Gold, Silver, Iron}, ""},
                      ListCase{"EmptyIsAFreshWeapon", "", {}, ""}, ListCase{"Blank", "  ", {}, ""},
                      ListCase{"NoGrade", "gold,platinum", {}, "'platinum' is no grade"},
                      ListCase{"EmptyItem", "gold,,iron", {}, "'' is no grade"},
                      ListCase{"TrailingComma", "gold,", {}, "'' is no grade"},
                      ListCase{"Words", "金星", {}, "'金星' is no grade"}),
    [](const auto& p) { return p.param.name; });

TEST(GradeNameTest, EveryGradeReadsBackItsName) {
  // kGradeSigns is read with the index of kGrades, so both must keep the same order.
  for (std::size_t g = 0; g < kGrades.size(); ++g) {
    EXPECT_EQ(ParseGrade(GradeName(kGrades[g])), kGrades[g]);
    EXPECT_EQ(ParseGrade(kGradeSigns[g]), kGrades[g]);
  }
  EXPECT_EQ(GradeName(StarGrade::None), "None");
}

}  // namespace
}  // namespace korvane::report
