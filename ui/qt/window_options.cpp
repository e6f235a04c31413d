/*
 * Turns an argument list into a WindowOptions value and builds the help and version texts, without
 * printing or exiting. One table of the program's own options feeds both the parser and the help
 * text, so a row added there is accepted and listed at once. Qt's options are declared to the same
 * parser but hidden, purely so that they don't count as unknown; their values are not read here.
 * Parse errors return early, and otherwise a chain of checks picks the action.
 */
#include "ui/qt/window_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>

namespace korvane {

namespace {

struct OptionText {
  const char* names;      // comma-separated, short first
  const char* valueName;  // empty for a flag
  const char* description;
};

// These must match the long names in kOptions: the parser warns and reports an undeclared name as
// not set, so a rename on one side only would make the option do nothing.
constexpr const char* kHelp = "help";
constexpr const char* kVersion = "version";
constexpr const char* kDemo = "demo-screenshot";
constexpr const char* kAdvisorShot = "advisor-screenshot";

constexpr auto kOptions = std::to_array<OptionText>({
    {"h,help", "", "Show this help and exit."},
    {"version", "", "Show the version and exit."},
    {"demo-screenshot", "FILE",
     "Play a fixed short game through the window and save its picture as PNG to FILE, then exit."},
    {"advisor-screenshot", "FILE",
     "With --demo-screenshot: also open the advisor and save both windows side by side to FILE."},
});

// Qt's own options, which QApplication takes from the command line itself.
constexpr auto kQtValueOptions = std::to_array<const char*>(
    {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
     "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"});
constexpr auto kQtFlags =
    std::to_array<const char*>({"reverse", "widgetcount", "nograb", "dograb", "sync"});

// An empty value name makes Qt treat the option as a flag; "h,help" splits into two aliases of one
// option.
QCommandLineOption MakeOption(const OptionText& text) {
  return QCommandLineOption(QString::fromLatin1(text.names).split(QLatin1Char(',')),
                            QString::fromLatin1(text.description),
                            QString::fromLatin1(text.valueName));
}

// The value name makes the parser consume the next argument. Were "platform" declared as a flag,
// the "offscreen" of "-platform offscreen" would be left over as a positional argument and be
// rejected below.
void AddQtOptions(QCommandLineParser& parser) {
  for (const char* name : kQtValueOptions) {
    QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlags) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

}  // namespace

WindowOptions ParseWindowOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  // Qt's options are single-dash words (-platform offscreen).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const OptionText& text : kOptions) parser.addOption(MakeOption(text));
  AddQtOptions(parser);
  WindowOptions options;
  // parse() only reports failure, where process() would print and exit by itself. A failure with
  // no unknown name, such as --demo-screenshot without its FILE, falls back to Qt's text.
  if (!parser.parse(arguments)) {
    // Our own words where we can: Qt's are translated once an application exists.
    const QStringList unknown = parser.unknownOptionNames();
    return {WindowOptions::Action::UsageError,
            unknown.isEmpty() ? parser.errorText()
                              : QStringLiteral("unknown option '%1'").arg(unknown.first()),
            {},
            {}};
  }
  // The order sets precedence: a stray argument beats --help, so "--help extra" is a usage error,
  // while --help with a lone --advisor-screenshot still gives help.
  if (!parser.positionalArguments().isEmpty()) {
    options.action = WindowOptions::Action::UsageError;
    options.error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
  } else if (parser.isSet(QString::fromLatin1(kHelp))) {
    options.action = WindowOptions::Action::Help;
  } else if (parser.isSet(QString::fromLatin1(kVersion))) {
    options.action = WindowOptions::Action::Version;
  } else if (parser.isSet(QString::fromLatin1(kAdvisorShot)) && !parser.isSet(QString::fromLatin1(kDemo))) {
    options.action = WindowOptions::Action::UsageError;
    options.error = QStringLiteral("--advisor-screenshot needs --demo-screenshot");
  }
  // Filled in whatever the action is, so callers must look at the action first. An option not
  // given yields an empty string, and a repeated one its last value.
  options.demoScreenshot = parser.value(QString::fromLatin1(kDemo));
  options.advisorScreenshot = parser.value(QString::fromLatin1(kAdvisorShot));
  return options;
}

QString WindowHelpText() {
  QString text = QStringLiteral(
      "Usage: korvane [OPTION]...\n"
      "Opens the weapon star-enhancement simulator's window \"强化模拟器\".\n"
      "F1 or a right-click shows the About box; F2 opens the advisor \"策略\", which\n"
      "reads each goal's best play from $XDG_CACHE_HOME/korvane (else ~/.cache/korvane)\n"
      "and keeps there what it solves, as korvane-sim advise does.\n\n"
      "Options:\n");
  for (const OptionText& option : kOptions) {
    QString names;
    for (const QString& name : QString::fromLatin1(option.names).split(QLatin1Char(','))) {
      if (!names.isEmpty()) names += QStringLiteral(", ");
      // One-letter names get a single dash: "h,help" becomes "-h, --help".
      names += (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    }
    if (*option.valueName != '\0') names += QLatin1Char(' ') + QString::fromLatin1(option.valueName);
    text += QStringLiteral("  %1\n      %2\n").arg(names, QString::fromLatin1(option.description));
  }
  text += QStringLiteral("\nQt's own options (-platform NAME, -style NAME, ...) are passed on to Qt.\n");
  return text;
}

// Joined by literal concatenation, so KORVANE_VERSION must be defined as a quoted string.
QString WindowVersionText() { return QStringLiteral("korvane " KORVANE_VERSION); }

}  // namespace korvane
