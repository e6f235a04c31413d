#include "model/draw_divisor.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Every divisor the rules can take from the tables, against every draw.
TEST(DrawDivisorTest, EveryTabulatedDivisorGivesTheExactRemainderOfEveryDraw) {
  for (int d = 1; d < static_cast<int>(kDrawDivisors.size()); ++d) {
    const DrawDivisor& divisor = kDrawDivisors[d];
    ASSERT_EQ(divisor.Value(), d);
    for (int draw = 0; draw <= kDrawMax; ++draw) {
      ASSERT_EQ(divisor.Mod(draw), draw % d) << draw << " % " << d;
    }
  }
}

// The table reaches every range a roll or a gain draws from, and the grade
// roll's constant 100.
TEST(DrawDivisorTest, TableCoversEveryRangeOfTheAttributeTable) {
  const int size = static_cast<int>(kDrawDivisors.size());
  EXPECT_GT(size, 100);
  for (const AttributeInfo& a : AttributeTable) {
    EXPECT_LT(a.baseMax - a.baseMin + 1, size) << a.name;
    EXPECT_LT(a.gainMax - a.gainMin + 1, size) << a.name;
  }
}

}  // namespace
}  // namespace korvane
