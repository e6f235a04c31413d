/*
 * Drives a real, shown dialog with mouse clicks and key presses, then checks what its widgets and
 * its weapon state hold. The fixture replaces the dialog's surroundings: FakePictures stands for
 * the imaging, and the message sink, clock and about runner use fixture fields, so warnings and
 * the about box do not block a test. Helpers look widgets up again at each call, because a roll
 * makes new star boxes. A roll has to come before enhancing or touching a star box. QtDialogDriver
 * puts the same fixture behind the interface of the shared scenarios.
 */
#include "ui/qt/korvane_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/ledger.h"
#include "model/tables.h"
#include "tests/support/dialog_scenarios.h"
#include "ui/qt/dialog_template.h"

namespace korvane {
namespace {

using scenarios::EnableStates;

// Fixed start of the fixture's clock, so that what the dialog derives from the time does not
// depend on when the test runs.
constexpr std::uint32_t kSomeSecond = 1700000000u;

// Stands in for the imaging: places the boxes of the held stars in a column
// beside the list, as composing does, and paints a block whose colour tells
// the star level.
class FakePictures final : public WeaponPictures {
 public:
  void Load(DialogView&) override { ++loads; }
  // Three stars put boxes 0, 1 and 2 at y 64, 94 and 124. Boxes at or above the star level are not
  // touched, so hiding them after a revert is left to the dialog.
  void Compose(const WeaponState& state, DialogView& view) override {
    for (int box = 0; box < state.starLevel; ++box) {
      view.MoveStarBox(box, {310, 64 + 30 * box, 20, 20});
      view.ShowStarBox(box, true);
      view.EnableStarBox(box, true);
    }
    starLevel = state.starLevel;
  }
  void Present(DialogView& view) override {
    // Eight stars give 80, so the product fits a byte. The bytes go out as blue, green, red: two
    // stars make {20, 200, 30}, which reads back as qRgb(30, 200, 20). The pixel array lives only
    // until this call ends.
    const std::uint8_t level = static_cast<std::uint8_t>(10 * starLevel);
    const std::uint8_t pixel[3] = {level, 200, 30};
    view.PresentPixels(0, 0, {1, 1, 3, pixel});
  }

  int loads = 0;
  int starLevel = 0;
};

class KorvaneDlgTest : public ::testing::Test {
 protected:
  // The hooks are set before the dialog is shown, so it never runs with its default ones here.
  // Waiting for exposure matters because visibility checks and simulated clicks need a window that
  // is really on screen.
  void SetUp() override {
    dialog = std::make_unique<CKorvaneDlg>(pictures);
    dialog->SetMessageSink([this](const std::string& text) { messages.push_back(text); });
    dialog->SetClock([this] { return now; });
    // Records the title instead of running the box; a modal about box would wait for a user and
    // hang the test.
    dialog->SetAboutRunner(
        [this](CAboutDlg& about) { aboutTitles.push_back(about.windowTitle()); });
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }

  QPushButton* Button(int id) const { return dialog->findChild<QPushButton*>(ControlName(id)); }
  QLineEdit* MoneyBox() const { return dialog->findChild<QLineEdit*>(ControlName(kMoneyBoxId)); }
  // Fetches the box anew at each call. A pointer kept across a roll would refer to a box of the
  // earlier roll.
  QCheckBox* Box(int box) const { return dialog->View().Boxes().At(box); }
  QList<QCheckBox*> AllBoxes() const { return dialog->findChildren<QCheckBox*>(); }
  const WeaponState& Weapon() const { return dialog->Handlers().Weapon(); }

  // Sends a real mouse click, so a disabled button ignores it just as it would for the player.
  void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }
  void Enhance(int times) {
    for (int i = 0; i < times; ++i) Click(kEnhanceId);
  }
  // Needs a dialog that has not been enhanced yet, since the first enhancement disables the roll
  // button. Each enhancement adds one star, so the count passed in is also the resulting star
  // level, up to eight.
  void RollAndEnhance(int stars) {
    Click(kRollId);
    Enhance(stars);
  }

