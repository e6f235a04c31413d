// The advisor window beside the real dialog: opened with F2 and from the
// context menu, following every command, ticking the advised boxes through
// the dialog's own star boxes, and solving in the background.

#include "ui/qt/advisor_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "plans/plan_cache.h"
#include "model/enhancement.h"
#include "tests/support/scratch_cache_home.h"
#include "ui/qt/advisor_link.h"
#include "ui/qt/rules_window.h"
#include "ui/qt/advisor_placement.h"
#include "ui/qt/dialog_template.h"
#include "ui/qt/korvane_dlg.h"
#include "ui/qt/risk_chart.h"
#include "tests/support/goals.h"

namespace korvane {
namespace {

using lab::Goal;

// Where the fixture's clock stands. A weapon's draws are seeded from the second, so a fixed one
// makes the rolls repeat from run to run.
constexpr std::uint32_t kSearchFrom = 1700000000u;
constexpr int kSolveTimeoutMs = 120000;  // generous: the sanitizer build is slow
const Goal kSilver1{Goal::Kind::SilverStars, 1};
using testing::kSilver2;
const Goal kGold4{Goal::Kind::GoldStars, 4};

// Shows the boxes of the held stars in a column, as composing does.
class ColumnPictures final : public WeaponPictures {
 public:
  void Load(DialogView&) override {}
  void Compose(const WeaponState& state, DialogView& view) override {
    for (int box = 0; box < state.starLevel; ++box) {
      // Boxes of 20 x 20 set 30 apart, so they do not overlap and each can be clicked: box 0 at y
      // 64, box 1 at 94, box 2 at 124.
      view.MoveStarBox(box, {310, 64 + 30 * box, 20, 20});
      view.ShowStarBox(box, true);
    }
  }
  void Present(DialogView&) override {}
};

// The first second from kSearchFrom whose weapon's first `stars` stars hold
// exactly one Silver-or-Gold star, drawn as the dialog draws them.
std::uint32_t SecondWithOneSilverIn(int stars) {
  // The search has no upper end; it stops at the first second that fits.
  for (std::uint32_t second = kSearchFrom;; ++second) {
    // A fresh weapon and generator for each second. The roll has to come before the stars, since
    // it takes its draws from the same generator and so decides which ones the stars get.
    WeaponState weapon;
    Lcg rng(second);
    RollNewWeapon(weapon, rng);
    int better = 0;
    // Relies on the grades being ordered from worse to better, so that Gold counts as well as
    // Silver.
    for (int i = 0; i < stars; ++i) better += AddStar(weapon, rng) >= StarGrade::Silver ? 1 : 0;
    if (better == 1) return second;
  }
}

// Sets up the real dialog and the link that joins the advisor to it, with the clock and the
// messages in the test's hands. Tests act through clicks and keys, then compare the widgets' texts
// with what the advisor's logic says for the same dialog. Some replace `link` to give the advisor
// another solve function or thread starter.
class AdvisorDlgTest : public ::testing::Test {
 protected:
  // The dialog comes first because the link refers to it. Sink and clock are in place before the
  // dialog is shown, so no roll happens on another clock. A failed assertion here keeps the test
  // body from running.
  void SetUp() override {
    dialog = std::make_unique<CKorvaneDlg>(pictures);
    link = std::make_unique<AdvisorLink>(*dialog);
    dialog->SetMessageSink([this](const std::string& text) { messages.push_back(text); });
    // Looks `now` up at each call, so a test can set it at any time before it rolls.
    dialog->SetClock([this] { return now; });
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }

  // Asked of the link each time, because a test that replaces `link` gets another advisor window.
  CAdvisorDlg& Advisor() { return link->Advisor(); }
  template <typename T = QLabel>
  T* Part(const char* name) {
    // Matches both type and object name and gives null when there is no such child, so T has to be
    // the widget's own class or a base of it.
    return Advisor().findChild<T*>(QString::fromUtf8(name));
  }
  QString Shown(const char* label) { return Part(label)->text(); }
  QCheckBox* Box(int box) const { return dialog->View().Boxes().At(box); }
  void Click(int id) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(ControlName(id)), Qt::LeftButton);
  }
  PlanSolver::Phase Phase() { return Advisor().Logic().Solver().Current().phase; }

