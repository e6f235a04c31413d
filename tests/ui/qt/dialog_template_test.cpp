/*
 * Checks the conversion of dialog units to pixels against worked rectangles, then uses that same
 * conversion to check that the template's controls stay inside the client area and off the
 * pictures.
 */
#include "ui/qt/dialog_template.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Size is the distance between rounded edges, not a rounded size: y 38 gives 71 (from 71.25) and
// the bottom, 76, gives 143 (from 142.5), so the height is 72, though 38 * 1.875 alone rounds to
// 71.
struct UnitsCase {
  int x, y, width, height;
  QRect pixels;
};

// googletest finds this by argument-dependent lookup and prints a failing case's units instead of
// its raw bytes.
void PrintTo(const UnitsCase& c, std::ostream* os) {
  *os << c.x << "," << c.y << " " << c.width << "x" << c.height;
}

class DialogUnitsTest : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(DialogUnitsTest, ConvertsWithTheNinePointFontBaseUnits) {
  const UnitsCase& c = GetParam();
  EXPECT_EQ(DialogUnitsToPixels(c.x, c.y, c.width, c.height), c.pixels);
}

// x * 1.75 and y * 1.875, each edge rounded to the nearest pixel.
INSTANTIATE_TEST_SUITE_P(Controls, DialogUnitsTest,
                         ::testing::Values(UnitsCase{0, 0, 485, 358, QRect(0, 0, 849, 671)},
                                         UnitsCase{368, 38, 76, 38, QRect(644, 71, 133, 72)},
                                         UnitsCase{366, 206, 93, 23, QRect(641, 386, 162, 43)},
                                         UnitsCase{374, 280, 74, 30, QRect(655, 525, 129, 56)},
                                         UnitsCase{1, 1, 1, 1, QRect(2, 2, 2, 2)}));

TEST(DialogTemplateTest, ClientAreaIsAboutEightHundredFiftyBySixHundredSeventy) {
  EXPECT_EQ(ClientRect(), QRect(0, 0, 849, 671));
}

TEST(DialogTemplateTest, ControlsLieRightOfBothPictures) {
  // The pictures take a third of the client width each, at x 0 and x 330.
  const int picturesEnd = 330 + ClientRect().width() / 3;
  for (const ControlTemplate& control : kMainDialogControls) {
    SCOPED_TRACE(control.text);
    const QRect rect = DialogUnitsToPixels(control.x, control.y, control.width, control.height);
    // The bound is 330 + 849 / 3 = 613 pixels.
    EXPECT_GE(rect.left(), picturesEnd);
    EXPECT_TRUE(ClientRect().contains(rect));
  }
}

}  // namespace
}  // namespace korvane
