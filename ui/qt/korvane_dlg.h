#pragma once

// The main dialog "强化模拟器": the fixed controls of its template, the eight
// star boxes and the picture surface. Every click is forwarded to the shared
// command handlers, which decide what changes; the dialog only wires widgets
// to them. The About box is offered on the context menu and on F1, since the
// window menu belongs to the window manager; the advisor window on the
// context menu, on F2 and on its own button, whose action the application
// connects.

#include <QAction>
#include <QDialog>
#include <functional>

#include "ui/frontend/advised_dialog.h"
#include "ui/frontend/dialog_handlers.h"
#include "ui/frontend/weapon_pictures.h"
#include "ui/qt/about_dlg.h"
#include "ui/qt/platform.h"
#include "ui/qt/qt_dialog_view.h"
#include "ui/qt/qt_picture_surface.h"

namespace korvane {

class CKorvaneDlg final : public QDialog, public AdvisedDialog {
  Q_OBJECT

 public:
  // Runs the About box; exec() unless a test replaces it.
  using AboutRunner = std::function<void(CAboutDlg&)>;

  // `pictures` must outlive the dialog. The dialog starts in the start-up
  // states: only the roll enabled, the money box showing "0".
  explicit CKorvaneDlg(WeaponPictures& pictures, QWidget* parent = nullptr);

  void SetMessageSink(MessageSink sink) { view_.SetMessageSink(std::move(sink)); }
  void SetClock(SecondsClock clock) { view_.SetClock(std::move(clock)); }
  void SetAboutRunner(AboutRunner runner) { aboutRunner_ = std::move(runner); }

  const DialogHandlers& Handlers() const override { return handlers_; }
  const QtPictureSurface& Surface() const { return surface_; }
  const QtDialogView& View() const override { return view_; }
  void ClickStarBox(int box) override;
  QAction& AboutAction() { return aboutAction_; }
  // On F2, the context menu and the 策略 button; triggering it does nothing
  // until connected.
  QAction& AdvisorAction() { return advisorAction_; }

  void ShowAbout();

 signals:
  // After every command and every star-box click, once the handlers are done.
  void CommandDone();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static DialogControls CreateControls(QDialog& dialog);
  void ConnectCommands();
  void SetUpAboutAction();
  void SetUpAdvisorAction();

  QtPictureSurface surface_;  // first child, so every control lies above it
  DialogControls controls_;
  QtDialogView view_;
  DialogHandlers handlers_;
  QAction aboutAction_;
  AboutRunner aboutRunner_;
  QAction advisorAction_;
};

}  // namespace korvane
