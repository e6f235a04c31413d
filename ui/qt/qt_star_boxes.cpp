#include "ui/qt/qt_star_boxes.h"

#include "ui/qt/dialog_template.h"

namespace korvane {

QtStarBoxes::QtStarBoxes(QWidget& parent, std::function<void()> onClicked)
    : parent_(parent), onClicked_(std::move(onClicked)) {}

QtStarBoxes::~QtStarBoxes() { Destroy(); }

void QtStarBoxes::Destroy() {
  for (QPointer<QCheckBox>& box : boxes_) {
    delete box;
    box = nullptr;
  }
}

void QtStarBoxes::Recreate() {
  Destroy();
  for (int i = 0; i < kStarBoxCount; ++i) {
    auto* box = new QCheckBox(&parent_);
    box->setObjectName(QStringLiteral("star_box_%1").arg(kFirstStarBoxId + i));
    box->setGeometry(100, 100, 20, 20);
    box->hide();
    // No tab stop: Tab walks the buttons and the money box; a click still
    // gives a box the focus, and Space then toggles it.
    box->setFocusPolicy(Qt::ClickFocus);
    // clicked, not toggled: ticks set by the handlers must not count as clicks.
    QObject::connect(box, &QCheckBox::clicked, [this] { onClicked_(); });
    boxes_[static_cast<std::size_t>(i)] = box;
  }
}

QCheckBox* QtStarBoxes::At(int box) const {
  if (box < 0 || box >= kStarBoxCount) return nullptr;
  return boxes_[static_cast<std::size_t>(box)];
}

bool QtStarBoxes::IsTicked(int box) const {
  const QCheckBox* widget = At(box);
  return widget != nullptr && widget->isChecked();
}

void QtStarBoxes::SetTicked(int box, bool ticked) {
  if (QCheckBox* widget = At(box)) widget->setChecked(ticked);
}

void QtStarBoxes::Show(int box, bool shown) {
  if (QCheckBox* widget = At(box)) widget->setVisible(shown);
}

void QtStarBoxes::Move(int box, QRect rect) {
  if (QCheckBox* widget = At(box)) widget->setGeometry(rect);
}

void QtStarBoxes::Enable(int box, bool enabled) {
  if (QCheckBox* widget = At(box)) widget->setEnabled(enabled);
}

}  // namespace korvane
