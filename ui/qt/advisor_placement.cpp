#include "ui/qt/advisor_placement.h"

#include <algorithm>

namespace korvane {

QRect KeepOnScreen(const QRect& screen, const QRect& frame) {
  const QSize size = frame.size().boundedTo(screen.size());
  // QRect's right() and bottom() are the last pixel inside; these are one past.
  const int x = std::clamp(frame.x(), screen.x(), screen.x() + screen.width() - size.width());
  const int y = std::clamp(frame.y(), screen.y(), screen.y() + screen.height() - size.height());
  return {QPoint(x, y), size};
}

QRect PlaceAdvisor(const QRect& screen, const QRect& dialogFrame, const QSize& advisorFrame) {
  const int width = std::min(advisorFrame.width(), screen.width());
  const int screenEnd = screen.x() + screen.width();
  const int dialogEnd = dialogFrame.x() + dialogFrame.width();
  int x = dialogEnd + kAdvisorGap;
  if (x + width > screenEnd) {
    x = dialogFrame.x() - kAdvisorGap - width;
    if (x < screen.x()) x = dialogEnd - width;  // over the dialog's right part
  }
  return KeepOnScreen(screen, QRect(QPoint(x, dialogFrame.y()), advisorFrame));
}

}  // namespace korvane
