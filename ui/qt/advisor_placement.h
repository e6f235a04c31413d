#pragma once

// Where the advisor window goes on screen, as pure functions of rectangles:
// frames in global pixels, `screen` the screen's available geometry (without
// panels and docks).

#include <QRect>

namespace korvane {

// Pixels between the dialog's frame and the advisor's beside it.
inline constexpr int kAdvisorGap = 8;

// Both frames when the advisor first opens.
struct AdvisorPlacement {
  QRect dialog;  // where the dialog stands: moved only to make room beside it
  QRect advisor;
};

// Right of the dialog where the screen has room for the advisor, else left of
// it. Where neither side has room but the screen is wide enough for both, the
// dialog moves sideways as little as needed to make room (its buttons stay
// in reach), the advisor's side chosen by the shorter move, right on a tie.
// Else the advisor goes over the dialog's right part. The advisor is at the
// dialog's top, never taller or wider than `screen`, and always wholly
// inside it.
AdvisorPlacement PlaceAdvisor(const QRect& screen, const QRect& dialogFrame,
                              const QSize& advisorFrame);

// `frame` moved as little as needed, and cut to the screen's size where it
// is larger, to lie wholly inside `screen`.
QRect KeepOnScreen(const QRect& screen, const QRect& frame);

}  // namespace korvane
