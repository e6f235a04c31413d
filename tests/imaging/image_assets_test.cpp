#include "imaging/image_assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "imaging/weapon_render.h"
#include "tests/imaging/imaging_fixtures.h"
#include "tests/imaging/temp_dir.h"

namespace korvane {
namespace {

using testing::TempDir;

// Every pixel tells where it came from: (row % 256, column, 100 * tag + row / 256).
cv::Mat Addressed(int rows, int cols, int tag) {
  cv::Mat m(rows, cols, CV_8UC3);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c)
      m.at<cv::Vec3b>(r, c) = {uchar(r % 256), uchar(c), uchar(100 * tag + r / 256)};
  }
  return m;
}

bool SameRect(const cv::Mat& a, const cv::Mat& b) {
  return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

struct BandCase {
  int attribute;
  int firstRow;
  int width;
};

class CutLabelStripsTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(CutLabelStripsTest, StripIsItsBandOfTheSource) {
  const BandCase band = GetParam();
  const cv::Mat source = Addressed(373, 69, 0);
  LabelSet labels;
  ASSERT_TRUE(CutLabelStrips(source, labels));
  const cv::Mat& strip = labels[band.attribute];
  ASSERT_EQ(strip.rows, 16);
  ASSERT_EQ(strip.cols, band.width);
  EXPECT_TRUE(SameRect(strip, source(cv::Rect(5, band.firstRow, band.width, 16))));
}

INSTANTIATE_TEST_SUITE_P(Bands, CutLabelStripsTest,
                         ::testing::Values(BandCase{0, 5, 32}, BandCase{1, 37, 32},
                                           BandCase{7, 229, 32}, BandCase{8, 261, 64},
                                           BandCase{11, 357, 64}));

TEST(CutLabelStripsTest, PixelsOutsideTheBandsNeverReachAStrip) {
  const cv::Mat source = Addressed(400, 90, 0);
  LabelSet before;
  ASSERT_TRUE(CutLabelStrips(source, before));
  cv::Mat changed = source.clone();
  cv::Mat mask(changed.size(), CV_8UC1, cv::Scalar(255));
  for (int i = 0; i < kAttributeCount; ++i) {
    mask(cv::Rect(5, 5 + 32 * i, 16 * AttributeTable[i].labelWidth, 16)).setTo(0);
  }
  changed.setTo(cv::Scalar(9, 9, 9), mask);  // rows 0-4, gaps, columns 0-4, right of each strip
  LabelSet after;
  ASSERT_TRUE(CutLabelStrips(changed, after));
  for (int i = 0; i < kAttributeCount; ++i) EXPECT_TRUE(SameRect(before[i], after[i])) << i;
}

TEST(CutLabelStripsTest, StripOwnsItsPixels) {
  cv::Mat source = Addressed(373, 69, 0);
  LabelSet labels;
  CutLabelStrips(source, labels);
  const cv::Mat copy = labels[3].clone();
  source.setTo(cv::Scalar(0, 0, 0));
  source.release();
  EXPECT_TRUE(SameRect(labels[3], copy));
}

TEST(CutLabelStripsTest, UndersizedSourceCutsOnlyTheBandsInside) {
  // 40 columns hold the two-character bands only; 200 rows hold bands 0 to 5.
  const cv::Mat source = Addressed(200, 40, 0);
  LabelSet labels;
  EXPECT_FALSE(CutLabelStrips(source, labels));
  for (int i = 0; i < kAttributeCount; ++i) EXPECT_EQ(!labels[i].empty(), i <= 5) << i;
  EXPECT_FALSE(CutLabelStrips(cv::Mat(), labels));
  for (const cv::Mat& strip : labels) EXPECT_TRUE(strip.empty());
}

TEST(SampleBackgroundColourTest, TakesRow132Column11OrNothingWhenTooSmall) {
  cv::Mat panel(133, 12, CV_8UC3, cv::Scalar(1, 1, 1));
  panel.at<cv::Vec3b>(132, 11) = {7, 8, 9};
  EXPECT_EQ(SampleBackgroundColour(panel), cv::Vec3b(7, 8, 9));
  EXPECT_FALSE(SampleBackgroundColour(panel(cv::Rect(0, 0, 12, 132))));
  EXPECT_FALSE(SampleBackgroundColour(panel(cv::Rect(0, 0, 11, 133))));
  EXPECT_FALSE(SampleBackgroundColour(cv::Mat()));
}

// Writes a complete, well-sized set of assets with a distinct tag per file.
void WriteAssets(const TempDir& dir) {
  cv::Mat panel = testing::SyntheticPanel(208, 503);
  panel.at<cv::Vec3b>(132, 11) = {11, 22, 33};
  dir.Write(kPanelFile, panel);
  dir.Write(kPropertyFile, cv::Mat(554, 184, CV_8UC3, cv::Scalar(testing::kPropertyColour)));
  for (int s = 0; s < kLabelSetCount; ++s)
    dir.Write(kLabelSourceFiles[s], Addressed(373, 69, s + 1));
  for (int g = 0; g < 4; ++g) {
    dir.Write(kStarIconFiles[g], cv::Mat(23, 23, CV_8UC3, cv::Scalar(testing::IconColour(g))));
  }
}

class LoadImageAssetsTest : public ::testing::Test {
 protected:
  void Load() {
    LoadImageAssets(assets_, dir_.Path(), [this](const std::string& m) { messages_.push_back(m); });
  }
  TempDir dir_;
  ImageAssets assets_;
  std::vector<std::string> messages_;
};

TEST_F(LoadImageAssetsTest, CompleteSetLoadsSilentlyWithEachSetFromItsOwnSource) {
  WriteAssets(dir_);
  Load();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(assets_.panel.size(), cv::Size(208, 503));
  EXPECT_EQ(assets_.property.size(), cv::Size(184, 554));
  EXPECT_EQ(assets_.background, cv::Vec3b(11, 22, 33));
  for (int s = 0; s < kLabelSetCount; ++s) {
    // Red channel carries the file's tag: set s shows only Source<s+1>.jpg.
    EXPECT_EQ(assets_.labelSets[s][8].at<cv::Vec3b>(0, 0),
              cv::Vec3b(261 % 256, 5, uchar(100 * (s + 1) + 1)));
  }
  for (int g = 0; g < 4; ++g)
    EXPECT_EQ(assets_.starIcons[g].at<cv::Vec3b>(11, 11), testing::IconColour(g));
}

TEST_F(LoadImageAssetsTest, MissingPropertyShowsErrorOnceAndStillLoadsThePanel) {
  WriteAssets(dir_);
  std::filesystem::remove(dir_.Path() / kPropertyFile);
  Load();
  EXPECT_EQ(messages_, std::vector<std::string>{"ERROR"});
  EXPECT_TRUE(assets_.property.empty());
  EXPECT_FALSE(assets_.panel.empty());
}

TEST_F(LoadImageAssetsTest, ReloadReplacesEverythingEvenWithEmptyPictures) {
  WriteAssets(dir_);
  Load();
  assets_.panel.setTo(cv::Scalar(0, 0, 0));  // drawn on since the last roll
  std::filesystem::remove(dir_.Path() / kStarIconFiles[2]);
  Load();
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(0, 5), testing::kTitleColour);
  EXPECT_TRUE(assets_.starIcons[2].empty());
}

