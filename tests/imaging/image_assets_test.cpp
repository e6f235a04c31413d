/*
 * Follows asset pictures from the folder search through decoding and label cutting to the loaded
 * ImageAssets. Most pictures are synthetic, with pixel values that tell their file or position, so
 * a strip or icon taken from the wrong place is noticed. The loading tests share a fixture:
 * WriteAssets fills its folder, a test then damages or removes files, and Load collects the
 * messages for checking. Further tests feed the decoder files with false sizes or missing parts,
 * and load the pictures in the source tree.
 */
#include "imaging/image_assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "imaging/weapon_render.h"
#include "tests/imaging/hostile_pictures.h"
#include "tests/imaging/imaging_fixtures.h"
#include "tests/imaging/temp_dir.h"

namespace korvane {
namespace {

using testing::TempDir;

// Every pixel tells where it came from: (row % 256, column, 100 * tag + row / 256).
cv::Mat Addressed(int rows, int cols, int tag) {
  // For example row 261, column 5 with tag 1 becomes (5, 5, 101), as 261 % 256 is 5 and 261 / 256
  // is 1. The row needs two channels because a source has more than 256 rows.
  cv::Mat m(rows, cols, CV_8UC3);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c)
      m.at<cv::Vec3b>(r, c) = {uchar(r % 256), uchar(c), uchar(100 * tag + r / 256)};
  }
  return m;
}

// Size and type are compared first because cv::norm throws on pictures that differ in either. A
// largest difference of 0 then means that no channel of any pixel differs.
bool SameRect(const cv::Mat& a, const cv::Mat& b) {
  return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// The first row is 5 + 32 * attribute, so attribute 7 starts at 5 + 224 = 229.
struct BandCase {
  int attribute;
  int firstRow;
  int width;
};

class CutLabelStripsTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(CutLabelStripsTest, StripIsItsBandOfTheSource) {
  const BandCase band = GetParam();
  // This is the smallest source that holds every band: the last one ends at row 357 + 16 = 373,
  // and the widest at column 5 + 64 = 69.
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
  // The mask starts out selecting every pixel, and the loop clears it over each band, so setTo
  // below repaints only what lies outside the bands.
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
  // The source is blackened before its release, so a strip that still shared its pixels would turn
  // black and differ from the copy.
  source.setTo(cv::Scalar(0, 0, 0));
  source.release();
  EXPECT_TRUE(SameRect(labels[3], copy));
}

TEST(CutLabelStripsTest, UndersizedSourceCutsOnlyTheBandsInside) {
  // 40 columns hold the two-character bands only; 200 rows hold bands 0 to 5.
  const cv::Mat source = Addressed(200, 40, 0);
  LabelSet labels;
  EXPECT_FALSE(CutLabelStrips(source, labels));
  // Band 5 covers rows 165 to 180 and fits into 200 rows; band 6 would end at row 212. The
  // 32-pixel bands end at column 36, inside the 40.
  for (int i = 0; i < kAttributeCount; ++i) EXPECT_EQ(!labels[i].empty(), i <= 5) << i;
  // The same labels still hold six strips from the call above, so this also shows that a failed
  // cut clears earlier strips.
  EXPECT_FALSE(CutLabelStrips(cv::Mat(), labels));
  for (const cv::Mat& strip : labels) EXPECT_TRUE(strip.empty());
}

TEST(SampleBackgroundColourTest, TakesRow132Column11OrNothingWhenTooSmall) {
  // The smallest panel that contains row 132 and column 11. The two cropped views below each lack
  // one line of it: the first ends at row 131, the second at column 10.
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
  // A colour of its own at the sampling point lets a test tell a sampled background from the
  // panel's other colours.
  panel.at<cv::Vec3b>(132, 11) = {11, 22, 33};
  dir.Write(kPanelFile, panel);
  // cv::Mat takes rows before columns, while cv::Size takes the width first; the tests therefore
  // expect Size(184, 554).
  dir.Write(kPropertyFile, cv::Mat(554, 184, CV_8UC3, cv::Scalar(testing::kPropertyColour)));
  for (int s = 0; s < kLabelSetCount; ++s)
    dir.Write(kLabelSourceFiles[s], Addressed(373, 69, s + 1));
  for (int g = 0; g < 4; ++g) {
    dir.Write(kStarIconFiles[g], cv::Mat(23, 23, CV_8UC3, cv::Scalar(testing::IconColour(g))));
  }
}

// Load may be called repeatedly on the same assets_, which is how the reload tests work. The
// messages add up over the calls, as nothing clears them.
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
  // Strip 8 starts at row 261, column 5 of its source, so its first pixel is (5, 5, 100 * tag +
  // 1). The red value is 101 for the first set and 201 for the second; for a third, 301 wraps to
  // 45 and stays distinct.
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
  // Comparing the whole list also rules out a second report that names the missing file.
  EXPECT_EQ(messages_, std::vector<std::string>{"ERROR"});
  EXPECT_TRUE(assets_.property.empty());
  EXPECT_FALSE(assets_.panel.empty());
}

