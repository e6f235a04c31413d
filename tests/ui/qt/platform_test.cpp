/*
 * Checks the platform helpers against the real thing: a warning box opened on screen and the
 * system clock. ShowAndAnswer opens the box, notes its caption, text, icon and buttons, and
 * presses OK, so the tests compare plain values after the box is gone.
 */
#include "ui/qt/platform.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <ctime>

namespace korvane {
namespace {

struct ShownBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Shows `text` in a real box and closes it with its OK button once open.
ShownBox ShowAndAnswer(const std::string& text) {
  ShownBox shown;
  // Queued before the box opens, because ShowWarningBox blocks until it is closed; the timer then
  // fires in the box's own event loop.
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    box->button(QMessageBox::Ok)->click();
  });
  ShowWarningBox(nullptr, text);
  return shown;
}

TEST(WarningBoxTest, HasTheApplicationsNameAWarningIconAndOneOkButton) {
  const ShownBox shown = ShowAndAnswer("你选太多属性了！请重新选择！叫你贪！");
  EXPECT_EQ(shown.caption, QStringLiteral("Korvane"));
  EXPECT_EQ(shown.text, QStringLiteral("你选太多属性了！请重新选择！叫你贪！"));
  EXPECT_EQ(shown.icon, QMessageBox::Warning);
  EXPECT_EQ(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(WarningBoxTest, ShowsCarriageReturnLineFeedAsOneLineBreak) {
  const ShownBox shown = ShowAndAnswer("总花费: 1万0两\r\n平均花费为: 2两每星");
  EXPECT_EQ(shown.text, QStringLiteral("总花费: 1万0两\n平均花费为: 2两每星"));
}

TEST(SystemSecondsTest, ReadsTheClockInSeconds) {
  // Reading the standard clock on both sides brackets the value, so a second that passes in
  // between does no harm.
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  const std::uint32_t now = SystemSeconds();
  const auto after = static_cast<std::uint32_t>(std::time(nullptr));
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace korvane