TEST_F(LoadImageAssetsTest, MissingOrUndersizedPanelAndSourcesAreSkippedAndReportedOnce) {
  WriteAssets(dir_);
  dir_.Write(kPanelFile, cv::Mat(100, 100, CV_8UC3, cv::Scalar(5, 5, 5)));  // too short to sample
  dir_.Write(kLabelSourceFiles[1], Addressed(200, 69, 2));
  std::filesystem::remove(dir_.Path() / kLabelSourceFiles[2]);
  std::filesystem::remove(dir_.Path() / kStarIconFiles[0]);
  Load();
  ASSERT_EQ(messages_.size(), 1u);
  for (const char* name : {kPanelFile, "Source2.jpg", "Source3.jpg", "IronStar23X23.jpg"}) {
    EXPECT_NE(messages_[0].find(name), std::string::npos) << name;
  }
  EXPECT_EQ(messages_[0].find("Source1.jpg"), std::string::npos);
  EXPECT_EQ(assets_.background, cv::Vec3b(0, 0, 0));
  EXPECT_FALSE(assets_.labelSets[1][5].empty());
  EXPECT_TRUE(assets_.labelSets[1][6].empty());
  EXPECT_TRUE(assets_.labelSets[2][0].empty());
}

TEST_F(LoadImageAssetsTest, EmptyFolderShowsErrorAndOneReportWithoutCrashing) {
  Load();
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], "ERROR");
  EXPECT_TRUE(assets_.panel.empty());
}