TEST_F(LoadImageAssetsTest, ReloadReplacesEverythingEvenWithEmptyPictures) {
  WriteAssets(dir_);
  Load();
  // Blackening the loaded panel proves that the reload reads the file again and does not keep the
  // picture in memory.
  assets_.panel.setTo(cv::Scalar(0, 0, 0));  // drawn on since the last roll
  std::filesystem::remove(dir_.Path() / kStarIconFiles[2]);
  Load();
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(0, 5), testing::kTitleColour);
  // The icon loaded the first time must not survive once its file is gone.
  EXPECT_TRUE(assets_.starIcons[2].empty());
}

TEST_F(LoadImageAssetsTest, MissingOrUndersizedPanelAndSourcesAreSkippedAndReportedOnce) {
  WriteAssets(dir_);
  dir_.Write(kPanelFile, cv::Mat(100, 100, CV_8UC3, cv::Scalar(5, 5, 5)));  // too short to sample
  // With 200 rows only bands 0 to 5 fit, so set 1 keeps strip 5 and lacks strip 6, and the file is
  // still reported.
  dir_.Write(kLabelSourceFiles[1], Addressed(200, 69, 2));
  std::filesystem::remove(dir_.Path() / kLabelSourceFiles[2]);
  std::filesystem::remove(dir_.Path() / kStarIconFiles[0]);
  Load();
  // Four faulty files share one message; the loop below looks for each name in it.
  ASSERT_EQ(messages_.size(), 1u);
  for (const char* name : {kPanelFile, "Source2.jpg", "Source3.jpg", "IronStar23X23.jpg"}) {
    EXPECT_NE(messages_[0].find(name), std::string::npos) << name;
  }
  EXPECT_EQ(messages_[0].find("Source1.jpg"), std::string::npos);
  // A panel of 100 rows has no row 132 to sample, so the background is black.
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

struct DecodeCase {
  const char* name;
  testing::Bytes bytes;
  const char* problem;  // nullptr: decodes
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeAssetTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeAssetTest, DecodesWithinTheBoundOrGivesTheReason) {
  AssetRead read;
  ASSERT_NO_THROW(read = DecodeAsset(GetParam().bytes));
  if (GetParam().problem == nullptr) {
    EXPECT_EQ(read.problem, std::nullopt);
    // The decoded type is the same for every source, the grey and the 16-bit alpha pictures
    // included, so later steps can rely on three 8-bit channels.
    EXPECT_EQ(read.picture.type(), CV_8UC3);
    EXPECT_FALSE(read.picture.empty());
    return;
  }
  EXPECT_TRUE(read.picture.empty());
  ASSERT_TRUE(read.problem);
  EXPECT_NE(read.problem->find(GetParam().problem), std::string::npos) << *read.problem;
}

using testing::Cut;
using testing::Encoded;
using testing::Gradient;
using testing::JpegClaiming;
using testing::PngClaiming;

// PngChunkThatFits and PngChunkClaimingOneByteTooMany mark the edge: the text chunk holds four
// bytes, so a claim of 4 decodes and 5 is refused. With 5, the next chunk would start one byte
// into IEND, where the length reads 0x49, or 73, far more than is left. Cutting 12 bytes removes
// exactly the IEND chunk: length, type and checksum, four bytes each. The oversized input is no
// JPEG either, yet the reason is its size, so the size must be checked before the format.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeAssetTest,
    ::testing::Values(
        DecodeCase{"Jpeg", Encoded(".jpg", Gradient(23, 23)), nullptr},
        DecodeCase{"GreyPng", Encoded(".png", cv::Mat(5, 7, CV_8UC1, cv::Scalar(3))), nullptr},
        DecodeCase{"SixteenBitPngWithAlpha",
                   Encoded(".png", cv::Mat(4, 4, CV_16UC4, cv::Scalar(1, 2, 3, 4))), nullptr},
        DecodeCase{"AtTheBound", Encoded(".png", cv::Mat(1024, 1, CV_8UC3)), nullptr},
        DecodeCase{"JustBeyondTheBound", Encoded(".png", cv::Mat(1, 1025, CV_8UC3)),
                   "claims 1025 x 1 pixels, beyond 1024 x 1024"},
        DecodeCase{"JpegClaimingHuge", JpegClaiming(20000, 20000), "claims 20000 x 20000"},
        DecodeCase{"JpegBeyondTheDecoderLimit", JpegClaiming(65000, 65000), "claims 65000 x 65000"},
        DecodeCase{"JpegClaimingNoRows", JpegClaiming(23, 0), "claims 23 x 0"},
        DecodeCase{"PngClaimingHuge", PngClaiming(4000000, 4000000), "claims 4000000 x 4000000"},
        DecodeCase{"PngWithAStaleChecksum", PngClaiming(20, 20), "cannot be decoded"},
        DecodeCase{"JpegCutInItsTables", Cut(Encoded(".jpg", Gradient(23, 23)), 200),
                   "cannot be decoded"},
        DecodeCase{"PngCutInItsData", Cut(Encoded(".png", Gradient(23, 23)), 40),
                   "chunk claims more bytes than the file holds"},
        DecodeCase{"PngChunkClaiming800MB", testing::PngWithChunkClaiming(838860837),
                   "chunk claims more bytes than the file holds"},
        DecodeCase{"PngChunkClaimingOneByteTooMany", testing::PngWithChunkClaiming(5),
                   "chunk claims more bytes than the file holds"},
        DecodeCase{
            "PngWithoutEnd",
            Cut(Encoded(".png", Gradient(23, 23)), Encoded(".png", Gradient(23, 23)).size() - 12),
            "IEND is missing"},
        DecodeCase{"PngChunkThatFits", testing::PngWithChunkClaiming(4), nullptr},
        DecodeCase{"Bitmap", Encoded(".bmp", Gradient(4, 4)), "not a JPEG or PNG"},
        DecodeCase{"Empty", testing::Bytes{}, "not a JPEG or PNG"},
        DecodeCase{"TooManyBytes", testing::Bytes(kMaxAssetFileBytes + 1, 0xFF),
                   "larger than 16 MiB"}),
    [](const auto& p) { return std::string(p.param.name); });

