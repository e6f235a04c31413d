// korvane-icon-writer DIR: writes the application icon, as the window draws
// it, to DIR/NxN/apps/korvane.png for each size a desktop's icon theme asks
// for. Exit status 0 when every file was written, 1 otherwise, 2 on usage.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>

#include "ui/qt/app_icon.h"

namespace {

// The hicolor theme's usual application icon sizes.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Writes one size; false, with a message, when it cannot.
bool WriteIcon(const QString& root, int size) {
  const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
  const QString file = folder + QStringLiteral("/korvane.png");
  if (!QDir().mkpath(folder) || !korvane::DrawAppIcon(size).save(file, "PNG")) {
    std::fprintf(stderr, "korvane-icon-writer: cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane-icon-writer DIR\n");
    return 2;
  }
  const QGuiApplication app(argc, argv);
  const QString root = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  for (int size : kIconSizes) ok = WriteIcon(root, size) && ok;
  return ok ? 0 : 1;
}
