// Where the advisor opens, over screens of the sizes players have and the
// places a dialog may stand on them.

#include "ui/qt/advisor_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace korvane {
namespace {

// The dialog's frame (849 x 671 inside a 4-pixel border and a 30-pixel
// title) and the advisor's (420 x 671 inside the same); where the dialog's
// buttons lie inside its frame (the template's four and 策略 above them).
constexpr QSize kDialog{857, 705};
constexpr QSize kAdvisor{428, 705};
constexpr QRect kButtons{648, 58, 141, 553};

enum class Side {
  Right,
  Left,
  Clear,  // over the dialog, beside its buttons
  Over,   // on a screen too small even for that: wholly on it, at least
};

struct PlacementCase {
  const char* name;
  QRect screen;
  QPoint dialogAt;
  Side side;
  int dialogMovesBy = 0;  // sideways, to make room for the advisor or bring the buttons in
};

class AdvisorPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(AdvisorPlacementTest, OpensBesideWhereThereIsRoomAndAlwaysWhollyOnScreen) {
  const PlacementCase& c = GetParam();
  const QRect before(c.dialogAt, kDialog);
  const AdvisorPlacement placed =
      PlaceAdvisor(c.screen, before, kAdvisor, kButtons.translated(c.dialogAt));
  const QRect& dialog = placed.dialog;
  const QRect buttons = kButtons.translated(dialog.topLeft());
  EXPECT_EQ(dialog, before.translated(c.dialogMovesBy, 0));
  EXPECT_TRUE(c.screen.contains(placed.advisor)) << "wholly on screen";
  EXPECT_EQ(placed.advisor.height(), std::min(kAdvisor.height(), c.screen.height()));
  EXPECT_EQ(placed.advisor.y(), std::clamp(dialog.y(), c.screen.top(),
                                           c.screen.bottom() + 1 - placed.advisor.height()));
  if (c.side == Side::Right || c.side == Side::Left) {
    EXPECT_EQ(placed.advisor.width(), std::min(kAdvisor.width(), c.screen.width()));
  }
  switch (c.side) {
    case Side::Right:
      EXPECT_EQ(placed.advisor.left(), dialog.right() + 1 + kAdvisorGap);
      break;
    case Side::Left:
      EXPECT_EQ(placed.advisor.right(), dialog.left() - 1 - kAdvisorGap);
      break;
    case Side::Clear:
      EXPECT_TRUE(placed.advisor.intersects(dialog));
      EXPECT_FALSE(placed.advisor.intersects(buttons.adjusted(-kAdvisorGap, 0, kAdvisorGap, 0)))
          << "every button in sight, a gap away";
      EXPECT_GE(placed.advisor.width(), kAdvisorLeastWidth);
      EXPECT_GE(buttons.left(), c.screen.left()) << "the buttons wholly across the screen";
      EXPECT_LE(buttons.right(), c.screen.right());
      break;
    case Side::Over:
      break;
  }
  if (c.dialogMovesBy != 0 && c.side != Side::Over) {
    EXPECT_GE(dialog.left(), c.screen.left()) << "moved no further than onto the screen";
    EXPECT_LE(std::min(dialog.right(), buttons.right()), c.screen.right());
  }
}

// On screens wide enough for both but not for the advisor beside the dialog
// where it stands, the dialog moves: the advisor would otherwise cover its
// buttons. On narrower ones (800 x 600, 1024 x 768) it covers the pictures.
INSTANTIATE_TEST_SUITE_P(
    Screens, AdvisorPlacementTest,
    ::testing::Values(
        PlacementCase{"wide_screen_dialog_at_left", QRect(0, 0, 1920, 1040), {40, 40}, Side::Right},
        PlacementCase{
            "wide_screen_dialog_at_right", QRect(0, 0, 1920, 1040), {1000, 40}, Side::Left},
        PlacementCase{
            "wide_screen_dialog_centred", QRect(0, 0, 1920, 1040), {531, 167}, Side::Right},
        PlacementCase{
            "s1920x1080_dialog_centred", QRect(0, 0, 1920, 1080), {531, 187}, Side::Right},
        PlacementCase{
            "s1600_dialog_centred", QRect(0, 0, 1600, 1000), {371, 147}, Side::Right, -64},
        PlacementCase{"s1600_dialog_at_left", QRect(0, 0, 1600, 1000), {0, 0}, Side::Right},
        PlacementCase{"s1600_dialog_at_right", QRect(0, 0, 1600, 1000), {743, 100}, Side::Left},
        PlacementCase{"s1366_dialog_centred", QRect(0, 0, 1366, 768), {254, 31}, Side::Right, -181},
        PlacementCase{"s1366_dialog_at_left", QRect(0, 0, 1366, 768), {0, 0}, Side::Right},
        PlacementCase{
            "s1366_under_a_top_panel", QRect(0, 27, 1366, 741), {254, 0}, Side::Right, -181},
        PlacementCase{"s1366_right_of_centre_moves_right",
                      QRect(0, 0, 1366, 768),
                      {300, 500},
                      Side::Left,
                      136},
        PlacementCase{
            "s1366_second_screen", QRect(1920, 0, 1366, 768), {2174, 31}, Side::Right, -181},
        PlacementCase{"s1024x768_dialog_centred", QRect(0, 0, 1024, 768), {83, 31}, Side::Clear},
        PlacementCase{"s1024x768_dialog_at_left", QRect(0, 0, 1024, 768), {0, 0}, Side::Clear},
        PlacementCase{"s1024_too_narrow_for_both", QRect(0, 0, 1024, 600), {0, 0}, Side::Clear},
        PlacementCase{"s1280_too_narrow_for_both", QRect(0, 0, 1280, 1024), {211, 100}, Side::Clear},
        PlacementCase{"s800x600_dialog_at_the_corner", QRect(0, 0, 800, 600), {0, 0}, Side::Clear},
        PlacementCase{"s800x600_dialog_centred", QRect(0, 0, 800, 600), {-28, -52}, Side::Clear},
        PlacementCase{
            "s800x600_under_a_top_panel", QRect(0, 27, 800, 573), {0, 27}, Side::Clear},
        PlacementCase{"s800x600_buttons_off_the_right_come_in",
                      QRect(0, 0, 800, 600),
                      {300, 0},
                      Side::Clear,
                      -289},
        PlacementCase{"dialog_partly_off_the_left", QRect(0, 0, 1366, 768), {-300, 0}, Side::Right},
        PlacementCase{"dialog_partly_off_the_right", QRect(0, 0, 1366, 768), {900, 0}, Side::Left},
        PlacementCase{
            "second_screen_right_of_the_first", QRect(1920, 0, 1366, 768), {1920, 0}, Side::Right},
        PlacementCase{
            "second_screen_left_of_the_first", QRect(-1366, 0, 1366, 768), {-857, 0}, Side::Left},
        PlacementCase{"narrower_than_the_advisor", QRect(0, 0, 400, 300), {0, 0}, Side::Over, -389}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) {
      return std::string(param.param.name);
    });

// Where the advisor must be narrower than its own width to leave the buttons
// in sight, it takes all the room beside them.
TEST(AdvisorPlacementNarrowTest, TakesTheRoomBesideTheButtonsButNoLessThanItsLeast) {
  const QRect screen(0, 0, 760, 600);
  const QRect dialog(-300, 0, kDialog.width(), kDialog.height());  // buttons at 348 to 488
  const AdvisorPlacement placed =
      PlaceAdvisor(screen, dialog, kAdvisor, kButtons.translated(dialog.topLeft()));
  EXPECT_EQ(placed.dialog, dialog);
  EXPECT_EQ(placed.advisor, QRect(0, 0, 340, 600));
}

struct KeepCase {
  const char* name;
  QRect frame;
  QRect expected;
};

class KeepOnScreenTest : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepOnScreenTest, MovesAsLittleAsNeeded) {
  const QRect screen(0, 0, 1366, 768);
  EXPECT_EQ(KeepOnScreen(screen, GetParam().frame), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, KeepOnScreenTest,
    ::testing::Values(KeepCase{"inside_stays", QRect(100, 50, 428, 705), QRect(100, 50, 428, 705)},
                    KeepCase{"off_the_right", QRect(1200, 0, 428, 705), QRect(938, 0, 428, 705)},
                    KeepCase{"off_the_left_and_top", QRect(-50, -20, 428, 705),
                             QRect(0, 0, 428, 705)},
                    KeepCase{"off_the_bottom", QRect(10, 300, 428, 705), QRect(10, 63, 428, 705)},
                    KeepCase{"taller_than_the_screen", QRect(10, 300, 428, 900),
                             QRect(10, 0, 428, 768)}),
    [](const ::testing::TestParamInfo<KeepCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace korvane