  EnableStates States() const {
    return {Button(kRollId)->isEnabled(), Button(kEnhanceId)->isEnabled(),
            Button(kRevertId)->isEnabled(), Button(kStatisticsId)->isEnabled()};
  }
  // Reads through the box pointers without a null check, so it has to follow a roll; the same
  // holds for Shown.
  std::vector<bool> Ticks() const {
    std::vector<bool> ticks;
    for (int box = 0; box < kStarBoxCount; ++box) ticks.push_back(Box(box)->isChecked());
    return ticks;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    // isVisible is true only while the parents are visible too, so this tells shown from hidden
    // boxes only while the dialog itself is open.
    for (int box = 0; box < kStarBoxCount; ++box) shown.push_back(Box(box)->isVisible());
    return shown;
  }

  // Declared before the dialog, which uses it on later clicks, so that it is destroyed after it.
  FakePictures pictures;
  std::unique_ptr<CKorvaneDlg> dialog;
  std::vector<std::string> messages;
  std::vector<QString> aboutTitles;
  // The clock hook reads this field at each call, so changing it moves the dialog's time at once.
  std::uint32_t now = kSomeSecond;
};

TEST_F(KorvaneDlgTest, StartsWithOnlyTheRollAndNoStarBoxes) {
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("强化模拟器"));
  EXPECT_EQ(dialog->size(), QSize(849, 671));
  // Equal minimum and maximum sizes mean the user cannot resize the window.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_FALSE(dialog->windowIcon().isNull());
  EXPECT_EQ(States(), (EnableStates{true, false, false, false}));
  EXPECT_EQ(MoneyBox()->text(), QStringLiteral("0"));
  EXPECT_TRUE(MoneyBox()->isReadOnly());
  EXPECT_TRUE(AllBoxes().isEmpty());
}

TEST_F(KorvaneDlgTest, BuildsEveryControlOfTheTemplate) {
  for (const ControlTemplate& control : kMainDialogControls) {
    SCOPED_TRACE(control.text);
    QWidget* widget = dialog->findChild<QWidget*>(ControlName(control.id));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(),
              DialogUnitsToPixels(control.x, control.y, control.width, control.height));
    EXPECT_TRUE(widget->isVisible());
    const QString text = QString::fromUtf8(control.text);
    // Texts are compared for push buttons and group boxes; other kinds of control are checked for
    // presence, place and visibility.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), text);
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      EXPECT_EQ(group->title(), text);
    }
  }
}

// The template's controls as designed, in pixels: the advisor's button is
// added beside them and none of them moves or changes size.
TEST_F(KorvaneDlgTest, TheAdvisorButtonLeavesEveryTemplateControlWhereItWas) {
  const std::vector<std::pair<int, QRect>> designed{
      {kRollId, QRect(644, 71, 133, 72)},       {kEnhanceId, QRect(644, 148, 133, 68)},
      {kRevertId, QRect(644, 221, 133, 66)},    {0, QRect(618, 347, 203, 107)},
      {kMoneyBoxId, QRect(641, 386, 162, 43)},  {kStatisticsId, QRect(655, 525, 129, 56)},
  };
  const auto* advisor = dialog->findChild<QPushButton*>(QStringLiteral("advisor_button"));
  ASSERT_NE(advisor, nullptr);
  EXPECT_EQ(advisor->text(), QStringLiteral("策略 (F2)"));
  EXPECT_TRUE(advisor->isVisible());
  EXPECT_TRUE(advisor->isEnabled()) << "before a roll too";
  EXPECT_TRUE(ClientRect().contains(advisor->geometry()));
  for (const auto& [id, rect] : designed) {
    SCOPED_TRACE(id);
    EXPECT_EQ(dialog->findChild<QWidget*>(ControlName(id))->geometry(), rect);
    EXPECT_FALSE(advisor->geometry().intersects(rect));
  }
  // Right of both pictures, clear of the star boxes.
  EXPECT_GE(advisor->geometry().left(), 330 + ClientRect().width() / 3);
  EXPECT_EQ(advisor->focusPolicy(), Qt::NoFocus) << "Tab keeps to the template";
}

