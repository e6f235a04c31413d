/*
 * Checks how PresentImage stretches a picture and hands it to a surface, using a surface that
 * records what it is given. The target is a third of the client width and the full client height,
 * painted once at the given position. A picture or client size that can't be used returns -1 and
 * paints nothing. The later tests check orientation, channel order and blending, and call
 * StretchToClient directly.
 */
#include "imaging/presenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// Keeps a copy of every picture painted on it.
class RecordingSurface final : public PictureSurface {
 public:
  RecordingSurface(int width, int height) : width_(width), height_(height) {}
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  void Paint(int x, int y, const BgrImageView& p) override {
    // Stride is in bytes and a BGR pixel takes three, so a smaller value would make rows overlap.
    EXPECT_GE(p.stride, 3 * p.width);
    cv::Mat view(p.height, p.width, CV_8UC3, const_cast<std::uint8_t*>(p.data),
                 static_cast<std::size_t>(p.stride));
    // The view only borrows the caller's pixels, so clone keeps a copy that stays valid after
    // Paint returns.
    painted.push_back({x, y, view.clone()});
  }
  struct Painted {
    int x;
    int y;
    cv::Mat pixels;
  };
  std::vector<Painted> painted;

 private:
  int width_;
  int height_;
};

TEST(PresentImageTest, RefusesEmptyAndSingleChannelPicturesWithoutPainting) {
  RecordingSurface surface(850, 670);
  EXPECT_EQ(PresentImage(cv::Mat(), surface, 0, 0), -1);
  EXPECT_EQ(PresentImage(cv::Mat(10, 10, CV_8UC1, cv::Scalar(9)), surface, 0, 0), -1);
  EXPECT_TRUE(surface.painted.empty());
}

struct ClientCase {
  int clientWidth;
  int clientHeight;
  int result;
  // Compared only when result is 0; the refused cases carry 0 here as a filler.
  int paintedWidth;
};

void PrintTo(const ClientCase& c, std::ostream* os) {
  *os << c.clientWidth << " x " << c.clientHeight;
}

class PresentClientTest : public ::testing::TestWithParam<ClientCase> {};

TEST_P(PresentClientTest, StretchesToAThirdOfTheWidthAndTheFullHeight) {
  const ClientCase c = GetParam();
  RecordingSurface surface(c.clientWidth, c.clientHeight);
  // A picture of one colour stays that colour at any stretch, so the expected pixels need no
  // interpolation.
  const cv::Mat image(600, 300, CV_8UC3, cv::Scalar(5, 6, 7));  // 300 wide, 600 high
  EXPECT_EQ(PresentImage(image, surface, 330, 0), c.result);
  if (c.result != 0) {
    EXPECT_TRUE(surface.painted.empty());
    return;
  }
  ASSERT_EQ(surface.painted.size(), 1u);
  const auto& p = surface.painted[0];
  EXPECT_EQ(p.x, 330);
  EXPECT_EQ(p.y, 0);
  // The size depends on the client alone, not on the position: a client 3 wide still gets one
  // column, though it is painted at x = 330.
  EXPECT_EQ(p.pixels.size(), cv::Size(c.paintedWidth, c.clientHeight));
  const cv::Mat uniform(p.pixels.size(), CV_8UC3, cv::Scalar(5, 6, 7));
  EXPECT_EQ(cv::norm(p.pixels, uniform, cv::NORM_INF), 0);
}

// The third is rounded down: 851 / 3 is 283.67 and gives 283. A width of 3 is the smallest that
// leaves a column; 2 gives 0 and is refused.
INSTANTIATE_TEST_SUITE_P(Clients, PresentClientTest,
                         ::testing::Values(ClientCase{850, 620, 0, 283},
                                           ClientCase{851, 670, 0, 283}, ClientCase{3, 1, 0, 1},
                                           ClientCase{2, 670, -1, 0}, ClientCase{850, 0, -1, 0},
                                           ClientCase{1200, 300, 0, 400}));

TEST(PresentImageTest, TopRowFirstAndBgrOrderKept) {
  cv::Mat image(40, 40, CV_8UC3, cv::Scalar(255, 0, 0));  // blue top half
  image.rowRange(20, 40).setTo(cv::Scalar(0, 0, 255));    // red bottom half
  image.col(0).setTo(cv::Scalar(0, 255, 0));              // green left edge
  // 150 / 3 gives 50 columns and 80 rows, so the picture grows by 1.25 across and 2 down. Column
  // 30 samples near source column 24, well away from the green edge.
  RecordingSurface surface(150, 80);
  ASSERT_EQ(PresentImage(image, surface, 0, 0), 0);
  const cv::Mat& p = surface.painted.at(0).pixels;
  EXPECT_EQ(p.at<cv::Vec3b>(0, 30), cv::Vec3b(255, 0, 0));
  EXPECT_EQ(p.at<cv::Vec3b>(79, 30), cv::Vec3b(0, 0, 255));
  // Row 40 lies where blue and red meet, but source column 0 is green in every row, so the green
  // channel stays 255.
  EXPECT_EQ(p.at<cv::Vec3b>(40, 0)[1], 255);
}

TEST(PresentImageTest, BilinearStretchBlendsBetweenNeighbours) {
  cv::Mat image(1, 2, CV_8UC3, cv::Scalar(0, 0, 0));
  image.at<cv::Vec3b>(0, 1) = {200, 200, 200};
  RecordingSurface surface(12, 1);  // four columns
  ASSERT_EQ(PresentImage(image, surface, 0, 0), 0);
  const cv::Mat& p = surface.painted.at(0).pixels;
  // Half-pixel centres: 0, 50, 150 and 200 across four columns.
  EXPECT_EQ(p.at<cv::Vec3b>(0, 0)[0], 0);
  // Column 1 has its centre at 1.5 x 2 / 4 - 0.5 = 0.25 between the two source pixels, so it gets
  // a quarter of 200. The outer columns fall at -0.25 and 1.25 and are held to the edge pixels.
  EXPECT_EQ(p.at<cv::Vec3b>(0, 1)[0], 50);
  EXPECT_EQ(p.at<cv::Vec3b>(0, 2)[0], 150);
  EXPECT_EQ(p.at<cv::Vec3b>(0, 3)[0], 200);
}

TEST(StretchToClientTest, EmptyForAnEmptyTargetOrRefusedPicture) {
  const cv::Mat image(10, 10, CV_8UC3, cv::Scalar(1, 2, 3));
  EXPECT_TRUE(StretchToClient(image, 2, 10).empty());
  // A width of 9 would leave three columns, so it is the negative height that gives the empty
  // result.
  EXPECT_TRUE(StretchToClient(image, 9, -4).empty());
  EXPECT_TRUE(StretchToClient(cv::Mat(10, 10, CV_8UC4), 90, 10).empty());
  EXPECT_EQ(StretchToClient(image, 850, 670).size(), cv::Size(283, 670));
}

}  // namespace
}  // namespace korvane
