// korvane: the simulator's window. The command line is read before any GUI
// exists, so --help, --version and a usage error need no display.
// --demo-screenshot FILE plays a fixed short game and saves the window's
// picture instead; with --advisor-screenshot FILE2 as well, also the advisor
// beside the dialog.

#include <QStringList>
#include <cstdio>
#include <filesystem>

#include "imaging/image_assets.h"
#include "ui/pictures/imaging_pictures.h"
#include "ui/qt/korvane_app.h"
#include "ui/qt/window_options.h"

namespace {

constexpr int kUsageError = 2;

QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Exit 0 when standard output took the text, 1 when it did not.
int Print(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
                       static_cast<std::size_t>(bytes.size());
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using Action = korvane::WindowOptions::Action;
  const korvane::WindowOptions options = korvane::ParseWindowOptions(Arguments(argc, argv));
  switch (options.action) {
    case Action::Help:
      return Print(korvane::WindowHelpText());
    case Action::Version:
      return Print(korvane::WindowVersionText() + QLatin1Char('\n'));
    case Action::UsageError:
      std::fprintf(stderr, "korvane: %s\nRun with --help for more information.\n",
                   options.error.toLocal8Bit().constData());
      return kUsageError;
    case Action::Run:
      break;
  }
  korvane::CKorvaneApp app(argc, argv);
  const std::filesystem::path executableDir = QCoreApplication::applicationDirPath().toStdString();
  korvane::ImagingPictures pictures(korvane::FindAssetDirectory(executableDir));
  if (!options.demoScreenshot.isEmpty()) {
    return app.RunDemoScreenshot(pictures, options.demoScreenshot, options.advisorScreenshot);
  }
  return app.InitInstance(pictures);
}
