// korvane: the simulator's window. A hidden option, --demo-screenshot FILE,
// plays a fixed short game and saves the window's picture instead; with
// --advisor-screenshot FILE2 as well, also the advisor beside the dialog.

#include <QStringList>
#include <filesystem>

#include "imaging/image_assets.h"
#include "ui/pictures/imaging_pictures.h"
#include "ui/qt/korvane_app.h"

int main(int argc, char** argv) {
  korvane::CKorvaneApp app(argc, argv);
  const std::filesystem::path executableDir = QCoreApplication::applicationDirPath().toStdString();
  korvane::ImagingPictures pictures(korvane::FindAssetDirectory(executableDir));

  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype demo = arguments.indexOf(QStringLiteral("--demo-screenshot"));
  const qsizetype advisor = arguments.indexOf(QStringLiteral("--advisor-screenshot"));
  if (demo >= 0 && demo + 1 < arguments.size()) {
    const bool withAdvisor = advisor >= 0 && advisor + 1 < arguments.size();
    return app.RunDemoScreenshot(pictures, arguments[demo + 1],
                                 withAdvisor ? arguments[advisor + 1] : QString());
  }
  return app.InitInstance(pictures);
}
