#include "ui/qt/demo_screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>

#include "ui/qt/dialog_template.h"
#include "ui/qt/korvane_dlg.h"

namespace korvane {

namespace {

void Click(CKorvaneDlg& dialog, int id) {
  dialog.findChild<QPushButton*>(ControlName(id))->click();
  QApplication::processEvents();
}

void Tick(const CKorvaneDlg& dialog, int box) {
  if (QCheckBox* widget = dialog.View().Boxes().At(box); widget && !widget->isChecked()) {
    widget->click();
  }
  QApplication::processEvents();
}

void PlayDemoGame(CKorvaneDlg& dialog) {
  Click(dialog, kRollId);
  for (int i = 0; i < 5; ++i) Click(dialog, kEnhanceId);
  Tick(dialog, 1);
  Tick(dialog, 3);
  Click(dialog, kRevertId);
  for (int i = 0; i < 3; ++i) Click(dialog, kEnhanceId);
  Tick(dialog, 4);
}

}  // namespace

bool SaveDemoScreenshot(CKorvaneDlg& dialog, const QString& file) {
  dialog.SetClock([] { return kDemoSeconds; });
  // A message box would stop the demo; none is expected from this game.
  dialog.SetMessageSink([](const std::string&) {});
  dialog.show();
  QApplication::processEvents();
  PlayDemoGame(dialog);
  return dialog.grab().save(file, "PNG");
}

}  // namespace korvane
