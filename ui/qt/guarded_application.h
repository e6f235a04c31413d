#pragma once

// The application object with a barrier around every event: an exception
// that escapes a slot or an event handler is shown in a message box instead
// of ending the program, and the windows go on.

#include <QApplication>

#include "ui/qt/platform.h"

namespace korvane {

// The start of the message an escaped exception shows; its own text follows.
inline constexpr const char* kUnexpectedErrorText = "出现了意外的错误，刚才的操作没有完成：";
// What an exception that says nothing about itself shows after that.
inline constexpr const char* kUnknownErrorText = "未知错误";

class GuardedApplication final : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);

  // The barrier's messages go to `sink`; a warning box over the active
  // window unless a test replaces it.
  void SetFaultSink(MessageSink sink) { faults_ = std::move(sink); }

  // Delivers `event` as QApplication does. An exception escaping the
  // delivery is reported to the fault sink (while one report is shown, a
  // further one only goes to standard error) and the event counts as not
  // handled.
  bool notify(QObject* receiver, QEvent* event) override;

  // The running application, or nullptr when it is no GuardedApplication.
  static GuardedApplication* Instance();

 private:
  void Report(const char* what) noexcept;

  MessageSink faults_;
  bool reporting_ = false;
};

}  // namespace korvane
