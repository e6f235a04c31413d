#pragma once

// Where the advisor window goes on screen, as pure functions of rectangles:
// frames in global pixels, `screen` the screen's available geometry (without
// panels and docks).

#include <QRect>

namespace korvane {

// Pixels between the dialog's frame and the advisor's beside it.
inline constexpr int kAdvisorGap = 8;

// The advisor's frame when it first opens: right of the dialog where the
// screen has room for it, else left of it, else over the dialog's right
// part; at the dialog's top, never taller or wider than `screen`, and always
// wholly inside it.
QRect PlaceAdvisor(const QRect& screen, const QRect& dialogFrame, const QSize& advisorFrame);

// `frame` moved as little as needed, and cut to the screen's size where it
// is larger, to lie wholly inside `screen`.
QRect KeepOnScreen(const QRect& screen, const QRect& frame);

}  // namespace korvane
