#include "imaging/weapon_render.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "tests/imaging/imaging_fixtures.h"

namespace korvane {
namespace {

using testing::IconColour;
using testing::kFillColour;
using testing::StripColour;

// OpenCV pictures are in blue, green, red order, so (0, 0, 255) is red and (0, 200, 200) a dark
// yellow.
const cv::Scalar kGreenText(0, 255, 0), kDarkYellowText(0, 200, 200), kRedText(0, 0, 255),
    kWhiteText(255, 255, 255), kYellowText(0, 255, 255);

// The expected picture, drawn step by step with the coordinates written out.
class Expected {
 public:
  // Copying a cv::Mat shares its pixels, so callers pass a clone; otherwise the drawing below
  // would change the fixture's loaded picture too.
  explicit Expected(cv::Mat start) : image_(std::move(start)) {}
  Expected& Clear(int x0, int y0, int x1, int y1) {
    // Both corners are painted, and whatever lies past the picture's edge is clipped, so corners
    // such as (800, 800) are fine on a smaller panel.
    cv::rectangle(image_, {x0, y0}, {x1, y1}, cv::Scalar(kFillColour), -1, 8, 0);
    return *this;
  }
  Expected& Text(const std::string& text, int x, int y, const cv::Scalar& colour,
                 double scale = 0.5, int thickness = 1) {
    // With the last argument false, (x, y) is the bottom-left corner of the text, while Strip
    // takes a top-left corner. That is why the two differ on one line: text at y 148 goes with a
    // strip at y 137.
    cv::putText(image_, text, {x, y}, 16, scale, colour, thickness, 8, false);
    return *this;
  }
  // Fills the place of a label picture with the flat colour the synthetic assets give that set and
  // attribute. Taking a cv::Rect out of a cv::Mat is not clipped but throws outside the picture,
  // so strips and icons must fit whole.
  Expected& Strip(int set, int attribute, int x, int y) {
    const int width = 16 * AttributeTable[attribute].labelWidth;
    image_(cv::Rect(x, y, width, 16)).setTo(cv::Scalar(StripColour(set, attribute)));
    return *this;
  }
  Expected& Icon(StarGrade grade, int x, int y) {
    image_(cv::Rect(x, y, 23, 23)).setTo(cv::Scalar(IconColour(GradeIndex(grade))));
    return *this;
  }
  const cv::Mat& Image() const { return image_; }

