#include "ui/qt/app_icon.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class AppIconTest : public ::testing::TestWithParam<int> {};

TEST_P(AppIconTest, GoldStarOnADarkBadgeWithTransparentCorners) {
  const int size = GetParam();
  const QImage icon = DrawAppIcon(size);
  ASSERT_EQ(icon.size(), QSize(size, size));
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
  // The star's centre is gold: red and green strong, blue weak.
  const QRgb centre = icon.pixel(size / 2, size / 2);
  EXPECT_GT(qRed(centre), 180);
  EXPECT_GT(qGreen(centre), 120);
  EXPECT_LT(qBlue(centre), 120);
  // Between two points of the star, near the rim, the badge is dark.
  const QRgb badge = icon.pixel(size / 2, size * 88 / 100);
  EXPECT_LT(qGray(badge), 90);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIconTest, ::testing::Values(16, 32, 48, 128));

TEST(AppIconTest, OffersEverySizeFromSixteenToOneHundredTwentyEight) {
  const QList<QSize> sizes = MakeAppIcon().availableSizes();
  for (int size : {16, 24, 32, 48, 64, 128}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }
}

}  // namespace
}  // namespace korvane
