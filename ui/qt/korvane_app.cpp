#include "ui/qt/korvane_app.h"

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "ui/qt/about_dlg.h"
#include "ui/qt/advisor_link.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/demo_screenshot.h"
#include "ui/qt/korvane_dlg.h"

namespace korvane {

namespace {

// The dialog's layout is fixed in pixels for a 9-point font at 96 DPI, so the
// size is set in pixels: 12 pixels whatever DPI the display reports.
constexpr int kDialogFontPixels = 12;

void SetDialogFont(QApplication& app) {
  QFont font = app.font();
  const QString chinese = QStringLiteral("WenQuanYi Micro Hei");
  if (QFontDatabase::families().contains(chinese)) font.setFamily(chinese);
  font.setPixelSize(kDialogFontPixels);
  QApplication::setFont(font);
}

}  // namespace

bool InstallQtChineseTexts(QApplication& app, const QString& directory) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), directory)) return false;
  translator->setParent(&app);
  return QCoreApplication::installTranslator(translator.release());
}

void SetUpApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Korvane"));
  QApplication::setApplicationVersion(ApplicationVersion());
  QApplication::setWindowIcon(MakeAppIcon());
  SetDialogFont(app);
  // Missing translations are no error: the boxes then read "OK".
  InstallQtChineseTexts(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

CKorvaneApp::CKorvaneApp(int& argc, char** argv) : app_(argc, argv) { SetUpApplication(app_); }

int CKorvaneApp::InitInstance(WeaponPictures& pictures) {
  CKorvaneDlg dialog(pictures);
  const AdvisorLink advisor(dialog);
  dialog.exec();
  return 0;
}

int CKorvaneApp::RunDemoScreenshot(WeaponPictures& pictures, const QString& file,
                                   const QString& advisorFile) {
  CKorvaneDlg dialog(pictures);
  AdvisorLink advisor(dialog);
  if (!SaveDemoScreenshot(dialog, file)) return 1;
  return advisorFile.isEmpty() || SaveAdvisorScreenshot(dialog, advisor, advisorFile) ? 0 : 1;
}

}  // namespace korvane
