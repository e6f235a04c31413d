/*
 * Shows a player the way to a chosen goal: the odds, the advised move, the money still to pay and
 * a chart of the risk. The constructor builds the widgets once; after that the figures reach them
 * through Refresh, which brings the advisor up to the dialog's state, takes one AdvisorPanel and
 * lets the Show methods copy it into the labels. Choices of goal, weapon and budget change the
 * advisor and then call Refresh, while the advisor's own news goes through PostRefresh to the
 * window's thread. Showing the window opens the advisor, hiding it closes it.
 */
#include "ui/qt/advisor_dlg.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "lab/grade_odds.h"
#include "plans/plan_cache.h"
#include "report/advice_panel_text.h"
#include "report/advisor_captions.h"
#include "report/grade_names.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/risk_chart.h"
#include "ui/qt/rules_window.h"

namespace korvane {

namespace {

// The advisor is as tall as the dialog beside it and wide enough for the
// longest advice with its figures.
constexpr int kAdvisorWidth = 420;
constexpr int kTableGap = 6;
constexpr int kOddsColumnGap = 24;
constexpr int kAdviceFontPixels = 17;
constexpr const char* kWarningStyle = "color: #b00020;";
constexpr int kSlotsPerRow = 4;
constexpr const char* kNoteStyle = "color: #606060;";
// Iron, Copper, Silver and Gold in the colours of the star icons.
constexpr std::array<const char*, 4> kGradeColours{"#5a5a5a", "#a0522d", "#6c7a89", "#b8860b"};

// The parent owns the label; the object name is what findChild looks it up by.
QLabel* NamedLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

// What is still to pay, a figure to a line (one line is wider than the
// window), or what stands in for the figures.
QString StillToPayShown(const AdvisorPanel& panel) {
  // A status text wins over the figures. Without a nine-tenths line the half line stands alone,
  // with no line break after it.
  if (!panel.stillToPayStatus.empty()) return Text(panel.stillToPayStatus);
  const report::StillToPayLines& lines = panel.stillToPay;
  if (lines.nineTenths.empty()) return Text(lines.half);
  return Text(lines.half) + QLatin1Char('\n') + Text(lines.nineTenths);
}

// The chooser's entry of an offered goal.
int GoalIndex(const lab::Goal& goal) {
  // The chooser is filled from this same list in this order, so a position here is an entry there.
  // A goal that is not offered gives the list's size, one past the last entry.
  const std::vector<lab::Goal>& goals = report::AdvisorGoals();
  return static_cast<int>(std::find(goals.begin(), goals.end(), goal) - goals.begin());
}

// Starts from the label's own font, so its family and size stay. The rows are reused, so false has
// to take the bold off again.
void SetBold(QLabel* label, bool bold) {
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
}

}  // namespace

// BuildContent has to come before Refresh, which writes through the widget pointers without
// testing them. The height is read from the parent once, here, and does not follow it later;
// taller content scrolls.
CAdvisorDlg::CAdvisorDlg(AdvisedDialog& dialog, QWidget& parent, PlanSolver::SolveFunction solve,
                         PlanSolver::ThreadStart start)
    : QDialog(&parent),
      dialog_(dialog),
      advisor_([this] { PostRefresh(); }, std::move(solve), std::move(start)) {
  setObjectName(QStringLiteral("advisor_dialog"));
  setWindowTitle(Text(report::kAdvisorTitle));
  setModal(false);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("advisor_scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(BuildContent());
  auto* column = new QVBoxLayout(this);
  column->addWidget(scroll);
  setFixedSize(kAdvisorWidth, parent.height());
  Refresh();
}

// Hides the window while this class's hideEvent can still be reached, so a window destroyed while
// open closes its advisor first. Once ~QDialog runs, virtual calls no longer come to this class.
CAdvisorDlg::~CAdvisorDlg() { hide(); }

// The boxes are made as children of the dialog; adding them to this column makes them children of
// `content`, which the scroll area then owns.
QWidget* CAdvisorDlg::BuildContent() {
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);  // the window's own margins are around the scroll area
  column->addWidget(BuildGoalBox());
  column->addWidget(BuildOddsBox());
  column->addWidget(BuildAdviceBox());
  column->addStretch(1);
  // The folder as this run has it, so the player can find or clear it; the
  // home folder written short, as a shell does.
  QString folder = Text(plans::DefaultPlanCacheFolder().string());
  const QString home = QDir::homePath();
  // The slash has to follow the home folder, or a neighbour with a longer name would match. With
  // home /home/me, /home/me/plans becomes ~/plans, while /home/mel/plans stays as it is.
  if (folder.startsWith(home + QLatin1Char('/'))) folder = QLatin1Char('~') + folder.mid(home.size());
  auto* note = new QLabel(Text(report::AdvisorNoteText(folder.toStdString())), content);
  note->setObjectName(QStringLiteral("advisor_note"));
  note->setWordWrap(true);
  note->setStyleSheet(QString::fromUtf8(kNoteStyle));
  column->addWidget(note);
  return content;
}

// The goal chooser; under it the solve's progress while it runs, then its
// outcome: the goal's cost, or why it failed.
QWidget* CAdvisorDlg::BuildGoalBox() {
  auto* box = new QGroupBox(Text(report::kGoalHeading), this);
  goals_ = new QComboBox(box);
  goals_->setObjectName(QStringLiteral("advisor_goal"));
  for (const lab::Goal& goal : report::AdvisorGoals()) goals_->addItem(Text(report::GoalLabel(goal)));
  goals_->setCurrentIndex(GoalIndex(advisor_.Goal()));
  // activated comes from the user's choice alone, so the setCurrentIndex in ChooseGoal does not
  // call back into this handler.
  connect(goals_, &QComboBox::activated, this,
          [this](int index) { ChooseGoal(report::AdvisorGoals().at(static_cast<std::size_t>(index))); });
  status_ = NamedLabel(box, QStringLiteral("advisor_status"));
  status_->setWordWrap(true);
  progress_ = new QProgressBar(box);
  progress_->setObjectName(QStringLiteral("advisor_progress"));
  auto* row = new QHBoxLayout;
  row->addWidget(goals_, 1);
  row->addLayout(BuildWeaponChoice(box));
  rules_ = new QPushButton(Text(report::kRulesButtonText), box);
  rules_->setObjectName(QStringLiteral("advisor_rules"));
  rules_->setToolTip(Text(report::kRulesButtonTip));
  connect(rules_, &QPushButton::clicked, this, &CAdvisorDlg::ShowRules);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(status_, 1);
  statusRow->addWidget(rules_, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout(box);
  column->addLayout(row);
  column->addWidget(BuildDescription(box));
  column->addWidget(progress_);
  column->addLayout(statusRow);
  return box;
}

// The two buttons share a parent, which makes them exclusive in Qt: checking one unchecks the
// other, so ownWeapon_ is toggled both ways. The game's button is checked before anything is
// connected, so that first check calls no handler.
QLayout* CAdvisorDlg::BuildWeaponChoice(QWidget* parent) {
  auto* game = new QRadioButton(Text(report::kGameWeaponText), parent);
  game->setObjectName(QStringLiteral("advisor_game_weapon"));
  game->setChecked(true);
  ownWeapon_ = new QRadioButton(Text(report::kOwnWeaponText), parent);
  ownWeapon_->setObjectName(QStringLiteral("advisor_own_weapon"));
  connect(game, &QRadioButton::clicked, this, &CAdvisorDlg::FollowGame);
  // Choosing the own weapon only opens its fields; the advisor hears of it in DescribeWeapon.
  // description_ and luck_ do not exist yet when this is connected: BuildGoalBox has to call
  // BuildDescription before a toggle can come.
  connect(ownWeapon_, &QRadioButton::toggled, this, [this](bool own) {
    description_->setVisible(own);
    if (own) luck_->setFocus();
  });
  auto* row = new QHBoxLayout;
  row->addWidget(game);
  row->addWidget(ownWeapon_);
  return row;
}

// The player's own weapon: its luck and up to eight stars by grade, in
// slot order; shown while that weapon is chosen.
QWidget* CAdvisorDlg::BuildDescription(QWidget* parent) {
  description_ = new QWidget(parent);
  description_->setObjectName(QStringLiteral("advisor_description"));
  luck_ = new QLineEdit(description_);
  luck_->setObjectName(QStringLiteral("advisor_luck"));
  luck_->setPlaceholderText(Text(report::LuckRangeText()));
  connect(luck_, &QLineEdit::returnPressed, this, &CAdvisorDlg::DescribeWeapon);
  auto* apply = new QPushButton(Text(report::kDescribeText), description_);
  apply->setObjectName(QStringLiteral("advisor_describe"));
  connect(apply, &QPushButton::clicked, this, &CAdvisorDlg::DescribeWeapon);
  auto* luckRow = new QHBoxLayout;
  luckRow->addWidget(new QLabel(Text(report::kLuckCaption), description_));
  luckRow->addWidget(luck_, 1);
  luckRow->addWidget(apply);
  descriptionError_ = NamedLabel(description_, QStringLiteral("advisor_description_error"));
  descriptionError_->setWordWrap(true);
  descriptionError_->setStyleSheet(QString::fromUtf8(kWarningStyle));
  descriptionError_->setVisible(false);
  auto* column = new QVBoxLayout(description_);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(luckRow);
  column->addWidget(new QLabel(Text(report::kHeldStarsCaption), description_));
  column->addLayout(BuildSlots(description_));
  column->addWidget(descriptionError_);
  // Matches the game's button being checked at the start; from then on the toggled handler shows
  // and hides the fields.
  description_->setVisible(false);
  return description_;
}

// One chooser per star slot, in slot order: no star, or Iron to Gold.
QLayout* CAdvisorDlg::BuildSlots(QWidget* parent) {
  auto* grid = new QGridLayout;
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    // Short items, four choosers to a row in the window's width.
    const int number = static_cast<int>(slot);
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("advisor_slot_%1").arg(slot));
    box->setToolTip(Text(report::SlotTipText(number)));
    // DescribeWeapon turns an entry's index back into a grade, so "no star" has to stay first and
    // the grades have to follow in the order of their enum values.
    box->addItem(Text(report::SlotChoiceText(number, StarGrade::None)));
    for (const StarGrade grade : report::kGrades) box->addItem(Text(report::SlotChoiceText(number, grade)));
    slots_[slot] = box;
    // Slot 5 goes to row 5 / 4 = 1 and column 5 % 4 = 1, the second chooser of the second row.
    grid->addWidget(box, static_cast<int>(slot) / kSlotsPerRow, static_cast<int>(slot) % kSlotsPerRow);
  }
  return grid;
}

