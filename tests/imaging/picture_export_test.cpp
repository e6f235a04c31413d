#include "imaging/picture_export.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include "tests/imaging/temp_dir.h"

namespace korvane {
namespace {

using testing::TempDir;

const cv::Mat kPanel(50, 40, CV_8UC3, cv::Scalar(1, 2, 3));
const cv::Mat kProperty(60, 30, CV_8UC3, cv::Scalar(4, 5, 6));

TEST(ExportPicturesTest, WritesBothPicturesLosslesslyIntoANewFolder) {
  TempDir dir;
  const auto out = dir.Path() / "new" / "deeper";
  EXPECT_EQ(ExportPictures(kPanel, kProperty, out), std::nullopt);
  EXPECT_EQ(cv::norm(cv::imread((out / "panel.png").string()), kPanel, cv::NORM_INF), 0);
  EXPECT_EQ(cv::norm(cv::imread((out / "property.png").string()), kProperty, cv::NORM_INF), 0);
}

TEST(ExportPicturesTest, EmptyPictureIsReportedAndTheOtherStillWritten) {
  TempDir dir;
  const auto error = ExportPictures(cv::Mat(), kProperty, dir.Path());
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("panel.png"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "panel.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "property.png"));
}

TEST(ExportPicturesTest, FolderThatCannotBeMadeOrWrittenGivesAnError) {
  TempDir dir;
  std::ofstream(dir.Path() / "file") << "x";
  const auto underFile = ExportPictures(kPanel, kProperty, dir.Path() / "file" / "sub");
  ASSERT_TRUE(underFile);
  EXPECT_NE(underFile->find("cannot create"), std::string::npos);
  std::filesystem::create_directory(dir.Path() / "panel.png");  // a folder in the file's way
  const auto blocked = ExportPictures(kPanel, kProperty, dir.Path());
  ASSERT_TRUE(blocked);
  EXPECT_NE(blocked->find("cannot write"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "property.png"));
}

}  // namespace
}  // namespace korvane