  void OpenWith(const Goal& goal) {
    // Chosen before the window is shown, so that the solve begun on opening is for this goal.
    Advisor().ChooseGoal(goal);
    link->ShowAdvisor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Advisor()));
  }
  // Until the plan is at hand and shown.
  void WaitForThePlan() {
    // qWaitFor keeps the event loop running, which lets news from the solver reach the window.
    // Both conditions are needed, as the solver can be Ready before the window has redrawn. A
    // timeout ends this helper alone: the test is marked failed but its body goes on.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          return Phase() == PlanSolver::Phase::Ready &&
                 !Part<QProgressBar>("advisor_progress")->isVisible();
        },
        kSolveTimeoutMs));
  }
  // What the platform-free advisor says the window should show now.
  AdvisorPanel Expected() { return Advisor().Logic().Panel(dialog->Handlers(), dialog->View()); }
  // Works the panel out afresh from the dialog's present state and compares it with the widgets,
  // so a window that missed a command shows stale text and fails. The tick button must be enabled
  // exactly when there are boxes left to click.
  void ExpectShowingThePanel() {
    const AdvisorPanel panel = Expected();
    EXPECT_EQ(Shown("advisor_situation").toStdString(), panel.odds.situation);
    EXPECT_EQ(Shown("advisor_advice").toStdString(), panel.advice.move);
    EXPECT_EQ(Shown("advisor_expected").toStdString(), panel.advice.expected);
    EXPECT_EQ(Part<QPushButton>("advisor_tick")->isEnabled(), !panel.boxClicks.empty());
    EXPECT_EQ(Part<QPushButton>("advisor_tick")->text().toStdString(), panel.tickText);
  }
  // Goes through the boxes in rising order, so the result can be compared directly with a written
  // list.
  std::vector<int> TickedBoxes() const {
    std::vector<int> ticked;
    for (int box = 0; box < kStarBoxCount; ++box) {
      if (Box(box)->isChecked()) ticked.push_back(box);
    }
    return ticked;
  }

  // Declared before the dialog, which is built on it: members are destroyed in reverse order, so
  // the pictures outlast the dialog.
  ColumnPictures pictures;
  std::unique_ptr<CKorvaneDlg> dialog;
  std::unique_ptr<AdvisorLink> link;  // goes before the dialog
  std::vector<std::string> messages;
  std::uint32_t now = kSearchFrom;
};

TEST_F(AdvisorDlgTest, F2OpensTheAdvisorBesideTheDialogLeavingTheDialogInUse) {
  Advisor().ChooseGoal(kSilver1);
  EXPECT_FALSE(Advisor().isVisible());
  dialog->activateWindow();
  // A shortcut such as F2 reaches its action when its window is the active one, so the key must
  // wait for that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  // Both rectangles are taken before the advisor opens, because opening it may move the dialog and
  // the placement is worked out from where things stood.
  const QRect dialogBefore = dialog->frameGeometry();
  const QRect buttonsBefore = ButtonsOnScreen(*dialog);
  QTest::keyClick(dialog.get(), Qt::Key_F2);
  EXPECT_TRUE(Advisor().isVisible());
  EXPECT_EQ(Advisor().windowTitle(), QStringLiteral("策略"));
  EXPECT_TRUE(Advisor().isWindow());
  EXPECT_FALSE(Advisor().isModal());
  EXPECT_EQ(Advisor().parentWidget(), dialog.get());
  const QRect screen = dialog->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(Advisor().frameGeometry())) << "wholly on screen";
  // The same placement function, given the same starting rectangles, says where both windows
  // should now be.
  const AdvisorPlacement placement =
      PlaceAdvisor(screen, dialogBefore, Advisor().frameGeometry().size(), buttonsBefore);
  EXPECT_EQ(Advisor().frameGeometry(), placement.advisor);
  EXPECT_EQ(dialog->frameGeometry(), placement.dialog);
  // Whatever the screen (the offscreen one is 800 x 600), every button of
  // the dialog stays in sight and takes clicks.
  for (QPushButton* button : dialog->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(button->text().toStdString());
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_FALSE(Advisor().frameGeometry().intersects(onScreen));
    // Asks which widget really lies on top at the button's centre, so anything covering it would
    // be noticed, not just the advisor.
    EXPECT_EQ(QApplication::widgetAt(onScreen.center()), button);
  }
  // The dialog may be moved to make room, but never resized.
  EXPECT_EQ(dialog->size(), QSize(849, 671));
  EXPECT_TRUE(dialog->findChild<QPushButton*>(ControlName(kRollId))->isEnabled());
  WaitForThePlan();
}