// The advisor judges the luck text and the picks, and returns the reason when it turns them down
// or nullopt when it takes them. The reason appears under the slots, or an earlier one is cleared,
// and Refresh runs in both cases.
void CAdvisorDlg::DescribeWeapon() {
  std::vector<std::optional<StarGrade>> picked;
  for (const QComboBox* box : slots_) {
    const int index = box->currentIndex();  // 0: no star, then Iron to Gold
    // Entry 1 becomes grade value 0 and entry 4 value 3. Empty slots are pushed as nullopt rather
    // than skipped, so a pick's position stays its slot number.
    picked.push_back(index > 0 ? std::optional(static_cast<StarGrade>(index - 1)) : std::nullopt);
  }
  const std::optional<std::string> wrong = advisor_.DescribeWeapon(luck_->text().toStdString(), picked);
  descriptionError_->setText(wrong ? Text(*wrong) : QString());
  descriptionError_->setVisible(wrong.has_value());
  Refresh();
}

// The typed luck and the slot choices stay in their fields for the next time the own weapon is
// chosen. Hiding those fields is left to the toggled handler in BuildWeaponChoice.
void CAdvisorDlg::FollowGame() {
  advisor_.FollowGame();
  descriptionError_->setVisible(false);
  Refresh();
}

QWidget* CAdvisorDlg::BuildOddsBox() {
  auto* box = new QGroupBox(Text(report::kOddsHeading), this);
  situation_ = NamedLabel(box, QStringLiteral("advisor_situation"));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(kOddsColumnGap);
  grid->addWidget(situation_, 0, 0, 1, 4);
  for (std::size_t grade = 0; grade < odds_.size(); ++grade) {
    // Two grades to a row, each taking a name and a figure column, below the situation in row 0.
    // Grade 3 gets row 1 + 3 / 2 = 2 and column 2 * (3 % 2) = 2, with its figure in column 3.
    const int row = 1 + static_cast<int>(grade) / 2, column = 2 * (static_cast<int>(grade) % 2);
    auto* name = new QLabel(Text(report::GradeStarName(report::kGrades[grade])), box);
    name->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kGradeColours[grade]));
    odds_[grade] = NamedLabel(box, QStringLiteral("advisor_odds_%1").arg(grade));
    odds_[grade]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(name, row, column);
    grid->addWidget(odds_[grade], row, column + 1);
  }
  return box;
}