TEST_F(KorvaneDlgTest, EachRollLeavesExactlyEightNewHiddenUntickedBoxes) {
  // The second round shows that a roll replaces the boxes: findChildren must again find eight, not
  // sixteen, so those of the first roll have to be gone from the dialog when the click returns.
  for (int roll = 0; roll < 2; ++roll) {
    Click(kRollId);
    const QList<QCheckBox*> boxes = AllBoxes();
    ASSERT_EQ(boxes.size(), kStarBoxCount);
    for (int box = 0; box < kStarBoxCount; ++box) {
      SCOPED_TRACE(box);
      ASSERT_NE(Box(box), nullptr);
      // The names run from star_box_32 for the first box to star_box_39 for the eighth.
      EXPECT_EQ(Box(box)->objectName(), QStringLiteral("star_box_%1").arg(32 + box));
      EXPECT_FALSE(Box(box)->isVisible());
      EXPECT_FALSE(Box(box)->isChecked());
      EXPECT_TRUE(Box(box)->isEnabled());
    }
  }
  EXPECT_EQ(pictures.loads, 2);
  EXPECT_EQ(States(), (EnableStates{true, true, false, false}));
  EXPECT_EQ(MoneyBox()->text(), QStringLiteral("0"));
}

TEST_F(KorvaneDlgTest, FirstEnhancementChargesAndWithdrawsTheRollForGood) {
  RollAndEnhance(1);
  // The amount is split at 10000: 5491 gives 0 before 万 and 5491 after it.
  EXPECT_EQ(MoneyBox()->text(), QStringLiteral("花费:   0万5491两"));
  EXPECT_FALSE(Button(kRollId)->isEnabled());
  Click(kRollId);  // a click on the disabled button does nothing
  EXPECT_EQ(Weapon().attempts, 1);
  EXPECT_EQ(pictures.loads, 1);
}

TEST_F(KorvaneDlgTest, EnhancementShowsTheNewStarsBoxUntickedAndKeepsOtherTicks) {
  RollAndEnhance(2);
  // Ticks the second star before the third arrives. The new star must add box 2 unticked without
  // clearing box 1, and its y of 124 is 64 + 30 * 2 from FakePictures.
  Box(1)->click();
  Enhance(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, false, false, false, false, false, false}));
  EXPECT_EQ(Box(2)->geometry(), QRect(310, 124, 20, 20));
}

TEST_F(KorvaneDlgTest, RevertMovesTheTickedStarsToTheFirstBoxesAndKeepsThemTicked) {
  RollAndEnhance(6);
  // Copied by value, because the revert overwrites the slots. Boxes count from 0, so ticking boxes
  // 2 and 5 keeps the third and sixth stars, which move to slots 0 and 1 in that order.
  const StarSlot third = Weapon().stars[2];
  const StarSlot sixth = Weapon().stars[5];
  Box(2)->click();
  Box(5)->click();
  Click(kRevertId);

  EXPECT_EQ(Weapon().starLevel, 2);
  EXPECT_EQ(Weapon().stars[0], third);
  EXPECT_EQ(Weapon().stars[1], sixth);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, false, false, false, false, false, false}));
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false, false, false, false}));
  EXPECT_EQ(MoneyBox()->text(), QString::fromStdString(MoneyText(Weapon().moneySpent)));
  EXPECT_EQ(pictures.starLevel, 2);

  // Untouched boxes keep the same two stars again and charge their price again.
  const std::int64_t afterFirst = Weapon().moneySpent;
  // Isolates the price of the revert: the total after it, less the first six enhancement costs, is
  // what keeping two stars cost. The 64-bit start value makes the sum run in 64 bits.
  const std::int64_t sixStars =
      std::accumulate(EnhanceCost.begin(), EnhanceCost.begin() + 6, std::int64_t{0});
  const std::int64_t price = afterFirst - sixStars;
  Click(kRevertId);
  EXPECT_EQ(Weapon().stars[0], third);
  EXPECT_EQ(Weapon().stars[1], sixth);
  // Same two stars, same price: the total is now the six enhancements plus twice the price.
  EXPECT_EQ(Weapon().moneySpent, afterFirst + price);
}

