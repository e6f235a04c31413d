#pragma once

// Every coordinate of the two pictures and of their place on the window,
// named once, beside the sizes they depend on: the window's client area, the
// canvases as shipped, and the smallest panel the composition fits on.
// Plain values without OpenCV, so the window's side reads the same ones.

#include "model/tables.h"

namespace korvane {

// The dialog's client area: 485 x 358 dialog units of a 9-point font at 96 DPI.
inline constexpr int kClientWidth = 849;
inline constexpr int kClientHeight = 671;

// Each picture is stretched to a third of the client width and its full
// height: the panel at the left edge, the property picture from x 330.
inline constexpr int kPicturesY = 0;
inline constexpr int kPanelX = 0;
inline constexpr int kPropertyX = 330;

// The canvases as shipped: a third of the client width, so they are painted
// one to one across, and stretched 671 / 558, about 1.2 times, down.
inline constexpr int kCanvasWidth = kClientWidth / 3;
inline constexpr int kCanvasHeight = 558;

// A star's check box, just left of the property picture, level with the
// star's row as stretched: rowY * 1.2 + 4, truncated.
inline constexpr int kStarBoxX = 310;
inline constexpr int kStarBoxSize = 20;
inline constexpr double kStarBoxRowScale = 1.2;
inline constexpr double kStarBoxRowOffset = 4.0;
inline constexpr double kCanvasStretch = static_cast<double>(kClientHeight) / kCanvasHeight;
static_assert(kCanvasStretch - kStarBoxRowScale < 0.01 && kStarBoxRowScale - kCanvasStretch < 0.01,
              "the box rows follow the property picture's stretch");

// The panel. Rows above the clear keep the loaded title; column 0 its frame.
inline constexpr int kPanelClearLeft = 1;
inline constexpr int kPanelClearTop = 116;
inline constexpr int kPanelClearRight = 800;
inline constexpr int kPanelClearBottom = 800;
inline constexpr int kGainClearTop = 280;
inline constexpr int kGainClearRight = 200;
inline constexpr int kGainClearBottom = 900;

// Panel lines: a value text at x 11, its label strip at x 70 (gain totals at
// x 80) with its top 11 rows above the text's baseline (12 for gain totals).
inline constexpr int kValueX = 11;
inline constexpr int kLabelX = 70;
inline constexpr int kGainLabelX = 80;
inline constexpr int kLineStep = 16;
inline constexpr int kLabelAboveBaseline = 11;
inline constexpr int kGainLabelAboveBaseline = 12;
// The attack line, then "+320" and the base values of attributes 0 and 1,
// one line apart.
inline constexpr int kAttackBaseline = 132;
inline constexpr int kFixedLineBaseline = 148;
// Each rolled line, then each gain total, first steps one line down from here.
inline constexpr int kRolledLinesTop = 201;
inline constexpr int kGainLinesTop = 288;
// The row of star icons: star k at x 10 + 25k.
inline constexpr int kIconRowX = 10;
inline constexpr int kIconRowY = 480;
inline constexpr int kIconStep = 25;
inline constexpr int kIconSize = 23;

// The property picture: the luck line, then one block per star from row 50,
// its icon at x 10, texts at x 40 on a baseline 16 rows down, strips at x 120
// 4 rows down, a line of 18 rows per gain under the bonus line and 10 rows
// between blocks.
inline constexpr int kLuckX = 10;
inline constexpr int kLuckBaseline = 30;
inline constexpr int kStarListTop = 50;
inline constexpr int kStarIconX = 10;
inline constexpr int kStarTextX = 40;
inline constexpr int kStarLabelX = 120;
inline constexpr int kStarTextBaselineBelow = 16;
inline constexpr int kStarLabelBelow = 4;
inline constexpr int kStarLineStep = 18;
inline constexpr int kStarBlockGap = 10;

// The smallest panel the composition fits on: the eighth icon's far corner.
inline constexpr int kPanelMinWidth = kIconRowX + kIconStep * (kMaxStars - 1) + kIconSize;
inline constexpr int kPanelMinHeight = kIconRowY + kIconSize;
static_assert(kCanvasWidth >= kPanelMinWidth && kCanvasHeight >= kPanelMinHeight,
              "the shipped panel holds every star icon");

}  // namespace korvane
