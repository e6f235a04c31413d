#pragma once

// The eight star check boxes, created at run time on the dialog. Box i has
// ID 32 + i (object name "star_box_32" and on) and belongs to star slot i.

#include <QCheckBox>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>

#include "ui/frontend/dialog_view.h"

namespace korvane {

class QtStarBoxes {
 public:
  // `onClicked` runs after a box was clicked and has toggled itself.
  QtStarBoxes(QWidget& parent, std::function<void()> onClicked);
  ~QtStarBoxes();
  QtStarBoxes(const QtStarBoxes&) = delete;
  QtStarBoxes& operator=(const QtStarBoxes&) = delete;

  // Destroys the present boxes and creates eight new ones at (100, 100),
  // 20 x 20: hidden, unticked, enabled and out of the Tab order.
  void Recreate();
  void Destroy();
  bool Exist() const { return boxes_[0] != nullptr; }

  // Each does nothing before the first Recreate or for a box outside 0..7.
  bool IsTicked(int box) const;
  void SetTicked(int box, bool ticked);
  void Show(int box, bool shown);
  void Move(int box, QRect rect);
  void Enable(int box, bool enabled);

  // The box's widget, or nullptr.
  QCheckBox* At(int box) const;

 private:
  QWidget& parent_;
  std::function<void()> onClicked_;
  // Guarded: the dialog may destroy its children before these are released.
  std::array<QPointer<QCheckBox>, kStarBoxCount> boxes_{};
};

}  // namespace korvane
