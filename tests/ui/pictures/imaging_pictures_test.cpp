/*
 * Runs ImagingPictures on the real assets and on a folder without them, with FakeView in the
 * dialog's place writing down what is done to it. The tests load, compose and present in that
 * order, with the same two-star weapon, so box places and painted areas can be compared exactly.
 * Load's errors show up in the view's messages, the composed result in the panel's pixels and the
 * box lists, and painting in the list of painted areas.
 */
#include "ui/pictures/imaging_pictures.h"

#include <gtest/gtest.h>

#include <vector>

#include "imaging/layout.h"
#include "tests/imaging/temp_dir.h"

namespace korvane {
namespace {

// A dialog without a window that remembers what the pictures did to it.
class FakeView final : public DialogView {
 public:
  void EnableCommand(Command, bool) override {}
  void SetMoneyText(const std::string&) override {}
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::uint32_t NowSeconds() override { return 0; }
  void RecreateStarBoxes() override {}
  bool IsStarBoxTicked(int) const override { return false; }
  void SetStarBoxTicked(int, bool) override {}
  void ShowStarBox(int box, bool shown) override { shownBoxes.push_back({box, shown}); }
  // Keeps the place alone; the width and height of the box are dropped.
  void MoveStarBox(int box, StarBoxPlace place) override {
    moves.push_back({box, place.x, place.y});
  }
  void EnableStarBox(int box, bool enabled) override { enabledBoxes.push_back({box, enabled}); }
  int ClientWidth() const override { return kClientWidth; }
  int ClientHeight() const override { return kClientHeight; }
  // Keeps where and how large each picture was painted, not its pixels, which the tests read from
  // the panel instead.
  void PresentPixels(int x, int y, const BgrImageView& p) override {
    painted.push_back({x, y, p.width, p.height});
  }
  bool ShowsPictures() const override { return shows; }

  bool shows = true;

  std::vector<std::string> messages;
  std::vector<std::pair<int, bool>> shownBoxes;
  std::vector<std::pair<int, bool>> enabledBoxes;
  std::vector<std::array<int, 3>> moves;
  std::vector<std::array<int, 4>> painted;
};

// Two open slots with base values and two stars: slot 0 with a bonus and one gain, slot 1 Gold.
// `starLevel` has to agree with the filled slots, as the tests expect one box per star.
WeaponState TwoStars() {
  WeaponState s;
  s.rolledOpen[0] = s.rolledOpen[1] = s.open[0] = s.open[1] = 1;
  s.baseValue[0] = 31;
  s.baseValue[1] = 33;
  s.starLevel = 2;
  s.stars[0].bonus = 10;
  s.stars[0].gains.push_back({0, 4});
  s.stars[1].bonus = 20;
  s.stars[1].grade = StarGrade::Gold;
  return s;
}

TEST(ImagingPicturesTest, RealAssetsComposeAndPaintBothPicturesBesideTheirBoxes) {
  ImagingPictures pictures(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
  FakeView view;
  EXPECT_FALSE(pictures.Loaded());
  pictures.Load(view);
  EXPECT_TRUE(pictures.Loaded());
  EXPECT_TRUE(view.messages.empty());
  pictures.Compose(TwoStars(), view);
  pictures.Present(view);
  // One column at x 310, with the second box 55 pixels below the first: 64 + 55 = 119.
  EXPECT_EQ(view.moves, (std::vector<std::array<int, 3>>{{0, 310, 64}, {1, 310, 119}}));
  EXPECT_EQ(view.shownBoxes, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
  EXPECT_EQ(view.enabledBoxes, view.shownBoxes);
  // Each picture a third of the 849 x 671 client area, the property picture at x 330.
  EXPECT_EQ(view.painted, (std::vector<std::array<int, 4>>{{0, 0, 283, 671}, {330, 0, 283, 671}}));
  // The gold icon of star 1 sits at (35, 480) on the panel: warm, red above blue.
  const cv::Vec3b gold = pictures.Panel().at<cv::Vec3b>(480 + 12, 35 + 11);
  // OpenCV keeps pixels as blue, green, red, so [2] is red and [0] is blue. The sum is worked out
  // as an int and cannot wrap at 255.
  EXPECT_GT(gold[2], gold[0] + 80);
}

// A view that shows no pictures (the scripted simulator's) still gets them
// composed and its boxes placed, but nothing is stretched for it.
TEST(ImagingPicturesTest, AViewThatShowsNoPicturesIsPaintedNothing) {
  ImagingPictures pictures(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
  FakeView view;
  view.shows = false;
  pictures.Load(view);
  // A plain cv::Mat copy shares its pixels with the panel, so without the clone `before` would
  // change along with it and the difference below would be 0.
  const cv::Mat before = pictures.Panel().clone();
  pictures.Compose(TwoStars(), view);
  pictures.Present(view);
  EXPECT_TRUE(view.painted.empty());
  EXPECT_EQ(view.moves.size(), 2U);
  EXPECT_GT(cv::norm(pictures.Panel(), before, cv::NORM_L1), 0) << "the panel was composed";
}

TEST(ImagingPicturesTest, MissingAssetsShowErrorAndPaintOnlyWhatLoaded) {
  testing::TempDir dir;
  ImagingPictures pictures(dir.Path());
  FakeView view;
  pictures.Load(view);
  // Fatal, because the next line reads the first message.
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages[0], "ERROR");
  pictures.Compose(TwoStars(), view);
  pictures.Present(view);
  EXPECT_TRUE(view.painted.empty());
  EXPECT_EQ(view.moves.size(), 2u) << "the stars can still be ticked for a revert";
}

}  // namespace
}  // namespace korvane