class RecordingBoxes final : public StarBoxes {
 public:
  void Move(int, StarBoxPlace) override {}
  void Show(int) override {}
  void Enable(int) override {}
};

TEST_F(LoadImageAssetsTest, GreyScaleIconIsPastedAsGreyInAllThreeChannels) {
  WriteAssets(dir_);
  dir_.Write(kStarIconFiles[1], cv::Mat(23, 23, CV_8UC1, cv::Scalar(77)));
  Load();
  ASSERT_EQ(assets_.starIcons[1].type(), CV_8UC3);
  WeaponState state;
  state.starLevel = 1;
  state.stars[0].grade = StarGrade::Copper;
  RecordingBoxes boxes;
  RenderWeaponImages(state, assets_, boxes);
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(480 + 11, 10 + 11), cv::Vec3b(77, 77, 77));
  EXPECT_EQ(assets_.property.at<cv::Vec3b>(50 + 22, 10), cv::Vec3b(77, 77, 77));
}

// The committed pictures meet the layouts the composition relies on.
TEST(RealAssetsTest, LoadWithoutMessagesAndMeetTheLayouts) {
  ImageAssets assets;
  std::vector<std::string> messages;
  LoadImageAssets(assets, std::filesystem::path(KORVANE_SOURCE_DIR) / "assets",
                  [&](const std::string& m) { messages.push_back(m); });
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
  EXPECT_GE(assets.panel.cols, 208);
  EXPECT_GE(assets.panel.rows, 503);
  EXPECT_GE(assets.property.cols, 184);
  EXPECT_GE(assets.property.rows, 554);
  for (const cv::Mat& icon : assets.starIcons) EXPECT_EQ(icon.size(), cv::Size(23, 23));
  for (const LabelSet& set : assets.labelSets) {
    for (int i = 0; i < kAttributeCount; ++i) {
      EXPECT_EQ(set[i].size(), cv::Size(16 * AttributeTable[i].labelWidth, 16)) << i;
    }
  }
  // The sample is a flat area, so the fill matches its neighbours.
  const cv::Vec3b sampled = assets.panel.at<cv::Vec3b>(132, 11);
  EXPECT_EQ(assets.background, sampled);
  EXPECT_LE(cv::norm(assets.panel.at<cv::Vec3b>(140, 40), sampled, cv::NORM_INF), 3);
}

class FindAssetDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = std::filesystem::current_path(); }
  void TearDown() override { std::filesystem::current_path(previous_); }
  TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(FindAssetDirectoryTest, PrefersTheCurrentDirectoryThenBesideTheProgramThenShare) {
  const auto cwd = dir_.Path() / "cwd";
  const auto exe = dir_.Path() / "prefix" / "bin";
  std::filesystem::create_directories(cwd);
  std::filesystem::create_directories(exe / "assets");
  std::filesystem::create_directories(dir_.Path() / "prefix" / "share" / "korvane" / "assets");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(FindAssetDirectory(exe), std::filesystem::current_path()) << "nothing anywhere";
  std::ofstream(dir_.Path() / "prefix" / "share" / "korvane" / "assets" / kPanelFile) << "x";
  EXPECT_EQ(FindAssetDirectory(exe), dir_.Path() / "prefix" / "share" / "korvane" / "assets");
  std::ofstream(exe / "assets" / kPropertyFile) << "x";
  EXPECT_EQ(FindAssetDirectory(exe), exe / "assets");
  std::ofstream(cwd / kPanelFile) << "x";
  EXPECT_EQ(FindAssetDirectory(exe), std::filesystem::current_path());
}

}  // namespace
}  // namespace korvane
