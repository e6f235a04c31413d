// The window program's command line, read before any GUI exists.

#include "ui/qt/window_options.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

using Action = WindowOptions::Action;

// One command line and what parsing it must give; the name becomes the test's suffix, so it may
// hold only letters, digits and underscores.
struct OptionsCase {
  const char* name;
  QStringList arguments;  // after the program's name
  Action action;
  const char* error;  // the start of the message, when UsageError (Qt's own are translated)
  const char* demo;
  const char* advisor;
};

class WindowOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(WindowOptionsTest, ReadsTheCommandLine) {
  const OptionsCase& c = GetParam();
  // The program's name goes first, as in a real argument list; the cases leave it out.
  const WindowOptions options = ParseWindowOptions(QStringList{QStringLiteral("korvane")} + c.arguments);
  EXPECT_EQ(options.action, c.action);
  // rfind from position 0 can match only at the start, so this is a prefix test and the message
  // may go on after it.
  EXPECT_EQ(options.error.toStdString().rfind(c.error, 0), 0u) << options.error.toStdString();
  // Holds in both directions: a usage error has a message, and any other action has none.
  EXPECT_EQ(options.error.isEmpty(), c.action != Action::UsageError) << "a usage error says why";
  // After a usage error the file names are not compared.
  if (c.action == Action::UsageError) return;
  EXPECT_EQ(options.demoScreenshot, QString::fromUtf8(c.demo));
  EXPECT_EQ(options.advisorScreenshot, QString::fromUtf8(c.advisor));
}

// Help wins over the window, yet the demo file is still read. The word offscreen belongs to
// -platform and must not count as a stray argument, while -style=fusion carries its value itself.
// The case missing_file ends the line where a value is due.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, WindowOptionsTest,
    ::testing::Values(
        OptionsCase{"nothing_opens_the_window", {}, Action::Run, "", "", ""},
        OptionsCase{"help", {"--help"}, Action::Help, "", "", ""},
        OptionsCase{"short_help", {"-h"}, Action::Help, "", "", ""},
        OptionsCase{"version", {"--version"}, Action::Version, "", "", ""},
        OptionsCase{"help_wins_over_the_window", {"--demo-screenshot", "a.png", "--help"},
                    Action::Help, "", "a.png", ""},
        OptionsCase{"demo", {"--demo-screenshot", "a.png"}, Action::Run, "", "a.png", ""},
        OptionsCase{"demo_and_advisor",
                    {"--demo-screenshot", "a.png", "--advisor-screenshot", "b.png"}, Action::Run,
                    "", "a.png", "b.png"},
        OptionsCase{"qt_options_pass", {"-platform", "offscreen", "-reverse", "-style=fusion"},
                    Action::Run, "", "", ""},
        OptionsCase{"unknown_option", {"--bogus"}, Action::UsageError, "unknown option 'bogus'", "",
                    ""},
        OptionsCase{"unknown_single_dash", {"-x"}, Action::UsageError, "unknown option 'x'", "", ""},
        OptionsCase{"a_word", {"extra"}, Action::UsageError, "unexpected argument 'extra'", "", ""},
        OptionsCase{"missing_file", {"--demo-screenshot"}, Action::UsageError, "", "", ""},
        OptionsCase{"advisor_without_demo", {"--advisor-screenshot", "b.png"}, Action::UsageError,
                    "--advisor-screenshot needs --demo-screenshot", "", ""}),
    [](const ::testing::TestParamInfo<OptionsCase>& param) { return std::string(param.param.name); });

TEST(WindowHelpTest, NamesEveryOptionAndTheVersionNamesTheProgram) {
  const QString help = WindowHelpText();
  EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: korvane")));
  // The placeholder FILE is part of the match, so the help has to show which options take a value.
  for (const char* option : {"-h, --help", "--version", "--demo-screenshot FILE", "--advisor-screenshot FILE"}) {
    EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
  }
  // Matches just the leading 1, so later numbers may change without touching this test.
  EXPECT_TRUE(WindowVersionText().startsWith(QStringLiteral("korvane 1.")));
}

}  // namespace
}  // namespace korvane
