/*
 * Shows modal warnings and reads the system clock, as plain functions that fit the two service
 * types the dialog view stores.
 */
#include "ui/qt/platform.h"

#include <QApplication>
#include <QMessageBox>
#include <chrono>

namespace korvane {

void ShowWarningBox(QWidget* owner, const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), shown, QMessageBox::Ok,
                  owner);
  box.exec();
}

MessageSink WarningBoxSink(QWidget* owner) {
  // Holds the bare pointer, so `owner` must outlive the sink.
  return [owner](const std::string& text) { ShowWarningBox(owner, text); };
}

std::uint32_t SystemSeconds() {
  const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since1970).count();
  // Keeps the count modulo 2^32: 4294967297 seconds would become 1.
  return static_cast<std::uint32_t>(seconds);
}

}  // namespace korvane