// The dialog as the shared scenarios drive it: real clicks on its buttons and
// boxes, its clock and message sink the fixture's.
class QtDialogDriver final : public scenarios::DialogDriver {
 public:
  QtDialogDriver(CKorvaneDlg& dialog, std::vector<std::string>& messages, std::uint32_t& now)
      : dialog_(dialog), messages_(messages), now_(now) {}

  void Click(Command command) override {
    QTest::mouseClick(Button(command), Qt::LeftButton);
  }
  // click() toggles, so a second call on the same box clears the tick. The box must exist, hence a
  // roll first.
  void TickBox(int box) override { dialog_.View().Boxes().At(box)->click(); }
  void NextSecond() override { ++now_; }
  EnableStates States() const override {
    return {Button(Command::Roll)->isEnabled(), Button(Command::Enhance)->isEnabled(),
            Button(Command::Revert)->isEnabled(), Button(Command::Statistics)->isEnabled()};
  }
  std::string MoneyText() const override {
    return dialog_.findChild<QLineEdit*>(ControlName(kMoneyBoxId))->text().toStdString();
  }
  // Hands over the messages and leaves the list empty, so a scenario step sees just those that
  // came since the previous take.
  std::vector<std::string> TakeMessages() override { return std::exchange(messages_, {}); }
  std::array<bool, kStarBoxCount> Ticks() const override {
    return EachBox([](const QCheckBox& box) { return box.isChecked(); });
  }
  std::array<bool, kStarBoxCount> Shown() const override {
    return EachBox([](const QCheckBox& box) { return box.isVisible(); });
  }
  const WeaponState& Weapon() const override { return dialog_.Handlers().Weapon(); }

 private:
  QPushButton* Button(Command command) const {
    // Whatever is not Roll, Enhance or Revert ends up at the statistics button, so a new command
    // needs its own branch here.
    const int id = command == Command::Roll      ? kRollId
                   : command == Command::Enhance ? kEnhanceId
                   : command == Command::Revert  ? kRevertId
                                                 : kStatisticsId;
    return dialog_.findChild<QPushButton*>(ControlName(id));
  }
  template <typename Read>
  std::array<bool, kStarBoxCount> EachBox(Read read) const {
    std::array<bool, kStarBoxCount> values{};
    for (int box = 0; box < kStarBoxCount; ++box) {
      const QCheckBox* widget = dialog_.View().Boxes().At(box);
      // A missing box counts as false. Before the first roll there are no boxes, and both Ticks
      // and Shown then report eight times false instead of failing.
      values[box] = widget != nullptr && read(*widget);
    }
    return values;
  }

  CKorvaneDlg& dialog_;
  std::vector<std::string>& messages_;
  std::uint32_t& now_;
};

// Combines the fixture with one scenario per test, so scenarios start from a fresh dialog and
// share no state.
class DialogScenarioTest : public KorvaneDlgTest,
                           public ::testing::WithParamInterface<scenarios::Scenario> {};

TEST_P(DialogScenarioTest, EveryStepLeavesWhatTheTableSays) {
  QtDialogDriver driver(*dialog, messages, now);
  scenarios::RunScenario(driver, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialog, DialogScenarioTest,
                         ::testing::ValuesIn(scenarios::DialogScenarios()), scenarios::ScenarioName);

// A QDialog normally passes Return in a line edit on to its default button. Both the main Return
// key and the keypad's Enter are tried, since Qt reports them as different keys, and neither may
// enhance, warn or close.
TEST_F(KorvaneDlgTest, EnterInTheMoneyBoxNeitherClosesNorComplains) {
  RollAndEnhance(1);
  const WeaponState weapon = Weapon();
  MoneyBox()->setFocus();
  QTest::keyClick(MoneyBox(), Qt::Key_Return);
  QTest::keyClick(MoneyBox(), Qt::Key_Enter);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Weapon(), weapon);
}