struct HostileFileCase {
  const char* name;
  const char* file;
  testing::Bytes bytes;  // empty: a folder in the file's place
  const char* problem;
};

void PrintTo(const HostileFileCase& c, std::ostream* os) { *os << c.name; }

// The base fixture takes no parameter; WithParamInterface adds one, so these cases reuse its
// folder, assets and Load.
class LoadHostileAssetTest : public LoadImageAssetsTest,
                             public ::testing::WithParamInterface<HostileFileCase> {};

// Whatever one file holds, the roll's loading goes on: that file counts as
// missing with its reason in the report, and every other asset still loads.
TEST_P(LoadHostileAssetTest, CountsTheFileAsMissingWithItsReason) {
  WriteAssets(dir_);
  const auto file = dir_.Path() / GetParam().file;
  // The good file has to go first, since a folder can't be created under a name that is taken.
  std::filesystem::remove(file);
  if (GetParam().bytes.empty()) {
    std::filesystem::create_directory(file);
  } else {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(GetParam().bytes.data()),
               static_cast<std::streamsize>(GetParam().bytes.size()));
  }
  ASSERT_NO_THROW(Load());
  ASSERT_FALSE(messages_.empty());
  // A missing property file puts "ERROR" ahead of the report, so the report is the last message
  // and not always the first.
  const std::string& report = messages_.back();
  // The reason must follow the file name directly in parentheses. The closing one is left out
  // because a case gives only the start of the reason.
  EXPECT_NE(report.find(std::string(GetParam().file) + " (" + GetParam().problem),
            std::string::npos)
      << report;
  // One asset of each kind is checked, and each must be empty exactly when its own file is the
  // damaged one.
  EXPECT_EQ(assets_.property.empty(), std::string(GetParam().file) == kPropertyFile);
  EXPECT_EQ(assets_.panel.empty(), std::string(GetParam().file) == kPanelFile);
  EXPECT_EQ(assets_.starIcons[3].empty(), std::string(GetParam().file) == kStarIconFiles[3]);
  EXPECT_EQ(assets_.labelSets[0][0].empty(), std::string(GetParam().file) == kLabelSourceFiles[0]);
}