QWidget* CAdvisorDlg::BuildAdviceBox() {
  auto* box = new QGroupBox(Text(report::kAdviceHeading), this);
  advice_ = NamedLabel(box, QStringLiteral("advisor_advice"));
  QFont big = advice_->font();
  big.setPixelSize(kAdviceFontPixels);
  big.setBold(true);
  advice_->setFont(big);
  expected_ = NamedLabel(box, QStringLiteral("advisor_expected"));
  saving_ = NamedLabel(box, QStringLiteral("advisor_saving"));
  warning_ = NamedLabel(box, QStringLiteral("advisor_warning"));
  warning_->setWordWrap(true);
  warning_->setStyleSheet(QString::fromUtf8(kWarningStyle));
  // Made without text: Refresh words it, and enables it only while the panel lists boxes to click.
  tick_ = new QPushButton(box);
  tick_->setObjectName(QStringLiteral("advisor_tick"));
  connect(tick_, &QPushButton::clicked, this, &CAdvisorDlg::TickAdvisedStars);

  auto* column = new QVBoxLayout(box);
  column->addWidget(advice_);
  column->addWidget(expected_);
  column->addWidget(saving_);
  column->addWidget(BuildMovesTable(box));
  column->addWidget(warning_);
  // The button acts on the advice above it; the risk and its picture follow.
  column->addWidget(tick_);
  column->addWidget(BuildBudgetRow(box));
  return box;
}

