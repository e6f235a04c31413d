#include "ui/qt/guarded_application.h"

#include <cstdio>
#include <exception>
#include <string>

namespace korvane {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      faults_([](const std::string& text) { ShowWarningBox(QApplication::activeWindow(), text); }) {}

GuardedApplication* GuardedApplication::Instance() {
  return dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report(kUnknownErrorText);
  }
  return false;
}

// The message box runs an event loop of its own: an event that throws again
// while it is up must not stack a second box on the first.
void GuardedApplication::Report(const char* what) noexcept {
  try {
    const std::string text = std::string(kUnexpectedErrorText) + what;
    if (reporting_ || !faults_) {
      std::fprintf(stderr, "korvane: %s\n", text.c_str());
      return;
    }
    reporting_ = true;
    faults_(text);
  } catch (...) {
    std::fputs("korvane: an error could not be reported\n", stderr);
  }
  reporting_ = false;
}

}  // namespace korvane
