#pragma once

// Where the advisor window goes on screen, as pure functions of rectangles:
// frames in global pixels, `screen` the screen's available geometry (without
// panels and docks).

#include <QRect>

namespace korvane {

// Pixels between the dialog's frame and the advisor's beside it.
inline constexpr int kAdvisorGap = 8;

// The advisor's least width where a small screen makes it narrower: its
// content scrolls below its own width, but no narrower than this.
inline constexpr int kAdvisorLeastWidth = 300;

// Both frames when the advisor first opens.
struct AdvisorPlacement {
  QRect dialog;  // where the dialog stands: moved only to make room beside it
  QRect advisor;
};

// Right of the dialog where the screen has room for the advisor, else left of
// it. Where neither side has room but the screen is wide enough for both, the
// dialog moves sideways as little as needed to make room (its buttons stay
// in reach), the advisor's side chosen by the shorter move, right on a tie.
// Else (a screen too narrow for both) the advisor goes over the dialog beside
// `buttons`, on the side with more room, narrowed to that room (not below
// kAdvisorLeastWidth), so it covers none of them; the dialog first moves
// sideways as little as needed to bring its buttons wholly onto the screen.
// `buttons` holds every button of the dialog, in global pixels like the
// frames. The advisor is at the dialog's top, never taller or wider than
// `screen`, and always wholly inside it.
AdvisorPlacement PlaceAdvisor(const QRect& screen, const QRect& dialogFrame,
                              const QSize& advisorFrame, const QRect& buttons);

// `frame` moved as little as needed, and cut to the screen's size where it
// is larger, to lie wholly inside `screen`.
QRect KeepOnScreen(const QRect& screen, const QRect& frame);

}  // namespace korvane