// What is still to pay, the budget the player can still spend, and the
// chance of reaching the goal within it.
QWidget* CAdvisorDlg::BuildBudgetRow(QWidget* parent) {
  auto* rows = new QWidget(parent);
  stillToPay_ = NamedLabel(rows, QStringLiteral("advisor_still_to_pay"));
  // Its two lines, also while a one-line "working" text stands in: the panel
  // does not jump when the figures come.
  stillToPay_->setMinimumHeight(2 * stillToPay_->fontMetrics().lineSpacing());
  budget_ = new QLineEdit(rows);
  budget_->setObjectName(QStringLiteral("advisor_budget"));
  budget_->setPlaceholderText(Text(report::kBudgetHint));
  // Each change goes to the advisor as raw text, half-typed amounts included, so reading it as a
  // number is not this window's work.
  connect(budget_, &QLineEdit::textChanged, this, [this](const QString& text) {
    advisor_.SetBudgetText(text.toStdString());
    Refresh();
  });
  withinBudget_ = NamedLabel(rows, QStringLiteral("advisor_within_budget"));
  withinBudget_->setWordWrap(true);
  auto* budgetRow = new QHBoxLayout;
  budgetRow->addWidget(new QLabel(Text(report::kBudgetCaption), rows));
  budgetRow->addWidget(budget_, 1);
  chartCaption_ = NamedLabel(rows, QStringLiteral("advisor_risk_caption"));
  chartCaption_->setText(Text(report::kRiskPictureCaption));
  chart_ = new RiskChart(rows);
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, kTableGap, 0, 0);
  column->addWidget(stillToPay_);
  column->addLayout(budgetRow);
  column->addWidget(withinBudget_);
  column->addWidget(chartCaption_);
  column->addWidget(chart_);
  return rows;
}