TEST_F(AdvisorDlgTest, TheDialogsAdvisorButtonOpensItAsF2Does) {
  Advisor().ChooseGoal(kSilver1);
  auto* button = dialog->findChild<QPushButton*>(QStringLiteral("advisor_button"));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(Advisor().isVisible());
  // The button that opened the advisor must stay uncovered, or it could not be clicked again
  // below.
  EXPECT_FALSE(Advisor().frameGeometry().intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
  Advisor().close();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(Advisor().isVisible()) << "again after closing it";
  WaitForThePlan();
}

TEST_F(AdvisorDlgTest, ContextMenuOffersTheAdvisorAfterTheAboutBox) {
  Advisor().ChooseGoal(kSilver1);
  QStringList offered;
  // Queued before the event is sent, because the open menu is expected to hold up sendEvent until
  // it closes. The timer then fires while the menu is up, reads its entries and chooses one.
  QTimer::singleShot(0, [&offered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // With no menu open, `offered` stays empty and the comparison below fails, rather than a null
    // pointer being followed.
    if (menu == nullptr) return;
    for (const QAction* action : menu->actions()) offered << action->text();
    QTest::keyClick(menu, Qt::Key_S);  // the entry's mnemonic
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100),
                          dialog->mapToGlobal(QPoint(100, 100)));
  QApplication::sendEvent(dialog.get(), &event);
  EXPECT_EQ(offered,
            (QStringList{QStringLiteral("关于 Korvane(&A)..."), QStringLiteral("策略(&S)...")}));
  EXPECT_EQ(dialog->AdvisorAction().shortcut(), QKeySequence(Qt::Key_F2));
  EXPECT_TRUE(Advisor().isVisible());
}

TEST_F(AdvisorDlgTest, FollowsEveryCommandOfTheDialog) {
  OpenWith(kSilver2);
  WaitForThePlan();
  // Without a weapon, the situation and the advice give the same prompt, while the status already
  // tells the average cost from a new weapon.
  EXPECT_EQ(Shown("advisor_advice"), QStringLiteral("请先ROLL武器"));
  EXPECT_EQ(Shown("advisor_situation"), QStringLiteral("请先ROLL武器"));
  EXPECT_TRUE(Shown("advisor_status").startsWith(QStringLiteral("从新武器开始，平均要花 ")));

  Click(kRollId);
  EXPECT_EQ(Shown("advisor_situation"), QStringLiteral("幸运 0，已有 0 颗金星"));
  ExpectShowingThePanel();
  for (int i = 0; i < 3; ++i) {
    Click(kEnhanceId);
    SCOPED_TRACE(i);
    const WeaponState& weapon = dialog->Handlers().Weapon();
    // The luck is read from the dialog's own weapon after each star, so the text must follow the
    // game and not a value fixed in the test.
    EXPECT_TRUE(
        Shown("advisor_situation").startsWith(QStringLiteral("幸运 %1，").arg(weapon.luck)));
    ExpectShowingThePanel();
  }
  Box(1)->click();
  ExpectShowingThePanel();
  Click(kRevertId);
  // Three stars were added and one box ticked, so one star is left after the revert.
  EXPECT_EQ(dialog->Handlers().Weapon().starLevel, 1);
  ExpectShowingThePanel();
  EXPECT_TRUE(messages.empty());
}

TEST_F(AdvisorDlgTest, TickButtonTicksTheAdvisedBoxesAndTheFifthTickRuleStillHolds) {
  // Set before the roll below, which is when the clock matters. With a single Silver-or-Gold star
  // among five and two wanted, the advice is expected to keep just that one.
  now = SecondWithOneSilverIn(5);
  OpenWith(kSilver2);
  WaitForThePlan();
  Click(kRollId);
  for (int i = 0; i < 5; ++i) Click(kEnhanceId);
  const AdvisorPanel panel = Expected();
  // Both assertions are fatal because the code below depends on them: it reads `keep`, and its
  // search for the kept box ends because one bit is set.
  ASSERT_TRUE(panel.advice.keep.has_value()) << panel.advice.move;
  ASSERT_EQ(panel.advice.keep->count(), 1u) << panel.advice.move;
  int kept = 0;
  while (!panel.advice.keep->test(static_cast<std::size_t>(kept))) ++kept;

  // The player's own ticks elsewhere go first, then the advised box is ticked.
  std::vector<int> others;
  for (int box = 0; box < 5; ++box) {
    if (box != kept) others.push_back(box);
  }
  // Three wrong ticks stay under the limit of five, so the tick button has three boxes to clear
  // and one to tick.
  for (const int box : {others[0], others[1], others[2]}) Box(box)->click();
  QTest::mouseClick(Part<QPushButton>("advisor_tick"), Qt::LeftButton);
  EXPECT_EQ(TickedBoxes(), std::vector<int>{kept});
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(Part<QPushButton>("advisor_tick")->isEnabled()) << "nothing left to tick";
  EXPECT_EQ(Part<QPushButton>("advisor_tick")->text(), QString::fromUtf8(report::kTickedText));
  EXPECT_TRUE(dialog->findChild<QPushButton*>(ControlName(kRevertId))->isEnabled());

  // Four more by hand make five: the dialog refuses and clears every tick.
  for (const int box : others) Box(box)->click();
  // The advised box and the four others make five ticks. The one message shows that the refusal
  // came at the fifth click and not before.
  EXPECT_EQ(messages, std::vector<std::string>{kTooManyTicksMessage});
  EXPECT_TRUE(TickedBoxes().empty());
  // With every tick cleared, the advised box is again unticked, so the button has work to do once
  // more.
  ASSERT_TRUE(Part<QPushButton>("advisor_tick")->isEnabled());
  QTest::mouseClick(Part<QPushButton>("advisor_tick"), Qt::LeftButton);
  EXPECT_EQ(TickedBoxes(), std::vector<int>{kept});

  // The player still reverts himself.
  EXPECT_EQ(dialog->Handlers().Weapon().starLevel, 5);
  Click(kRevertId);
  EXPECT_EQ(dialog->Handlers().Weapon().starLevel, 1);
  // The kept star has moved to slot 0, whichever slot it was in before.
  EXPECT_GE(dialog->Handlers().Weapon().stars[0].grade, StarGrade::Silver);
}

TEST_F(AdvisorDlgTest, SolvesInTheBackgroundAndClosingCancels) {
  // The solve for this goal has to be still running when the window is closed below; a finished
  // one would leave the phase Ready and its plan kept.
  OpenWith(kGold4);
  EXPECT_EQ(Phase(), PlanSolver::Phase::Solving);
  EXPECT_TRUE(Part<QProgressBar>("advisor_progress")->isVisible());
  EXPECT_TRUE(Part<QProgressBar>("advisor_progress")
                  ->format()
                  .startsWith(QStringLiteral("正在计算最优打法…第")));
  // The dialog keeps working meanwhile, and the advisor follows it.
  Click(kRollId);
  // Roll and enhance are answered while the solve runs, so the dialog's thread is not held up by
  // it.
  Click(kEnhanceId);
  EXPECT_EQ(dialog->Handlers().Weapon().starLevel, 1);
  EXPECT_TRUE(Shown("advisor_situation").startsWith(QStringLiteral("幸运 ")));
  Advisor().close();
  EXPECT_FALSE(Advisor().isVisible());
  EXPECT_EQ(Phase(), PlanSolver::Phase::Idle);
  EXPECT_FALSE(Advisor().Logic().Solver().Holds(kGold4));
}

TEST_F(AdvisorDlgTest, TheChooserSwitchesGoalsAndKeepsSolvedPlans) {
  OpenWith(kSilver1);
  WaitForThePlan();
  const QString silver1Cost = Shown("advisor_status");
  auto* chooser = Part<QComboBox>("advisor_goal");
  EXPECT_EQ(chooser->currentText(), QStringLiteral("银星及以上 ×1"));
  EXPECT_EQ(chooser->count(), 16);

  // One step down the list goes from silver:1 to silver:2, and the key up below goes back.
  QTest::keyClick(chooser, Qt::Key_Down);
  EXPECT_EQ(Advisor().Logic().Goal(), kSilver2);
  WaitForThePlan();
  // The two goals cost different amounts, so an unchanged text would mean the status was not
  // redrawn.
  EXPECT_NE(Shown("advisor_status"), silver1Cost);

  QTest::keyClick(chooser, Qt::Key_Up);
  // Checked right after the key with no wait, so the plan must come from what the solver holds and
  // not from a quick new solve.
  EXPECT_EQ(Phase(), PlanSolver::Phase::Ready) << "kept from before";
  EXPECT_EQ(Shown("advisor_status"), silver1Cost);
  // Three choices but two solves: silver:1, silver:2, and silver:1 again without one.
  EXPECT_EQ(Advisor().Logic().Solver().SolvesStarted(), 2);
}

// The rules are offered once the goal's plan is at hand, and their window
// shows the rules fitted to that very plan, with their price.
TEST_F(AdvisorDlgTest, TheRulesButtonShowsTheGoalsSimpleRulesOnceSolved) {
  OpenWith(kSilver1);
  WaitForThePlan();
  auto* button = Part<QPushButton>("advisor_rules");
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  // Found by type among the advisor's children, so the rules window has to belong to the advisor.
  auto* window = Advisor().findChild<CRulesWindow*>();
  ASSERT_NE(window, nullptr);
  // Waited for rather than read at once, as the rules may appear some time after the window opens.
  ASSERT_TRUE(QTest::qWaitFor([window] { return window->Shown().contains(QStringLiteral("多花")); }, kSolveTimeoutMs));
  // Fitted here to the plan the solver holds, so lines and price can be compared word for word.
  const RulesPanel expected = RulesPanelFor(*Advisor().Logic().Solver().Current().plan);
  for (const std::string& line : expected.lines) EXPECT_TRUE(window->Shown().contains(QString::fromStdString(line)));
  EXPECT_TRUE(window->Shown().contains(QString::fromStdString(expected.price)));
  window->close();
}

// The window keeps what it solves where korvane-sim advise does (here the
// program's scratch cache home), and a later advisor reads it instead of
// solving: no round of a solve is ever reported then.
TEST_F(AdvisorDlgTest, KeepsASolvedPlanInTheCacheFolderAndALaterRunReadsIt) {
  const std::filesystem::path kept = plans::PlanFile(plans::DefaultPlanCacheFolder(), kSilver1);
  // Fatal on purpose: the next step deletes the file, and that must not happen outside the
  // temporary folder.
  ASSERT_TRUE(kept.string().starts_with(std::filesystem::temp_directory_path().string()))
      << "never the real user cache: " << kept;
  // A plan left by an earlier test would be read instead of solved, and the round below would stay
  // 0. Removing a file that is not there is no error.
  std::filesystem::remove(kept);
  OpenWith(kSilver1);
  WaitForThePlan();
  // The round tells the two ways apart: above 0 after a solve, 0 when the plan was read from the
  // file.
  EXPECT_GT(Advisor().Logic().Solver().Current().round, 0) << "solved";
  EXPECT_TRUE(std::filesystem::exists(kept));
  const QString cost = Shown("advisor_status");

  // The old link goes, and with it the plans its solver held in memory, so the plan can now come
  // from the file. The new link is built before the old one is destroyed.
  link = std::make_unique<AdvisorLink>(*dialog);  // as the next run starts
  OpenWith(kSilver1);
  WaitForThePlan();
  EXPECT_EQ(Advisor().Logic().Solver().Current().round, 0) << "read, not solved";
  EXPECT_EQ(Shown("advisor_status"), cost);
  EXPECT_TRUE(Shown("advisor_note").contains(QString::fromStdString(kept.parent_path().string())));
}

// Typing a budget: what is still to pay and the chance within it follow the
// weapon, worked out in the background; a budget that does not read says so.
TEST_F(AdvisorDlgTest, ShowsWhatIsStillToPayAndTheChanceWithinTheTypedBudget) {
  OpenWith(kSilver2);
  WaitForThePlan();
  EXPECT_FALSE(Part("advisor_still_to_pay")->isVisible()) << "no weapon yet";
  Click(kRollId);
  Click(kEnhanceId);
  auto* budget = Part<QLineEdit>("advisor_budget");
  EXPECT_EQ(budget->placeholderText(), QStringLiteral("例如 2000万"));
  QTest::keyClicks(budget, QStringLiteral("2000"));
  budget->insert(QStringLiteral("万"));  // as an input method types it
  // Each of the two figures may still be in the making, so both labels must have stopped saying
  // so.
  const auto settled = [this] {
    return !report::IsWorkingOut(Shown("advisor_still_to_pay").toStdString()) &&
           !report::IsWorkingOut(Shown("advisor_within_budget").toStdString());
  };
  ASSERT_TRUE(QTest::qWaitFor(settled, kSolveTimeoutMs));
  // Taken after the wait; an earlier panel could still hold the texts shown while the figures are
  // worked out.
  const AdvisorPanel panel = Expected();
  // A figure to a line, as the panel gives them.
  EXPECT_EQ(Shown("advisor_still_to_pay").split(QLatin1Char('\n')),
            QStringList({QString::fromStdString(panel.stillToPay.half),
                         QString::fromStdString(panel.stillToPay.nineTenths)}));
  EXPECT_TRUE(Shown("advisor_still_to_pay").startsWith(QStringLiteral("还要花：一半的可能不超过")));
  EXPECT_EQ(Shown("advisor_within_budget").toStdString(), panel.withinBudget);
  EXPECT_TRUE(Shown("advisor_within_budget").startsWith(QStringLiteral("在这个预算内达成目标的概率：")));
  EXPECT_TRUE(Part("advisor_within_budget")->isVisible());
  // The picture: the panel's own, painted with its curve.
  auto* chart = Part<RiskChart>("advisor_risk_chart");
  // Fatal, because the curve and budget are read from this picture below.
  ASSERT_TRUE(panel.picture.has_value());
  EXPECT_TRUE(chart->isVisible());
  ASSERT_TRUE(chart->Picture().has_value());
  EXPECT_EQ(chart->Picture()->curve, panel.picture->curve);
  EXPECT_EQ(chart->Picture()->budget, panel.picture->budget);
  const QImage painted = chart->grab().toImage();
  // Counts the pixels of exactly the curve's colour; blended ones at its edges do not count. More
  // than a quarter of the width is asked for, so a chart 400 wide needs at least 101, which a
  // stray dot or a short stub would not reach.
  int curvePixels = 0;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) curvePixels += painted.pixelColor(x, y) == kCurveColour;
  }
  EXPECT_GT(curvePixels, chart->width() / 4) << "the curve is painted across";

  // A second 万 turns the text into 2000万万, which does not read as an amount.
  budget->insert(QStringLiteral("万"));
  EXPECT_EQ(Shown("advisor_within_budget"), QString::fromUtf8(report::kBadBudgetText));
  // An empty field means no budget rather than a bad one: its line goes away, while what is still
  // to pay stays.
  budget->clear();
  EXPECT_FALSE(Part("advisor_within_budget")->isVisible());
  EXPECT_TRUE(Part("advisor_still_to_pay")->isVisible());
}

