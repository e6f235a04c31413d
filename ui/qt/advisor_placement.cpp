#include "ui/qt/advisor_placement.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

QRect KeepOnScreen(const QRect& screen, const QRect& frame) {
  const QSize size = frame.size().boundedTo(screen.size());
  // QRect's right() and bottom() are the last pixel inside; these are one past.
  const int x = std::clamp(frame.x(), screen.x(), screen.x() + screen.width() - size.width());
  const int y = std::clamp(frame.y(), screen.y(), screen.y() + screen.height() - size.height());
  return {QPoint(x, y), size};
}

namespace {

// How far the dialog at `dialogX` must move for the advisor to fit on its
// right (`right`) or left inside [screenX, screenEnd): 0 where it fits as it is.
int ShiftToFit(bool right, int dialogX, int dialogWidth, int width, int screenX, int screenEnd) {
  if (right) return std::min(0, screenEnd - width - kAdvisorGap - (dialogX + dialogWidth));
  return std::max(0, screenX + width + kAdvisorGap - dialogX);
}

}  // namespace

AdvisorPlacement PlaceAdvisor(const QRect& screen, const QRect& dialogFrame,
                              const QSize& advisorFrame) {
  const int width = std::min(advisorFrame.width(), screen.width());
  const int screenEnd = screen.x() + screen.width();
  const int right =
      ShiftToFit(true, dialogFrame.x(), dialogFrame.width(), width, screen.x(), screenEnd);
  const int left =
      ShiftToFit(false, dialogFrame.x(), dialogFrame.width(), width, screen.x(), screenEnd);
  const bool bothFit = dialogFrame.width() + kAdvisorGap + width <= screen.width();
  QRect dialog = dialogFrame;
  int x = dialogFrame.x() + dialogFrame.width() - width;  // over the dialog's right part
  if (right == 0 || (bothFit && left != 0 && -right <= left)) {
    dialog.translate(right, 0);
    x = dialog.x() + dialog.width() + kAdvisorGap;
  } else if (left == 0 || bothFit) {
    dialog.translate(left, 0);
    x = dialog.x() - kAdvisorGap - width;
  }
  return {dialog, KeepOnScreen(screen, QRect(QPoint(x, dialogFrame.y()), advisorFrame))};
}

}  // namespace korvane
