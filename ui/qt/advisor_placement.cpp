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

// How far the dialog must move for `buttons` to lie wholly across the
// screen's width: 0 where they do.
int ShiftOntoScreen(const QRect& screen, const QRect& buttons) {
  const int screenEnd = screen.x() + screen.width();
  if (buttons.x() + buttons.width() > screenEnd) return screenEnd - buttons.x() - buttons.width();
  return std::max(0, screen.x() - buttons.x());
}

// Over the dialog, beside its buttons on the side with more room, so that
// every button stays in sight.
QRect ClearOfButtons(const QRect& screen, const QRect& dialog, const QSize& advisorFrame,
                     const QRect& buttons) {
  const int screenEnd = screen.x() + screen.width();
  const int leftEnd = buttons.x() - kAdvisorGap;                    // one past the last pixel
  const int rightStart = buttons.x() + buttons.width() + kAdvisorGap;
  const int leftRoom = leftEnd - screen.x(), rightRoom = screenEnd - rightStart;
  const bool onLeft = leftRoom >= rightRoom;
  const int room = std::max(onLeft ? leftRoom : rightRoom, kAdvisorLeastWidth);
  const int width = std::min(advisorFrame.width(), room);
  const int x = onLeft ? std::max(screen.x(), std::min(dialog.x(), leftEnd - width)) : rightStart;
  return KeepOnScreen(screen, QRect(x, dialog.y(), width, advisorFrame.height()));
}

}  // namespace

AdvisorPlacement PlaceAdvisor(const QRect& screen, const QRect& dialogFrame,
                              const QSize& advisorFrame, const QRect& buttons) {
  const int width = std::min(advisorFrame.width(), screen.width());
  const int screenEnd = screen.x() + screen.width();
  const int right =
      ShiftToFit(true, dialogFrame.x(), dialogFrame.width(), width, screen.x(), screenEnd);
  const int left =
      ShiftToFit(false, dialogFrame.x(), dialogFrame.width(), width, screen.x(), screenEnd);
  const bool bothFit = dialogFrame.width() + kAdvisorGap + width <= screen.width();
  QRect dialog = dialogFrame;
  int x = 0;
  if (right == 0 || (bothFit && left != 0 && -right <= left)) {
    dialog.translate(right, 0);
    x = dialog.x() + dialog.width() + kAdvisorGap;
  } else if (left == 0 || bothFit) {
    dialog.translate(left, 0);
    x = dialog.x() - kAdvisorGap - width;
  } else {
    const int shift = ShiftOntoScreen(screen, buttons);
    dialog.translate(shift, 0);
    return {dialog, ClearOfButtons(screen, dialog, advisorFrame, buttons.translated(shift, 0))};
  }
  return {dialog, KeepOnScreen(screen, QRect(QPoint(x, dialogFrame.y()), advisorFrame))};
}

}  // namespace korvane