// Describing one's own weapon in the window: its luck and stars by grade,
// advised as the platform-free advisor says; a luck the model does not allow
// is refused in words, and the game's weapon can be followed again.
TEST_F(AdvisorDlgTest, AdvisesAWeaponThePlayerDescribesAndFollowsTheGameAgain) {
  OpenWith(kSilver2);
  WaitForThePlan();
  Click(kRollId);
  // Kept to show twice below that the game's weapon is back or was never left: after the refused
  // luck and after the return to the game.
  const QString gameSituation = Shown("advisor_situation");
  EXPECT_FALSE(Part<QWidget>("advisor_description")->isVisible());
  Part<QRadioButton>("advisor_own_weapon")->click();
  ASSERT_TRUE(Part<QWidget>("advisor_description")->isVisible());

  // More luck than the model allows, so the description is refused as a whole and the advisor goes
  // on following the game.
  Part<QLineEdit>("advisor_luck")->setText(QStringLiteral("5000"));
  Part<QPushButton>("advisor_describe")->click();
  EXPECT_TRUE(Part("advisor_description_error")->isVisible());
  EXPECT_EQ(Shown("advisor_description_error").toStdString(), report::BadLuckText());
  EXPECT_TRUE(Advisor().Logic().FollowsGame()) << "nothing changed";
  EXPECT_EQ(Shown("advisor_situation"), gameSituation);

  Part<QLineEdit>("advisor_luck")->setText(QStringLiteral("300"));
  Part<QComboBox>("advisor_slot_0")->setCurrentIndex(4);  // Gold
  Part<QComboBox>("advisor_slot_1")->setCurrentIndex(3);  // Silver
  Part<QComboBox>("advisor_slot_2")->setCurrentIndex(1);  // Iron
  // Return in the luck field does the same as the describe button used above.
  QTest::keyClick(Part<QLineEdit>("advisor_luck"), Qt::Key_Return);
  EXPECT_FALSE(Part("advisor_description_error")->isVisible());
  EXPECT_FALSE(Advisor().Logic().FollowsGame());
  // The luck is the one typed in, and one of the three described stars is Gold, so the text counts
  // one.
  EXPECT_EQ(Shown("advisor_situation"), QStringLiteral("幸运 300，已有 1 颗金星"));
  ExpectShowingThePanel();
  EXPECT_TRUE(Expected().describedWeapon);
  EXPECT_FALSE(Part<QPushButton>("advisor_tick")->isEnabled()) << "the dialog's boxes are another weapon's";

  // The description is left and the game's weapon comes back with the situation saved at the
  // start.
  Part<QRadioButton>("advisor_game_weapon")->click();
  EXPECT_TRUE(Advisor().Logic().FollowsGame());
  EXPECT_FALSE(Part<QWidget>("advisor_description")->isVisible());
  EXPECT_EQ(Shown("advisor_situation"), gameSituation);
}

