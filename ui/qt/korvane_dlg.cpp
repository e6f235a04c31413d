/*
 * Builds the main dialog from a table of control templates and routes its input to the command
 * handlers. A click runs one handler, which changes the window through `view_`, and CommandDone
 * follows, so its listeners see the finished state. The context menu, the shortcuts and the
 * advisor button share the window's actions. The members depend on their declared order: the view
 * needs the surface and the controls, and the handlers need the view.
 */
#include "ui/qt/korvane_dlg.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>

#include "ui/qt/app_icon.h"
#include "ui/qt/dialog_template.h"

namespace korvane {

namespace {

// The dialog owns the widget as its child. The object name made from the ID is what Find later
// looks it up by. Every ControlKind needs a case here, since the widget is used right after the
// switch.
QWidget* CreateControl(QDialog& dialog, const ControlTemplate& control) {
  const QString text = QString::fromUtf8(control.text);
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::PushButton:
      widget = new QPushButton(text, &dialog);
      break;
    case ControlKind::GroupBox:
      widget = new QGroupBox(text, &dialog);
      break;
    case ControlKind::ReadOnlyEdit: {
      auto* edit = new QLineEdit(text, &dialog);
      edit->setReadOnly(true);
      widget = edit;
      break;
    }
  }
  widget->setObjectName(ControlName(control.id));
  widget->setGeometry(DialogUnitsToPixels(control.x, control.y, control.width, control.height));
  return widget;
}

// Null unless a direct child has both this name and the type T.
template <typename T>
T* Find(const QDialog& dialog, int id) {
  return dialog.findChild<T*>(ControlName(id), Qt::FindDirectChildrenOnly);
}

}  // namespace

// The star-click lambda refers to `handlers_` before that member is built, which works because it
// runs only on a later click.
CKorvaneDlg::CKorvaneDlg(WeaponPictures& pictures, QWidget* parent)
    : QDialog(parent),
      surface_(*this, ClientRect().size()),
      controls_(CreateControls(*this)),
      view_(*this, controls_, surface_,
            [this] {
              handlers_.OnStarCheck();
              emit CommandDone();
            }),
      handlers_(view_, pictures),
      aboutAction_(QString::fromUtf8(kAboutMenuText)),
      aboutRunner_([](CAboutDlg& about) { about.exec(); }),
      advisorAction_(QString::fromUtf8(kAdvisorMenuText)) {
  setWindowTitle(QString::fromUtf8(kDialogCaption));
  setWindowIcon(MakeAppIcon());
  setWindowFlag(Qt::WindowMinimizeButtonHint);
  setFixedSize(ClientRect().size());
  ConnectCommands();
  SetUpAboutAction();
  SetUpAdvisorAction();
  // Last, so the handlers start on a window whose widgets and actions are all in place. No
  // CommandDone follows this call.
  handlers_.OnInitDialog();
}

DialogControls CKorvaneDlg::CreateControls(QDialog& dialog) {
  for (const ControlTemplate& control : kMainDialogControls) CreateControl(dialog, control);
  return DialogControls{
      .roll = Find<QPushButton>(dialog, kRollId),
      .enhance = Find<QPushButton>(dialog, kEnhanceId),
      .revert = Find<QPushButton>(dialog, kRevertId),
      .statistics = Find<QPushButton>(dialog, kStatisticsId),
      .moneyBox = Find<QLineEdit>(dialog, kMoneyBoxId),
  };
}

void CKorvaneDlg::ConnectCommands() {
  connect(controls_.roll, &QPushButton::clicked, this, [this] { handlers_.OnRoll(); });
  connect(controls_.enhance, &QPushButton::clicked, this, [this] { handlers_.OnEnhance(); });
  connect(controls_.revert, &QPushButton::clicked, this, [this] { handlers_.OnRevert(); });
  connect(controls_.statistics, &QPushButton::clicked, this, [this] { handlers_.OnStatistics(); });
  // Connected after the commands, so it runs once each is done.
  for (QPushButton* button :
       {controls_.roll, controls_.enhance, controls_.revert, controls_.statistics}) {
    // Qt runs the slots of one signal in the order they were connected: a click on the roll button
    // runs OnRoll, then emits CommandDone.
    connect(button, &QPushButton::clicked, this, &CKorvaneDlg::CommandDone);
  }
}

void CKorvaneDlg::SetUpAboutAction() {
  aboutAction_.setObjectName(QStringLiteral("about_action"));
  aboutAction_.setShortcut(QKeySequence(Qt::Key_F1));
  // Makes the shortcut work in this window and puts the action into actions(), from which the
  // context menu is filled.
  addAction(&aboutAction_);
  connect(&aboutAction_, &QAction::triggered, this, &CKorvaneDlg::ShowAbout);
}

void CKorvaneDlg::ShowAbout() {
  CAboutDlg about(this);
  // The box lives on this stack frame, so a runner must be finished with it when it returns.
  aboutRunner_(about);
}

void CKorvaneDlg::SetUpAdvisorAction() {
  advisorAction_.setObjectName(QStringLiteral("advisor_action"));
  advisorAction_.setShortcut(QKeySequence(Qt::Key_F2));
  addAction(&advisorAction_);
  auto* button = new QPushButton(QString::fromUtf8(kAdvisorButtonText), this);
  button->setObjectName(QStringLiteral("advisor_button"));
  button->setGeometry(kAdvisorButtonRect);
  // F2 is its key: Tab and Enter keep to the template's controls.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  // The button goes through the action, so a click, F2 and the menu entry all arrive at the same
  // `triggered` signal.
  connect(button, &QPushButton::clicked, &advisorAction_, &QAction::trigger);
}

void CKorvaneDlg::ClickStarBox(int box) {
  // click() acts like the player's own: it toggles the box and emits `clicked`, so OnStarCheck and
  // CommandDone run. A disabled box ignores it.
  if (QCheckBox* widget = view_.Boxes().At(box)) widget->click();
}

// Every action of the window, each with its own shortcut, is on the context
// menu too, in the order they were added.
void CKorvaneDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addActions(actions());
  menu.exec(event->globalPos());
}

// Enter presses the push button that has the focus and does nothing anywhere
// else: the simulator has no OK button and must not close on a stray Enter.
void CKorvaneDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    // Escape takes this path too, and QDialog closes the window on it.
    QDialog::keyPressEvent(event);
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
    button->click();
  }
  event->accept();
}

}  // namespace korvane
