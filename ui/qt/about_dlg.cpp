/*
 * Builds the About dialog, an icon and version line above an OK button that closes it. The widgets
 * are children of the dialog, which deletes them.
 */
#include "ui/qt/about_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/qt/app_icon.h"

namespace korvane {

// KORVANE_VERSION must be a string literal, since QStringLiteral builds the text at compile time.
QString ApplicationVersion() { return QStringLiteral(KORVANE_VERSION); }

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("about_dialog"));
  setWindowTitle(QStringLiteral("关于 Korvane"));

  auto* icon = new QLabel(this);
  icon->setPixmap(QPixmap::fromImage(DrawAppIcon(48)));
  auto* name = new QLabel(QStringLiteral("Korvane，%1 版").arg(ApplicationVersion()), this);
  name->setObjectName(QStringLiteral("about_name"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(12);
  row->addWidget(name, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(row);
  column->addWidget(buttons);
  // Holds the dialog at its layout's size hint, so the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace korvane