 private:
  cv::Mat image_;
};

// One recorded call. Showing and enabling carry no place, so theirs stays value-initialised on
// both the recorded and the expected side, and equality can compare every field.
struct BoxCall {
  std::string op;
  int box;
  StarBoxPlace place;
  bool operator==(const BoxCall& o) const {
    return op == o.op && box == o.box && place.x == o.place.x && place.y == o.place.y &&
           place.width == o.place.width && place.height == o.place.height;
  }
};

// GoogleTest finds this by argument lookup and uses it to print the calls when two lists differ.
void PrintTo(const BoxCall& c, std::ostream* os) {
  *os << c.op << " " << c.box << " (" << c.place.x << ", " << c.place.y << ", " << c.place.width
      << ", " << c.place.height << ")";
}

// Logs all three kinds of call into one list, so a test checks their order across boxes as well as
// their arguments. Calls add up over several renders.
class RecordingStarBoxes final : public StarBoxes {
 public:
  void Move(int box, StarBoxPlace place) override { calls.push_back({"move", box, place}); }
  void Show(int box) override { calls.push_back({"show", box, {}}); }
  void Enable(int box) override { calls.push_back({"enable", box, {}}); }
  std::vector<BoxCall> calls;
};

// The calls expected for one star per entry of ys: box k is moved, then shown, then enabled,
// before box k + 1 is touched. Only the row varies; x 310 and the size 20 by 20 are fixed.
std::vector<BoxCall> PlacedBoxes(const std::vector<int>& ys) {
  std::vector<BoxCall> calls;
  for (int k = 0; k < static_cast<int>(ys.size()); ++k) {
    calls.push_back({"move", k, {310, ys[k], 20, 20}});
    calls.push_back({"show", k, {}});
    calls.push_back({"enable", k, {}});
  }
  return calls;
}

void AddStar(WeaponState& s, StarGrade grade, int bonus, std::vector<AttributeGain> gains) {
  StarSlot& slot = s.stars[s.starLevel++];
  slot.grade = grade;
  slot.bonus = bonus;
  for (const AttributeGain& g : gains) slot.gains.push_back(g);
}

// Three stars over a roll that opened attributes 3 (value 45) and 7 (value 250)
// beside 0 (32) and 1 (34), at luck 40: a Silver +12 % with gains 5 on
// attribute 3 and 6 on attribute 5, an Iron +7 % without gains, and a Copper
// +9 % with 6 more on attribute 3. Bonuses sum to 28 %, so the attack is
// 271 * 128 / 100 = 346; attribute 3 totals 11 over two stars; the blocks of
// the star list start on rows 50, 114 (50 + 28 + 2 * 18) and 142.
WeaponState ThreeStarWeapon() {
  WeaponState s;
  s.baseValue[0] = 32;
  s.baseValue[1] = 34;
  s.baseValue[3] = 45;
  s.baseValue[7] = 250;
  // Attribute 5 is open below but not rolled here: a star opened it, so it appears among the gain
  // totals and has no line of its own among the rolled values.
  for (int i : {0, 1, 3, 7}) s.rolledOpen[i] = 1;
  for (int i : {0, 1, 3, 5, 7}) s.open[i] = 1;
  s.luck = 40;
  AddStar(s, StarGrade::Silver, 12, {{3, 5}, {5, 6}});
  AddStar(s, StarGrade::Iron, 7, {});
  AddStar(s, StarGrade::Copper, 9, {{3, 6}});
  return s;
}

// Compares whole pictures and reports how many pixels differ. A failed size check leaves this
// helper only, and the calling test goes on.
void ExpectSameImage(const cv::Mat& got, const cv::Mat& want) {
  ASSERT_EQ(got.size(), want.size());
  cv::Mat diff;
  cv::absdiff(got, want, diff);
  cv::Mat any;
  // findNonZero takes a single channel, so the three-channel difference is folded into one first.
  cv::cvtColor(diff, any, cv::COLOR_BGR2GRAY);
  std::vector<cv::Point> where;
  cv::findNonZero(any, where);
  // The message is built only when the expectation fails, so where[0] is not read from an empty
  // list.
  EXPECT_TRUE(where.empty()) << where.size() << " pixels differ, first at (" << where[0].x << ", "
                             << where[0].y << ")";
}

// GoogleTest builds a new fixture for each test, so drawings and recorded calls do not carry over
// from one test to the next.
class RenderTest : public ::testing::Test {
 protected:
  void Render(const WeaponState& s) { RenderWeaponImages(s, assets_, boxes_); }
  ImageAssets assets_ = testing::SyntheticAssets();
  // Members are initialised in the order declared, so assets_ must stay above the two clones that
  // copy from it.
  const cv::Mat loadedPanel_ = assets_.panel.clone();
  const cv::Mat loadedProperty_ = assets_.property.clone();
  RecordingStarBoxes boxes_;
};

// Attribute 7 shows twice: on the fixed +320 line and with its rolled 250. The gain totals follow
// a second clearing from row 280, with attribute 3 summed over two stars, 5 + 6 = 11.
TEST_F(RenderTest, ThreeStarWeaponPanel) {
  Render(ThreeStarWeapon());
  Expected want(loadedPanel_.clone());
  want.Clear(1, 116, 800, 800)
      .Text("+320", 11, 148, kGreenText)
      .Strip(0, 7, 70, 137)
      .Text("+32", 11, 164, kGreenText)
      .Strip(0, 0, 70, 153)
      .Text("+34", 11, 180, kGreenText)
      .Strip(0, 1, 70, 169)
      .Text("+45", 11, 228, kDarkYellowText)
      .Strip(1, 3, 70, 217)
      .Text("+250", 11, 244, kDarkYellowText)
      .Strip(1, 7, 70, 233)
      .Text("+346       +28%", 11, 132, kGreenText)
      .Strip(0, 0, 70, 121)
      .Clear(1, 280, 200, 900)
      .Text("+11", 11, 300, kRedText)
      .Strip(2, 3, 80, 288)
      .Text("+6", 11, 316, kRedText)
      .Strip(2, 5, 80, 304)
      .Icon(StarGrade::Silver, 10, 480)
      .Icon(StarGrade::Iron, 35, 480)
      .Icon(StarGrade::Copper, 60, 480);
  ExpectSameImage(assets_.panel, want.Image());
  // Spot checks of what the lines must show, independent of the drawing above.
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(0, 5), testing::kTitleColour);
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(300, 0), testing::kEdgeColour)
      << "column 0 keeps the loaded picture";
  // Mat::at takes the row first, the reverse of the x, y order used in the drawing above.
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(217, 70), StripColour(1, 3));
  // The strip's last pixel: rows 304 to 319 and, at 32 pixels wide, columns 80 to 111.
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(319, 80 + 31), StripColour(2, 5));
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(320, 80), kFillColour) << "no third gain-total line";
  // The bottom-right corner of the third icon, which covers columns 60 to 82 and rows 480 to 502.
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(502, 82), IconColour(1));
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(490, 84), kFillColour) << "no fourth icon";
}

