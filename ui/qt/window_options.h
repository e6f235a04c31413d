#pragma once

// The window program's command line, read before any GUI exists: --help and
// --version answer without a display, and a mistyped option stops with a
// usage error instead of opening the window. Qt's own options (-platform,
// -style, ...) pass through to the application object.

#include <QString>
#include <QStringList>

namespace korvane {

struct WindowOptions {
  enum class Action {
    Run,         // open the window (or take the demo screenshots)
    Help,        // print HelpText() and exit 0
    Version,     // print VersionText() and exit 0
    UsageError,  // print `error` and exit 2
  };
  Action action = Action::Run;
  QString error;              // when UsageError: what was wrong
  QString demoScreenshot;     // --demo-screenshot FILE, or empty
  QString advisorScreenshot;  // --advisor-screenshot FILE, or empty
};

// Reads `arguments`, the program's name first. Needs no QCoreApplication.
WindowOptions ParseWindowOptions(const QStringList& arguments);

// "Usage: korvane [OPTION]..." and every option of ours with what it does.
QString WindowHelpText();
// "korvane VERSION".
QString WindowVersionText();

}  // namespace korvane