// HugeIcon claims 65000 x 2, which is 130,000 pixels and fewer than the 1,048,576 of 1024 x 1024,
// so the bound has to hold for each side and not for the area. An empty byte list makes
// FolderAsPanel put a folder in place of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadHostileAssetTest,
    ::testing::Values(
        HostileFileCase{"HugePanel", kPanelFile, JpegClaiming(20000, 20000),
                        "claims 20000 x 20000"},
        HostileFileCase{"PanelBeyondTheDecoder", kPanelFile, JpegClaiming(65000, 65000),
                        "claims 65000 x 65000"},
        HostileFileCase{"HugeProperty", kPropertyFile, PngClaiming(30000, 30000),
                        "claims 30000 x 30000"},
        HostileFileCase{"HugeIcon", kStarIconFiles[3], JpegClaiming(65000, 2), "claims 65000 x 2"},
        HostileFileCase{"HugeSource", kLabelSourceFiles[0], JpegClaiming(80, 60000),
                        "claims 80 x 60000"},
        HostileFileCase{"CutSource", kLabelSourceFiles[0],
                        Cut(Encoded(".jpg", Gradient(80, 384)), 300), "cannot be decoded"},
        HostileFileCase{"TextAsIcon", kStarIconFiles[3], testing::Bytes{'h', 'i', '\n'},
                        "not a JPEG or PNG"},
        HostileFileCase{"FolderAsPanel", kPanelFile, testing::Bytes{}, "not a file"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoadImageAssetsTest, FifoInPlaceOfAnAssetIsNeverOpened) {
  WriteAssets(dir_);
  std::filesystem::remove(dir_.Path() / kStarIconFiles[0]);
  ASSERT_EQ(::mkfifo((dir_.Path() / kStarIconFiles[0]).c_str(), 0600), 0);
  Load();  // would block forever if the pipe were opened for reading
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("IronStar23X23.jpg (not a file)"), std::string::npos) << messages_[0];
}