// Within a block the bonus text stands 16 rows below the block's start and its strip 4 rows below;
// each gain line follows 18 rows further down.
TEST_F(RenderTest, ThreeStarWeaponStarListAndBoxes) {
  Render(ThreeStarWeapon());
  Expected want(loadedProperty_.clone());
  want.Clear(0, 0, 200, 600)
      .Text("LUCK:  40", 10, 30, kWhiteText, 0.8, 2)
      .Icon(StarGrade::Silver, 10, 50)
      .Text("+12%", 40, 66, kYellowText)
      .Strip(1, 0, 120, 54)
      .Text("+5", 40, 84, kYellowText)
      .Strip(1, 3, 120, 72)
      .Text("+6", 40, 102, kYellowText)
      .Strip(1, 5, 120, 90)
      .Icon(StarGrade::Iron, 10, 114)
      .Text("+7%", 40, 130, kYellowText)
      .Strip(1, 0, 120, 118)
      .Icon(StarGrade::Copper, 10, 142)
      .Text("+9%", 40, 158, kYellowText)
      .Strip(1, 0, 120, 146)
      .Text("+6", 40, 176, kYellowText)
      .Strip(1, 3, 120, 164);
  ExpectSameImage(assets_.property, want.Image());
  // Box rows come from the block rows 50, 114 and 142: 114 * 1.2 + 4 = 140.8 gives 140, and 142
  // gives 174.4, so 174.
  EXPECT_EQ(boxes_.calls, PlacedBoxes({64, 140, 174}));
}