// Going on against the best revert, each with its expected money and attempts.
QWidget* CAdvisorDlg::BuildMovesTable(QWidget* parent) {
  movesTable_ = new QWidget(parent);
  auto* grid = new QGridLayout(movesTable_);
  grid->setContentsMargins(0, kTableGap, 0, 0);
  grid->addWidget(new QLabel(Text(report::kMovesHead), movesTable_), 0, 0);
  grid->addWidget(new QLabel(Text(report::kMoneyHead), movesTable_), 0, 1, Qt::AlignRight);
  grid->addWidget(new QLabel(Text(report::kAttemptsHead), movesTable_), 0, 2, Qt::AlignRight);
  for (int i = 0; i < kMoveRows; ++i) {
    // The labels are made once and refilled by ShowAdvice. Grid row 0 holds the heads, so move i
    // sits in row i + 1.
    MoveRow& row = moves_[static_cast<std::size_t>(i)];
    row.action = NamedLabel(movesTable_, QStringLiteral("advisor_move_action_%1").arg(i));
    row.money = NamedLabel(movesTable_, QStringLiteral("advisor_move_money_%1").arg(i));
    row.attempts = NamedLabel(movesTable_, QStringLiteral("advisor_move_attempts_%1").arg(i));
    grid->addWidget(row.action, i + 1, 0);
    grid->addWidget(row.money, i + 1, 1, Qt::AlignRight);
    grid->addWidget(row.attempts, i + 1, 2, Qt::AlignRight);
  }
  // The action column takes the spare width, which keeps the figures together at the right.
  grid->setColumnStretch(0, 1);
  return movesTable_;
}

// Sets the chooser as well, so a call that did not come from it still leaves it showing the goal.
void CAdvisorDlg::ChooseGoal(const lab::Goal& goal) {
  advisor_.ChooseGoal(goal);
  goals_->setCurrentIndex(GoalIndex(goal));
  Refresh();
}

// Follow comes before Panel, so that the panel is worked out after the advisor has taken in the
// dialog's present state. Has to run on the window's thread, since it writes to widgets.
void CAdvisorDlg::Refresh() {
  // Cleared before anything is read: news that arrives during this run then posts another one.
  // Cleared at the end, it would swallow that news and leave old figures standing.
  refreshPosted_ = false;
  advisor_.Follow(dialog_.Handlers());
  const AdvisorPanel panel = advisor_.Panel(dialog_.Handlers(), dialog_.View());
  progress_->setVisible(panel.solving);
  progress_->setValue(panel.percent);
  // Qt puts the percentage in place of %p, so at 40 the bar reads the status and then 40%. The
  // label is hidden meanwhile, as the bar carries its text; otherwise it shows the status, or the
  // goal's cost when there is none.
  progress_->setFormat(Text(panel.status) + QStringLiteral(" %p%"));
  status_->setText(Text(panel.status.empty() ? panel.goalCost : panel.status));
  status_->setVisible(!panel.solving);
  ShowOdds(panel.odds);
  ShowAdvice(panel.advice);
  ShowRisk(panel);
  tick_->setText(Text(panel.tickText));
  tick_->setEnabled(!panel.boxClicks.empty());
  const PlanSolver::Status solved = advisor_.Solver().Current();
  // Ready alone is not enough: the solver's result also has to be for the goal now chosen.
  rules_->setEnabled(solved.phase == PlanSolver::Phase::Ready && solved.goal == advisor_.Goal());
}

