// korvane: the simulator's window. A hidden option, --demo-screenshot FILE,
// plays a fixed short game and saves the window's picture instead.

#include <QStringList>

#include "ui/frontend/weapon_pictures.h"
#include "ui/qt/korvane_app.h"

int main(int argc, char** argv) {
  korvane::CKorvaneApp app(argc, argv);
  korvane::NoPictures pictures;

  const QStringList arguments = app.App().arguments();
  const qsizetype demo = arguments.indexOf(QStringLiteral("--demo-screenshot"));
  if (demo >= 0 && demo + 1 < arguments.size()) {
    return app.RunDemoScreenshot(pictures, arguments[demo + 1]);
  }
  return app.InitInstance(pictures);
}