// Only the level is set to 0. The slots still hold their grades, bonuses and gains, so drawing
// must go by starLevel and not by what the slots contain.
TEST_F(RenderTest, NoStarsLeaveAttackAtBaseAndNoIconsListOrBoxes) {
  WeaponState s = ThreeStarWeapon();
  s.starLevel = 0;
  s.luck = 0;
  Render(s);
  Expected panel(loadedPanel_.clone());
  panel.Clear(1, 116, 800, 800)
      .Text("+320", 11, 148, kGreenText)
      .Strip(0, 7, 70, 137)
      .Text("+32", 11, 164, kGreenText)
      .Strip(0, 0, 70, 153)
      .Text("+34", 11, 180, kGreenText)
      .Strip(0, 1, 70, 169)
      .Text("+45", 11, 228, kDarkYellowText)
      .Strip(1, 3, 70, 217)
      .Text("+250", 11, 244, kDarkYellowText)
      .Strip(1, 7, 70, 233)
      .Text("+271       +0%", 11, 132, kGreenText)
      .Strip(0, 0, 70, 121);
  ExpectSameImage(assets_.panel, panel.Image());
  Expected property(loadedProperty_.clone());
  property.Clear(0, 0, 200, 600).Text("LUCK:  0", 10, 30, kWhiteText, 0.8, 2);
  ExpectSameImage(assets_.property, property.Image());
  EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(RenderTest, EightStarsPlaceEveryIconAndBox) {
  WeaponState s;
  // The grades cycle through four indices, so icon k has colour k % 4. Two gains per star make
  // each block 28 + 2 * 18 = 64 rows.
  for (int k = 0; k < 8; ++k) AddStar(s, StarGrade(k % 4), 4, {{2, 4}, {4, 5}});
  s.open[2] = s.open[4] = 1;
  // Just tall enough: the last block starts on row 498, its second gain strip on 498 + 40 = 538,
  // and that strip ends on row 553, the last of 554.
  assets_.property = cv::Mat(554, 184, CV_8UC3, cv::Scalar(testing::kPropertyColour));
  Render(s);
  for (int k = 0; k < 8; ++k) {
    const int x = 10 + 25 * k;
    EXPECT_EQ(assets_.panel.at<cv::Vec3b>(480, x), IconColour(k % 4)) << k;
    EXPECT_EQ(assets_.panel.at<cv::Vec3b>(502, x + 22), IconColour(k % 4)) << k;
    // The row just above the icons must still show the cleared background.
    EXPECT_EQ(assets_.panel.at<cv::Vec3b>(479, x), kFillColour) << k;
  }
  // Blocks of 64 rows: 50, 114, ..., 498; the last gain strip ends on row 553.
  EXPECT_EQ(boxes_.calls, PlacedBoxes({64, 140, 217, 294, 371, 448, 524, 601}));
  EXPECT_EQ(assets_.property.at<cv::Vec3b>(553, 120), StripColour(1, 4));
}

struct AttackCase {
  std::vector<int> bonuses;
  std::string text;
};

// Adds parameters to the existing fixture through WithParamInterface, since TestWithParam would
// bring in a second ::testing::Test base.
class AttackLineTest : public RenderTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackLineTest, AttackTruncatesTowardZero) {
  WeaponState s;
  for (int b : GetParam().bonuses) AddStar(s, StarGrade::Iron, b, {});
  Render(s);
  Expected want(loadedPanel_.clone());
  want.Clear(1, 116, 800, 800).Text(GetParam().text, 11, 132, kGreenText);
  // The expected picture has only the attack text, so the comparison is cut to rows 116 to 135 and
  // columns 1 to 69, clear of the attack strip and the +320 line.
  const cv::Rect line(1, 116, 69, 20);  // left of the strip at x 70
  ExpectSameImage(assets_.panel(line), want.Image()(line));
}

INSTANTIATE_TEST_SUITE_P(
    Sums, AttackLineTest,
    ::testing::Values(AttackCase{{}, "+271       +0%"}, AttackCase{{5}, "+284       +5%"},
                      AttackCase{{12, 7, 9}, "+346       +28%"},
                      AttackCase{{39, 39, 39, 39, 39, 39, 39, 39}, "+1116       +312%"}));

// 271 * 105 / 100 is 284.55 and 271 * 412 / 100 is 1116.52; both lose their fraction, where
// rounding would give 285 and 1117.
TEST(AttackWithBonusTest, IsTruncatedPercentOfTheFixedBase) {
  EXPECT_EQ(AttackWithBonus(0), 271);
  EXPECT_EQ(AttackWithBonus(5), 284);
  EXPECT_EQ(AttackWithBonus(28), 346);
  EXPECT_EQ(AttackWithBonus(312), 1116);
}

struct BoxRowCase {
  int rowY;
  int boxY;
};

class StarBoxYTest : public ::testing::TestWithParam<BoxRowCase> {};

// Row 78 gives 97.6 and must yield 97, which tells truncation from rounding; row 50 gives exactly
// 64.
TEST_P(StarBoxYTest, RowTimesOnePointTwoPlusFourTruncated) {
  EXPECT_EQ(StarBoxY(GetParam().rowY), GetParam().boxY);
}

INSTANTIATE_TEST_SUITE_P(Rows, StarBoxYTest,
                         ::testing::Values(BoxRowCase{50, 64}, BoxRowCase{78, 97},
                                           BoxRowCase{96, 119}, BoxRowCase{106, 131},
                                           BoxRowCase{114, 140}, BoxRowCase{142, 174},
                                           BoxRowCase{178, 217}));