// Tests the solver again because its state may have moved on since Refresh last set the button.
// The status is copied once, so the plan handed to the window is the one whose phase and goal were
// tested. A further click opens a further window.
void CAdvisorDlg::ShowRules() {
  const PlanSolver::Status solved = advisor_.Solver().Current();
  if (solved.phase != PlanSolver::Phase::Ready || solved.goal != advisor_.Goal() || !solved.plan) return;
  auto* window = new CRulesWindow(*this, solved.plan, report::GoalLabel(advisor_.Goal()));
  window->show();
}

void CAdvisorDlg::ShowOdds(const report::OddsFields& odds) {
  situation_->setText(Text(odds.situation));
  for (std::size_t grade = 0; grade < odds_.size(); ++grade) {
    odds_[grade]->setText(odds.percent[grade].empty() ? Text(report::kNoFigureText)
                                                      : Text(odds.percent[grade]));
  }
}

void CAdvisorDlg::ShowAdvice(const report::AdviceFields& advice) {
  advice_->setText(Text(advice.move));
  expected_->setText(Text(advice.expected));
  saving_->setText(Text(advice.saving));
  saving_->setVisible(!advice.saving.empty());
  for (std::size_t i = 0; i < moves_.size(); ++i) {
    const MoveRow& row = moves_[i];
    // Rows beyond the advice get empty fields, so one move after two leaves no text or bold from
    // the earlier second move.
    const report::MoveFields shown = i < advice.moves.size() ? advice.moves[i] : report::MoveFields{};
    row.action->setText(Text(shown.action));
    row.money->setText(Text(shown.money));
    row.attempts->setText(Text(shown.attempts));
    for (QLabel* label : {row.action, row.money, row.attempts}) SetBold(label, shown.best);
  }
  movesTable_->setVisible(!advice.moves.empty());
  warning_->setText(Text(advice.warning));
  warning_->setVisible(!advice.warning.empty());
}

void CAdvisorDlg::ShowRisk(const AdvisorPanel& panel) {
  stillToPay_->setText(StillToPayShown(panel));
  // With neither a status nor figures the text is empty, and hiding the label gives up the two
  // lines of height reserved for it.
  stillToPay_->setVisible(!stillToPay_->text().isEmpty());
  withinBudget_->setText(Text(panel.withinBudget));
  withinBudget_->setVisible(!panel.withinBudget.empty());
  chart_->SetPicture(panel.picture);
  chartCaption_->setVisible(panel.picture.has_value());
}

// Works out the panel afresh, so the clicks fit the boxes as they are at the press. The list is a
// local copy, so whatever the clicks change in the dialog cannot alter it midway.
void CAdvisorDlg::TickAdvisedStars() {
  const AdvisorPanel panel = advisor_.Panel(dialog_.Handlers(), dialog_.View());
  for (const int box : panel.boxClicks) dialog_.ClickStarBox(box);
}

// Touches no widget, so it can be called from a worker's thread; the queued call runs Refresh on
// the window's thread. Only the call that turns the flag from false to true posts, so three
// notices before the next Refresh lead to one run.
void CAdvisorDlg::PostRefresh() {
  if (refreshPosted_.exchange(true)) return;
  QMetaObject::invokeMethod(this, &CAdvisorDlg::Refresh, Qt::QueuedConnection);
}

// Only the window's own showing and hiding count: a minimised window keeps
// solving.
void CAdvisorDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  // Opened first, so that the Refresh after it shows the advisor already at work rather than as it
  // was while closed.
  advisor_.Open();
  Refresh();
}

void CAdvisorDlg::hideEvent(QHideEvent* event) {
  // The counterpart of Open in showEvent, reached from the destructor's hide() too. The widgets
  // and what was typed in them outlive the hiding.
  if (!event->spontaneous()) advisor_.Close();
  QDialog::hideEvent(event);
}

}  // namespace korvane