// A failure part way through leaves every member as the last roll left it.
TEST_F(LoadImageAssetsTest, FailurePartWayLeavesTheAssetsAsTheyWere) {
  WriteAssets(dir_);
  Load();
  const cv::Mat panelBefore = assets_.panel.clone();
  // The missing property file brings about the message whose callback throws below. The missing
  // icon would show as empty if the loader had already replaced it by then.
  std::filesystem::remove(dir_.Path() / kPropertyFile);
  std::filesystem::remove(dir_.Path() / kStarIconFiles[1]);
  EXPECT_THROW(LoadImageAssets(assets_, dir_.Path(),
                               [](const std::string&) { throw std::runtime_error("closed"); }),
               std::runtime_error);
  // The pictures are still there although their files are gone, so the loader must not change the
  // assets before its messages have gone through.
  EXPECT_FALSE(assets_.property.empty());
  EXPECT_FALSE(assets_.starIcons[1].empty());
  EXPECT_TRUE(SameRect(assets_.panel, panelBefore));
}

// Does nothing on each call: RenderWeaponImages needs some StarBoxes, and the test that uses it
// reads only pixels.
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
  // The conversion to three channels happens on loading, before the icon is pasted into
  // three-channel pictures.
  ASSERT_EQ(assets_.starIcons[1].type(), CV_8UC3);
  WeaponState state;
  state.starLevel = 1;
  // Copper selects icon 1, the one replaced by the grey picture above.
  state.stars[0].grade = StarGrade::Copper;
  RecordingBoxes boxes;
  RenderWeaponImages(state, assets_, boxes);
  // The centre of the 23 x 23 icon whose corner lies at row 480, column 10; it takes up rows 480
  // to 502, the last of the panel's 503.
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
  // These minimums are the sizes WriteAssets uses; larger pictures pass too, while icons and
  // strips must match exactly.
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
  // NORM_INF is the largest difference in any one channel, so each may be off by up to 3.
  EXPECT_LE(cv::norm(assets.panel.at<cv::Vec3b>(140, 40), sampled, cv::NORM_INF), 3);
}

class FindAssetDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = std::filesystem::current_path(); }
  // The current directory belongs to the whole process, so it is put back for later tests.
  // TearDown runs before the members are destroyed, so the process has left dir_ by then.
  void TearDown() override { std::filesystem::current_path(previous_); }
  TempDir dir_;
  std::filesystem::path previous_;
};

// Files are added from the least preferred place to the most preferred, so each step shows the new
// place winning over those filled before it.
TEST_F(FindAssetDirectoryTest, PrefersTheCurrentDirectoryThenBesideTheProgramThenShare) {
  const auto cwd = dir_.Path() / "cwd";
  const auto exe = dir_.Path() / "prefix" / "bin";
  std::filesystem::create_directories(cwd);
  std::filesystem::create_directories(exe / "assets");
  std::filesystem::create_directories(dir_.Path() / "prefix" / "share" / "korvane" / "assets");
  std::filesystem::current_path(cwd);
  // The assets folders exist by now but are empty, so a folder alone does not count. The expected
  // value is read back from the system, as it may spell the path differently from cwd.
  EXPECT_EQ(FindAssetDirectory(exe), std::filesystem::current_path()) << "nothing anywhere";
  std::ofstream(dir_.Path() / "prefix" / "share" / "korvane" / "assets" / kPanelFile) << "x";
  // Paths compare by their elements and not by what they lead to, so an answer spelled with
  // "bin/.." would fail here.
  EXPECT_EQ(FindAssetDirectory(exe), dir_.Path() / "prefix" / "share" / "korvane" / "assets");
  // The property file alone is enough, as the panel file was above, and its content "x" is no
  // picture: the search goes by presence.
  std::ofstream(exe / "assets" / kPropertyFile) << "x";
  EXPECT_EQ(FindAssetDirectory(exe), exe / "assets");
  std::ofstream(cwd / kPanelFile) << "x";
  EXPECT_EQ(FindAssetDirectory(exe), std::filesystem::current_path());
}

}  // namespace
}  // namespace korvane
