/*
 * Checks that text is measured and lined up by the cells it fills on screen and not by its bytes.
 * Widths are tested first, then the columns that depend on them, with Chinese text in the cells.
 */
#include "report/text_table.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::report {
namespace {

struct WidthCase {
  std::string name;
  std::string text;
  std::size_t cells;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class DisplayWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DisplayWidthTest, ChineseTakesTwoCellsEverythingElseOne) {
  EXPECT_EQ(DisplayWidth(GetParam().text), GetParam().cells);
}

// 1万5两 fills 1 + 2 + 1 + 2 = 6 cells but takes 8 bytes in UTF-8, so its byte length would misplace
// a column.
INSTANTIATE_TEST_SUITE_P(Texts, DisplayWidthTest,
                         ::testing::Values(WidthCase{"Empty", "", 0}, WidthCase{"Ascii", "p50", 3},
                                           WidthCase{"PlusMinus", "±1", 2},
                                           WidthCase{"Money", "1万5两", 6},
                                           WidthCase{"Times", "1.2×", 4}),
                         [](const auto& p) { return p.param.name; });

// The first column is padded on the right, the others lined up on their
// right edge on screen, trailing blanks dropped.
TEST(AlignColumnsTest, LinesUpColumnsOnScreen) {
  // Columns are 7 and 6 cells wide with two blanks between.
  const std::string text = AlignColumns({{"keep", "money"}, {"gold", "1万5两"}, {"optimal", "9两"}});
  EXPECT_EQ(text,
            "keep      money\n"
            "gold     1万5两\n"
            "optimal     9两\n");
}

// A line may have fewer cells than the widest one and ends after its last cell, without padding.
TEST(AlignColumnsTest, TakesShortLines) {
  EXPECT_EQ(AlignColumns({{"a", "bb", "c"}, {"long"}}), "a     bb  c\nlong\n");
}

}  // namespace
}  // namespace korvane::report
