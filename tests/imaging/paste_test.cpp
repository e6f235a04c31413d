/*
 * Checks PasteImage by filling a destination with one known colour, pasting a source at (x, y) and
 * comparing the result with a simple model of a clipped paste. ExpectPasted is that model: it
 * works out for each destination pixel whether the source covers it. The cases cover exact fits,
 * padded rows, positions partly or wholly outside, empty images and a source of another type.
 */
#include "imaging/paste.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace korvane {
namespace {

// The third channel is 3 here and 7 in PasteGradient, so a pixel that was never written can't pass
// for a pasted one.
const cv::Vec3b kOld(1, 2, 3);

// A source whose every pixel is distinct: (row, column, 7).
cv::Mat PasteGradient(int rows, int cols) {
  cv::Mat m(rows, cols, CV_8UC3);
  for (int r = 0; r < rows; ++r) {
    // Row and column are stored as uchar, so pixels stay distinct only up to 256 rows or columns;
    // the largest source here is 40 x 40.
    for (int c = 0; c < cols; ++c) m.at<cv::Vec3b>(r, c) = {uchar(r), uchar(c), 7};
  }
  return m;
}

// What a clipped paste must leave: every destination pixel inside both images
// comes from the source, every other one is unchanged.
void ExpectPasted(const cv::Mat& dst, const cv::Mat& src, int x, int y) {
  for (int r = 0; r < dst.rows; ++r) {
    for (int c = 0; c < dst.cols; ++c) {
      // Maps back from destination to source. With x = -10, destination column 0 expects source
      // column 10, and source columns 0 to 9 are cut off.
      const int sr = r - y, sc = c - x;
      const bool inside = sr >= 0 && sc >= 0 && sr < src.rows && sc < src.cols;
      const cv::Vec3b want = inside ? src.at<cv::Vec3b>(sr, sc) : kOld;
      // ASSERT stops at the first wrong pixel, so one misplaced paste doesn't print hundreds of
      // failures. It leaves only this helper, not the calling test.
      ASSERT_EQ(dst.at<cv::Vec3b>(r, c), want) << "row " << r << " col " << c;
    }
  }
}

TEST(PasteImageTest, IconAtLastStarPlaceWritesExactlyItsRectangle) {
  // 185 + 23 = 208 and 480 + 23 = 503, so the icon ends exactly in the last column and the last
  // row.
  cv::Mat dst(503, 208, CV_8UC3, cv::Scalar(kOld));
  const cv::Mat icon = PasteGradient(23, 23);
  PasteImage(dst, icon, 185, 480);
  ExpectPasted(dst, icon, 185, 480);
  EXPECT_EQ(dst.at<cv::Vec3b>(502, 207), icon.at<cv::Vec3b>(22, 22));
}

TEST(PasteImageTest, AllBlackSourceBlackensTheWholeRectangle) {
  cv::Mat dst(40, 40, CV_8UC3, cv::Scalar(kOld));
  const cv::Mat black = cv::Mat::zeros(16, 32, CV_8UC3);
  PasteImage(dst, black, 4, 6);
  // countNonZero takes one channel only, so reshape(1) turns 32 pixels of three channels into 96
  // single values per row.
  EXPECT_EQ(cv::countNonZero(cv::Mat(dst(cv::Rect(4, 6, 32, 16)).reshape(1))), 0);
  ExpectPasted(dst, black, 4, 6);
}

TEST(PasteImageTest, PaddedRowsOfBothImagesAreFollowed) {
  cv::Mat bigDst(30, 50, CV_8UC3, cv::Scalar(kOld));
  // A row of the view holds 60 bytes of pixels, so code that stepped by 60 instead of 150 would
  // write between its rows.
  cv::Mat dst = bigDst(cv::Rect(5, 5, 20, 20));  // a view: rows 150 bytes apart
  const cv::Mat bigSrc = PasteGradient(40, 40);
  const cv::Mat src = bigSrc(cv::Rect(10, 10, 7, 9));
  ASSERT_FALSE(dst.isContinuous());
  ASSERT_FALSE(src.isContinuous());
  PasteImage(dst, src, 3, 2);
  ExpectPasted(dst, src, 3, 2);
  EXPECT_EQ(bigDst.at<cv::Vec3b>(4, 5), kOld);  // outside the view untouched
}

struct ClipCase {
  const char* name;
  int x;
  int y;
};

class PasteClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(PasteClipTest, PartOutsideTheDestinationIsClipped) {
  cv::Mat dst(30, 40, CV_8UC3, cv::Scalar(kOld));
  const cv::Mat src = PasteGradient(23, 23);
  PasteImage(dst, src, GetParam().x, GetParam().y);
  ExpectPasted(dst, src, GetParam().x, GetParam().y);
}

// PastRight keeps 10 of 23 columns (40 - 30) and PastBottom 10 of 23 rows (30 - 20). WhollyAbove
// is the boundary: at y = -23 the source's last row would land on row -1.
INSTANTIATE_TEST_SUITE_P(Positions, PasteClipTest,
                         ::testing::Values(ClipCase{"Inside", 2, 3}, ClipCase{"PastRight", 30, 0},
                                           ClipCase{"PastBottom", 0, 20},
                                           ClipCase{"LeftAndAbove", -10, -5},
                                           ClipCase{"WhollyOutside", 100, 100},
                                           ClipCase{"WhollyAbove", 0, -23}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PasteImageTest, EmptySourceTouchesNothingAndEmptyDestinationStaysEmpty) {
  cv::Mat dst(10, 10, CV_8UC3, cv::Scalar(kOld));
  PasteImage(dst, cv::Mat(), 0, 0);
  // An empty source has no rows or columns, so no pixel counts as inside and the whole destination
  // must still be kOld.
  ExpectPasted(dst, cv::Mat(), 0, 0);
  cv::Mat empty;
  PasteImage(empty, PasteGradient(5, 5), 0, 0);
  EXPECT_TRUE(empty.empty());
}

TEST(PasteImageTest, SourceOfAnotherTypeIsNotPasted) {
  cv::Mat dst(10, 10, CV_8UC3, cv::Scalar(kOld));
  PasteImage(dst, cv::Mat(5, 5, CV_8UC1, cv::Scalar(0)), 0, 0);
  ExpectPasted(dst, cv::Mat(), 0, 0);
}

}  // namespace
}  // namespace korvane
