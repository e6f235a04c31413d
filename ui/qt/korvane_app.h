#pragma once

// The application object: starts the GUI and runs the main dialog modally;
// the process ends when the dialog closes.

#include <QApplication>
#include <QString>

#include "ui/frontend/weapon_pictures.h"
#include "ui/qt/guarded_application.h"

namespace korvane {

// Name "Korvane" (the caption of message boxes), version, icon, a font that
// renders every Chinese text of the dialog, and Qt's own Chinese texts for
// its standard buttons. Call before the first widget.
void SetUpApplication(QApplication& app);

// Installs Qt's own Chinese texts ("确定" for OK) from qtbase_zh_CN.qm in
// `directory`, owned by `app`. Returns false and changes nothing when the file
// is missing or unreadable: the standard buttons then keep Qt's English texts.
bool InstallQtChineseTexts(QApplication& app, const QString& directory);

class CKorvaneApp {
 public:
  CKorvaneApp(int& argc, char** argv);

  // Runs the main dialog, with the advisor wired to it, until the player
  // closes it; returns the exit code.
  int InitInstance(WeaponPictures& pictures);

  // Opens the dialog, plays a fixed short game through its widgets and saves
  // the window's picture as PNG to `file`; unless `advisorFile` is empty,
  // then also the picture of the advisor beside it. Returns 0 on success.
  int RunDemoScreenshot(WeaponPictures& pictures, const QString& file,
                        const QString& advisorFile = {});

  GuardedApplication& App() { return app_; }

 private:
  GuardedApplication app_;
};

}  // namespace korvane
