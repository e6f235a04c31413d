#pragma once

// A short fixed game played through the dialog's own widgets, for the
// screenshot in the documentation: roll with a fixed clock, enhance, tick two
// stars, revert, enhance again and tick one more star. A second picture shows
// the advisor open beside the dialog at the end of that game.

#include <QString>

#include "lab/goal.h"

namespace korvane {

class AdvisorLink;
class CKorvaneDlg;

// The clock the demo rolls with, so every run shows the same weapon.
inline constexpr unsigned kDemoSeconds = 1700000000u;

// Shows the dialog, plays the game and saves the window's picture as PNG.
// Returns false when the file could not be written.
bool SaveDemoScreenshot(CKorvaneDlg& dialog, const QString& file);

// The goal the advisor's picture shows.
inline constexpr lab::Goal kDemoAdvisorGoal{lab::Goal::Kind::GoldStars, 3};

// The budget typed into the advisor's picture.
inline constexpr const char* kDemoBudget = "5000万";

// After SaveDemoScreenshot: opens the advisor as F2 does, chooses the demo
// goal, waits for its plan, ticks the advised stars, types the demo budget,
// waits for what is still to pay and saves one PNG of the dialog and the
// advisor side by side, each under its title. Returns false
// when the solve failed or the file could not be written.
bool SaveAdvisorScreenshot(CKorvaneDlg& dialog, AdvisorLink& advisor, const QString& file);

}  // namespace korvane