TEST_F(KorvaneDlgTest, EnterPressesTheFocusedButton) {
  Click(kRollId);
  Button(kEnhanceId)->setFocus();
  QTest::keyClick(Button(kEnhanceId), Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  // Exactly one attempt: the key must press the button, and must not be handled a second time by
  // the dialog.
  EXPECT_EQ(Weapon().attempts, 1);
}

// How the player reaches the eighth star, and whether the window loses and
// regains activation (another window on top, a message box) before the keys.
struct EighthStarCase {
  const char* name;
  bool byKeyboard;
  bool activateAgain;
};

// GoogleTest finds this by its name and argument type and prints the case's name in reports;
// without it the raw bytes of the struct would appear.
void PrintTo(const EighthStarCase& c, std::ostream* os) { *os << c.name; }

class EighthStarKeysTest : public KorvaneDlgTest,
                           public ::testing::WithParamInterface<EighthStarCase> {
 protected:
  // Keys go where the application sends them: to the focus widget.
  static void Press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
  }
  void ReachEightStars() {
    if (!GetParam().byKeyboard) return RollAndEnhance(kMaxStars);
    Button(kRollId)->setFocus();
    Press(Qt::Key_Space);
    // The roll has just enabled the enhance button, so Tab must land there. The assertion below
    // guards the loop, whose spaces would otherwise press some other button.
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Button(kEnhanceId));
    for (int star = 0; star < kMaxStars; ++star) Press(Qt::Key_Space);
  }
  // Waits until the other window is really active before hiding it; otherwise the dialog might
  // never lose activation. When it returns, Qt restores the window's focus widget, which is the
  // moment a wrong button could get the focus back.
  void ActivateAgain() {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  }
};

// The button that had the focus is disabled at eight stars; a key must not
// reach the revert button next to it and drop every star.
TEST_P(EighthStarKeysTest, SpaceAndEnterChangeNothing) {
  // There is a focus widget only while a window of the application is active, and Press depends on
  // one.
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  ReachEightStars();
  ASSERT_EQ(Weapon().starLevel, kMaxStars);
  if (GetParam().activateAgain) ActivateAgain();
  // The snapshot is taken after the optional change of window, so the comparison below covers the
  // three key presses alone.
  const WeaponState weapon = Weapon();
  const EnableStates states = States();
  const QString money = MoneyBox()->text();
  // Checks the cause before the effect: with the focus on one of these buttons, Space could press
  // it. The name of the offending button is printed on failure.
  for (QPushButton* command : {Button(kRollId), Button(kEnhanceId), Button(kRevertId)}) {
    EXPECT_NE(QApplication::focusWidget(), command) << command->text().toStdString();
  }
  Press(Qt::Key_Space);
  Press(Qt::Key_Return);
  Press(Qt::Key_Enter);
  EXPECT_EQ(Weapon(), weapon);
  EXPECT_EQ(States(), states);
  EXPECT_EQ(MoneyBox()->text(), money);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EighthStarKeysTest,
    ::testing::Values(EighthStarCase{"ClickedEightTimes", false, false},
                    EighthStarCase{"PressedEightTimes", true, false},
                    EighthStarCase{"ClickedThenWindowActivatedAgain", false, true}),
    [](const ::testing::TestParamInfo<EighthStarCase>& c) { return c.param.name; });

