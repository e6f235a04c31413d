/*
 * Checks that ExportPictures writes panel.png and property.png into a folder as a pair. It returns
 * nothing on success and a text with the reason on failure. The tests read the files back to
 * compare pixels and list the folder to catch leftovers. The failure cases start from an earlier
 * successful export, so they can show that the old pictures survive.
 */
#include "imaging/picture_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "tests/imaging/temp_dir.h"

namespace korvane {
namespace {

using testing::TempDir;

// The two pictures differ in size as well as colour, so files written under each other's names
// can't pass the comparisons.
const cv::Mat kPanel(50, 40, CV_8UC3, cv::Scalar(1, 2, 3));
const cv::Mat kProperty(60, 30, CV_8UC3, cv::Scalar(4, 5, 6));

TEST(ExportPicturesTest, WritesBothPicturesLosslesslyIntoANewFolder) {
  TempDir dir;
  // Neither folder level exists yet, so the export has to create both.
  const auto out = dir.Path() / "new" / "deeper";
  EXPECT_EQ(ExportPictures(kPanel, kProperty, out), std::nullopt);
  // For a missing or unreadable file imread returns an empty Mat, and cv::norm then throws, which
  // also fails the test.
  EXPECT_EQ(cv::norm(cv::imread((out / "panel.png").string()), kPanel, cv::NORM_INF), 0);
  EXPECT_EQ(cv::norm(cv::imread((out / "property.png").string()), kProperty, cv::NORM_INF), 0);
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives names in no fixed order, so they are sorted before lists are
  // compared.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExportPicturesTest, ReplacesEarlierPicturesAndLeavesNoOtherFile) {
  TempDir dir;
  // The first export swaps the pictures, so panel.png starts with the wrong content and passes
  // only if the second export replaces it.
  ASSERT_EQ(ExportPictures(kProperty, kPanel, dir.Path()), std::nullopt);
  EXPECT_EQ(ExportPictures(kPanel, kProperty, dir.Path()), std::nullopt);
  EXPECT_EQ(cv::norm(cv::imread((dir.Path() / "panel.png").string()), kPanel, cv::NORM_INF), 0);
  EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"panel.png", "property.png"}));
}

struct FailedExportCase {
  const char* name;
  bool emptyPanel;
  bool emptyProperty;
  const char* folderInTheWay;  // a folder put where this picture goes, or nullptr
  const char* errorPart;
};

// Gives GoogleTest the case name to print in place of the struct's raw bytes.
void PrintTo(const FailedExportCase& c, std::ostream* os) { *os << c.name; }

class FailedExportTest : public ::testing::TestWithParam<FailedExportCase> {};

// A failed export states why and leaves the pictures already there as they
// were: both are written or neither, and nothing half-written is left behind.
TEST_P(FailedExportTest, StatesTheReasonAndKeepsTheEarlierPictures) {
  const FailedExportCase& c = GetParam();
  TempDir dir;
  const cv::Mat oldPanel(8, 9, CV_8UC3, cv::Scalar(7, 7, 7));
  const cv::Mat oldProperty(6, 5, CV_8UC3, cv::Scalar(9, 9, 9));
  ASSERT_EQ(ExportPictures(oldPanel, oldProperty, dir.Path()), std::nullopt);
  if (c.folderInTheWay != nullptr) {
    // The earlier file has to go first, because a folder can't be created under a name that a file
    // still holds.
    std::filesystem::remove(dir.Path() / c.folderInTheWay);
    std::filesystem::create_directory(dir.Path() / c.folderInTheWay);
  }
  // Taken after the folder is put in place, so that folder is part of the expected listing, and
  // any temporary file left by the export shows up as an extra name.
  const auto before = Listing(dir.Path());
  const auto error = ExportPictures(c.emptyPanel ? cv::Mat() : kPanel,
                                    c.emptyProperty ? cv::Mat() : kProperty, dir.Path());
  ASSERT_TRUE(error);
  EXPECT_NE(error->find(c.errorPart), std::string::npos) << *error;
  EXPECT_EQ(Listing(dir.Path()), before);
  for (const auto& [name, old] :
       {std::pair{"panel.png", oldPanel}, {"property.png", oldProperty}}) {
    // The blocked name is now a folder and has no pixels to compare, but the other picture still
    // must be the old one. With property.png blocked, this shows that panel.png wasn't replaced
    // alone. The std::string makes the comparison go by text, not by pointer.
    if (c.folderInTheWay != nullptr && std::string(name) == c.folderInTheWay) continue;
    EXPECT_EQ(cv::norm(cv::imread((dir.Path() / name).string()), old, cv::NORM_INF), 0) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedExportTest,
    ::testing::Values(FailedExportCase{"EmptyPanel", true, false, nullptr,
                                       "panel.png not written: the picture is empty"},
                      FailedExportCase{"EmptyProperty", false, true, nullptr,
                                       "property.png not written: the picture is empty"},
                      FailedExportCase{"FolderWherePanelGoes", false, false, "panel.png",
                                       "it is not a file"},
                      FailedExportCase{"FolderWherePropertyGoes", false, false, "property.png",
                                       "it is not a file"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ExportPicturesTest, FolderThatCannotBeMadeGivesTheReason) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the file exists before the export
  // tries to use it as a folder.
  std::ofstream(dir.Path() / "file") << "x";
  const auto underFile = ExportPictures(kPanel, kProperty, dir.Path() / "file" / "sub");
  ASSERT_TRUE(underFile);
  EXPECT_NE(underFile->find("cannot create"), std::string::npos);
  // This is the system's own wording for the error on POSIX platforms, so the reason must carry
  // the system message too.
  EXPECT_NE(underFile->find("Not a directory"), std::string::npos) << *underFile;
}

}  // namespace
}  // namespace korvane