// A solve that reports until it is told to stop, as the lab's does.
std::optional<lab::OptimalPlan> SolveUntilCancelled(const Goal&, const lab::Effort& effort) {
  const lab::Effort round = effort.Step(1);
  while (!effort.StopAsked()) {
    round.Report(0.5);
    std::this_thread::yield();
  }
  // No plan to give, since the loop ends by cancellation alone.
  return std::nullopt;
}

TEST_F(AdvisorDlgTest, ClosingTheDialogHidesTheAdvisorAtOnceAndCancelsItsSolve) {
  // This solve cannot finish by itself, so it is certain to be running when the dialog closes.
  link = std::make_unique<AdvisorLink>(*dialog, SolveUntilCancelled);
  OpenWith(kSilver1);
  ASSERT_EQ(Phase(), PlanSolver::Phase::Solving);
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(Advisor().isVisible());
  // Read right after the close with no event loop in between, so the cancel must take effect
  // within the close itself.
  EXPECT_EQ(Phase(), PlanSolver::Phase::Idle);
}

TEST_F(AdvisorDlgTest, WithoutAThreadTheAdvisorSaysItCannotSolveNowAndTheGameGoesOn) {
  // The thread starter refers to this flag, so the test can let threads be had again after the
  // link is built.
  bool threadsLeft = false;
  link = std::make_unique<AdvisorLink>(
      *dialog, [](const Goal& goal, const lab::Effort& effort) { return lab::Optimise(goal, effort); },
      [&threadsLeft](std::function<void()> body) {
        if (!threadsLeft) {
          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::move(body));
      });
  OpenWith(kSilver1);
  // No wait here: the refusal comes while the window opens, so the text must be there at once.
  EXPECT_EQ(Shown("advisor_status"), QString::fromUtf8(report::kCannotSolveNowText));
  EXPECT_TRUE(Part("advisor_status")->isVisible());
  Click(kRollId);
  Click(kEnhanceId);
  EXPECT_EQ(dialog->Handlers().Weapon().starLevel, 1);
  EXPECT_TRUE(Shown("advisor_situation").startsWith(QStringLiteral("幸运 ")));
  // The failure is told in the advisor's status line and not through the dialog's message box.
  EXPECT_TRUE(messages.empty());

  // Choosing the goal again, once threads are to be had, solves it.
  threadsLeft = true;
  // The chooser has to change to count as a new choice, so the test steps to the next goal and
  // back to silver:1.
  QTest::keyClick(Part<QComboBox>("advisor_goal"), Qt::Key_Down);
  QTest::keyClick(Part<QComboBox>("advisor_goal"), Qt::Key_Up);
  WaitForThePlan();
  ExpectShowingThePanel();
}