// Rolled lines close up: attribute 7 takes row 217 here, while in the three-star weapon attribute
// 3 comes first and pushes it to row 233.
TEST_F(RenderTest, RolledAttributeSevenStandsOnBothLinesAndStarOpenedOnlyOnGainLine) {
  WeaponState s;
  s.rolledOpen[7] = s.open[7] = 1;
  s.baseValue[7] = 123;
  s.open[9] = 1;  // opened by a star only
  // Attribute 9 is listed before 7, yet the totals below are expected in attribute order: 60 for
  // 7, then 1 + 1 = 2 for 9.
  AddStar(s, StarGrade::Gold, 30, {{9, 1}, {7, 60}});
  AddStar(s, StarGrade::Gold, 30, {{9, 1}});
  Render(s);
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(137, 70), StripColour(0, 7)) << "fixed +320 line";
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(217, 70), StripColour(1, 7)) << "its own rolled line";
  EXPECT_EQ(assets_.panel.at<cv::Vec3b>(233, 70), kFillColour) << "no rolled line for 9";
  Expected want(loadedPanel_.clone());
  want.Clear(1, 116, 800, 800)
      .Clear(1, 280, 200, 900)
      .Text("+60", 11, 300, kRedText)
      .Strip(2, 7, 80, 288)
      .Text("+2", 11, 316, kRedText)
      .Strip(2, 9, 80, 304);
  const cv::Rect gainLines(1, 280, 199, 40);
  ExpectSameImage(assets_.panel(gainLines), want.Image()(gainLines));
}

// Going from three stars to one must wipe the extra icons, list blocks and gain totals, so the
// reused pictures have to equal a first render on fresh assets.
TEST_F(RenderTest, SecondCallLeavesNoTraceOfTheFirst) {
  Render(ThreeStarWeapon());
  WeaponState fewer = ThreeStarWeapon();
  fewer.starLevel = 1;
  fewer.open[5] = 1;
  Render(fewer);
  ImageAssets fresh = testing::SyntheticAssets();
  RecordingStarBoxes freshBoxes;
  RenderWeaponImages(fewer, fresh, freshBoxes);
  ExpectSameImage(assets_.panel, fresh.panel);
  ExpectSameImage(assets_.property, fresh.property);
}

// Box places depend on the weapon's stars, not on the pictures, so all three boxes are still
// expected when there is nothing to draw on.
TEST_F(RenderTest, EmptyCanvasesStayEmptyAndBoxesAreStillPlaced) {
  assets_.panel.release();
  assets_.property.release();
  Render(ThreeStarWeapon());
  EXPECT_TRUE(assets_.panel.empty());
  EXPECT_TRUE(assets_.property.empty());
  EXPECT_EQ(boxes_.calls, PlacedBoxes({64, 140, 174}));
}

TEST_F(RenderTest, UndersizedCanvasesAndMissingAssetsAreClippedNotOverrun) {
  assets_.panel = testing::SyntheticPanel(100, 300);
  // The cv::Mat constructor takes rows first and cv::Size takes width first, so this 120 by 130
  // picture is checked below as Size(130, 120).
  assets_.property = cv::Mat(120, 130, CV_8UC3, cv::Scalar(testing::kPropertyColour));
  assets_.starIcons[2].release();
  assets_.labelSets[1][3].release();
  Render(ThreeStarWeapon());
  EXPECT_EQ(assets_.panel.size(), cv::Size(100, 300));
  EXPECT_EQ(assets_.property.size(), cv::Size(130, 120));
  // The strip starts at x 120, so ten of its columns fit and column 129 is the last one painted.
  EXPECT_EQ(assets_.property.at<cv::Vec3b>(54, 129), StripColour(1, 0)) << "strip clipped at x 130";
  EXPECT_EQ(assets_.property.at<cv::Vec3b>(60, 15), kFillColour) << "no Silver icon";
  EXPECT_EQ(assets_.property.at<cv::Vec3b>(72, 120), kFillColour) << "no strip 3 of set 2";
  // The second and third boxes lie below the 120 rows of the picture and are placed all the same.
  EXPECT_EQ(boxes_.calls, PlacedBoxes({64, 140, 174}));
}

}  // namespace
}  // namespace korvane