TEST_F(KorvaneDlgTest, TabWalksTheEnabledButtonsAndTheMoneyBoxButNoStarBox) {
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  RollAndEnhance(3);
  ASSERT_TRUE(Box(2)->isVisible());
  std::set<QString> reached;
  // Twelve presses go three times round the four expected stops, enough to reach them from any
  // starting point and to expose an extra one. The roll button is missing because it is disabled
  // after an enhancement, the advisor's button because it takes no focus.
  for (int press = 0; press < 12; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached.insert(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(reached, (std::set<QString>{ControlName(kEnhanceId), ControlName(kRevertId),
                                        ControlName(kMoneyBoxId), ControlName(kStatisticsId)}));
}

TEST_F(KorvaneDlgTest, EscapeClosesTheDialog) {
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(KorvaneDlgTest, CloseBoxClosesTheDialog) {
  // close() returns whether the dialog accepted the close event, so this also shows that nothing
  // vetoes it.
  EXPECT_TRUE(dialog->close());
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(KorvaneDlgTest, LeftClicksOnTheBackgroundChangeNothing) {
  RollAndEnhance(2);
  const WeaponState weapon = Weapon();
  const EnableStates states = States();
  const QImage before = dialog->grab().toImage();
  // The points avoid the controls: the top left corner, a spot left of the buttons that begin at x
  // 644, and one below the statistics button, which ends at 525 + 56 = 581.
  for (QPoint at : {QPoint(5, 5), QPoint(450, 300), QPoint(700, 620)}) {
    QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, at);
  }
  EXPECT_EQ(Weapon(), weapon);
  EXPECT_EQ(States(), states);
  EXPECT_EQ(dialog->grab().toImage(), before);
}

TEST_F(KorvaneDlgTest, PicturesStayWhenTheWindowIsHiddenAndShownAgain) {
  RollAndEnhance(2);
  dialog->hide();
  dialog->showMinimized();
  dialog->showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  // Two stars paint a blue of 10 * 2 = 20, so the pixel shows that the picture of the last
  // enhancement is still there.
  EXPECT_EQ(dialog->grab().toImage().pixel(0, 0), qRgb(30, 200, 20));
}

TEST_F(KorvaneDlgTest, F1ShowsTheAboutBox) {
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  QTest::keyClick(dialog.get(), Qt::Key_F1);
  EXPECT_EQ(aboutTitles, std::vector<QString>{QStringLiteral("关于 Korvane")});
}

TEST_F(KorvaneDlgTest, ContextMenuOffersTheAboutBox) {
  QString offered;
  // Queued before the event is sent, because the menu runs its own event loop and the call below
  // returns after it closes. The timer fires inside that loop. The text is copied before the key
  // closes the menu.
  QTimer::singleShot(0, [&offered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    offered = menu->actions().value(0)->text();
    QTest::keyClick(menu, Qt::Key_A);  // the entry's mnemonic
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100),
                          dialog->mapToGlobal(QPoint(100, 100)));
  // sendEvent delivers at once and takes no ownership, so the event may live on the stack; a
  // posted event would have to be on the heap.
  QApplication::sendEvent(dialog.get(), &event);
  EXPECT_EQ(offered, QStringLiteral("关于 Korvane(&A)..."));
  EXPECT_EQ(aboutTitles.size(), 1u);
}

TEST(CAboutDlgTest, ShowsNameAndVersionAndClosesWithOk) {
  FakePictures pictures;
  // Built without the fixture, so no about runner is set and ShowAbout opens the real modal box.
  // The timer must be queued first, as it is what clicks the box shut.
  CKorvaneDlg dialog(pictures);
  QString shownText;
  QTimer::singleShot(0, [&shownText] {
    auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
    if (about == nullptr) return;
    shownText = about->findChild<QLabel*>(QStringLiteral("about_name"))->text();
    QTest::mouseClick(about->findChild<QPushButton*>(), Qt::LeftButton);
  });
  dialog.ShowAbout();  // returns once the box is closed
  EXPECT_TRUE(shownText.contains(QStringLiteral("Korvane")));
  EXPECT_TRUE(shownText.contains(QStringLiteral("1.0.0.1")));
}

}  // namespace
}  // namespace korvane
