/*
 * Checks the Chinese button texts of Qt's own boxes through the process-wide application, which
 * has to be set up before the tests run. One test compares the OK button of a message box with
 * that of the about box; the other installs from an empty folder and expects failure without side
 * effects.
 */
#include "ui/qt/korvane_app.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include "ui/qt/about_dlg.h"

namespace korvane {
namespace {

// The test binary's application is set up as the simulator's, translations
// included (scripts/setup.sh installs them).
TEST(QtChineseTextsTest, WarningAndAboutBoxesReadTheSameChineseOk) {
  const QMessageBox warning(QMessageBox::Warning, QStringLiteral("Korvane"), QStringLiteral("x"),
                            QMessageBox::Ok);
  const CAboutDlg about;
  const QPushButton* aboutOk = about.findChild<QPushButton*>();
  ASSERT_NE(aboutOk, nullptr);
  EXPECT_EQ(warning.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
  EXPECT_EQ(aboutOk->text(), QStringLiteral("确定"));
}

TEST(QtChineseTextsTest, AFolderWithoutTheFileInstallsNothing) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  // The application may already own translators from its set-up, so the count is compared with
  // itself, not with zero.
  const qsizetype translators = app->findChildren<QTranslator*>().size();
  EXPECT_FALSE(InstallQtChineseTexts(*app, empty.path()));
  EXPECT_EQ(app->findChildren<QTranslator*>().size(), translators);
}

}  // namespace
}  // namespace korvane