TEST_F(AdvisorDlgTest, AnAllocationThatFailsInTheSolverSaysItCannotSolveNow) {
  link = std::make_unique<AdvisorLink>(
      *dialog, [](const Goal&, const lab::Effort& effort) -> std::optional<lab::OptimalPlan> {
        // Reports before it throws, so the solve has shown progress by the time it fails, and the
        // progress bar must be gone again afterwards.
        effort.Step(1).Report(0);
        throw std::bad_alloc();
      });
  OpenWith(kSilver1);
  // The exception is thrown on the solver's thread, so the window hears of it through the event
  // loop some time later.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return Shown("advisor_status") == QString::fromUtf8(report::kCannotSolveNowText); },
      kSolveTimeoutMs));
  EXPECT_FALSE(Part<QProgressBar>("advisor_progress")->isVisible());
  Click(kRollId);
  EXPECT_TRUE(dialog->Handlers().HasWeapon());
  EXPECT_TRUE(Advisor().isVisible());
}

TEST_F(AdvisorDlgTest, RemembersWhereThePlayerLeftItAndKeepsItOnScreen) {
  OpenWith(kSilver1);
  const QRect screen = dialog->screen()->availableGeometry();
  const QPoint left = screen.topLeft() + QPoint(10, 20);
  Advisor().move(left);
  Advisor().close();
  // On this second showing, the place where the window was left wins over the place beside the
  // dialog.
  link->ShowAdvisor();
  EXPECT_EQ(Advisor().frameGeometry().topLeft(), left);

  // Left partly off the screen, it comes back wholly on it.
  Advisor().move(screen.topRight() - QPoint(Advisor().width() / 2, 0));
  Advisor().close();
  link->ShowAdvisor();
  EXPECT_TRUE(screen.contains(Advisor().frameGeometry()));
  // Pushed back just as far as needed, so its right edge meets the screen's.
  EXPECT_EQ(Advisor().frameGeometry().right(), screen.right());
  WaitForThePlan();
}

}  // namespace
}  // namespace korvane
