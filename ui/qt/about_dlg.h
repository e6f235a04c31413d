#pragma once

// The About box: the application's icon, name and version, and an OK button.

#include <QDialog>

namespace korvane {

class CAboutDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// "1.0.0.1", the file and product version.
QString ApplicationVersion();

}  // namespace korvane
