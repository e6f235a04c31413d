/*
 * Presents small one-coloured blocks on a 60 x 40 surface and reads single pixels of its backing
 * image. The tests cover byte order, row padding, clipping, empty input and mouse transparency; a
 * pixel with alpha 0 is one that nothing was painted on.
 */
#include "ui/qt/qt_picture_surface.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

namespace korvane {
namespace {

// A block of one colour, rows padded to `stride` bytes.
struct Block {
  Block(int width, int height, int stride, std::uint8_t b, std::uint8_t g, std::uint8_t r)
      : bytes(static_cast<std::size_t>(stride * height), 0xEE) {
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        const auto at = static_cast<std::size_t>(row * stride + 3 * col);
        bytes[at] = b;
        bytes[at + 1] = g;
        bytes[at + 2] = r;
      }
    }
    // Points into this block's own vector, so the block must outlive the view.
    pixels = {width, height, stride, bytes.data()};
  }
  std::vector<std::uint8_t> bytes;
  BgrImageView pixels;
};

class QtPictureSurfaceTest : public ::testing::Test {
 protected:
  QWidget parent;
  // Declared after parent and so destroyed first; a QWidget deletes its remaining children, which
  // must not happen to a member.
  QtPictureSurface surface{parent, QSize(60, 40)};
};

TEST_F(QtPictureSurfaceTest, StartsTransparent) {
  EXPECT_EQ(qAlpha(surface.Backing().pixel(0, 0)), 0);
  EXPECT_EQ(surface.geometry(), QRect(0, 0, 60, 40));
}

TEST_F(QtPictureSurfaceTest, KeepsBlueGreenRedBytesInTheirOrderAndSkipsRowPadding) {
  // Each row has 9 colour bytes and 3 of padding. At (5, 6) the block covers columns 5 to 7 and
  // rows 6 to 7, so (8, 6) and (5, 8) lie just outside.
  Block block(3, 2, 12, 10, 20, 30);
  surface.Present(5, 6, block.pixels);
  EXPECT_EQ(surface.Backing().pixel(5, 6), qRgb(30, 20, 10));
  EXPECT_EQ(surface.Backing().pixel(7, 7), qRgb(30, 20, 10));
  EXPECT_EQ(qAlpha(surface.Backing().pixel(8, 6)), 0);
  EXPECT_EQ(qAlpha(surface.Backing().pixel(5, 8)), 0);
}

TEST_F(QtPictureSurfaceTest, ClipsAtTheEdgeAndKeepsEarlierPictures) {
  Block first(10, 10, 30, 0, 0, 255);
  Block second(10, 10, 30, 255, 0, 0);
  surface.Present(0, 0, first.pixels);
  // Just 5 x 5 pixels of this block fit.
  surface.Present(55, 35, second.pixels);
  EXPECT_EQ(surface.Backing().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(surface.Backing().pixel(59, 39), qRgb(0, 0, 255));
  EXPECT_EQ(surface.Backing().size(), QSize(60, 40));
}

TEST_F(QtPictureSurfaceTest, IgnoresEmptyPixels) {
  surface.Present(0, 0, BgrImageView{});
  EXPECT_EQ(qAlpha(surface.Backing().pixel(0, 0)), 0);
}

TEST_F(QtPictureSurfaceTest, LetsMouseClicksThrough) {
  EXPECT_TRUE(surface.testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace korvane
