#pragma once

// A short fixed game played through the dialog's own widgets, for the
// screenshot in the documentation: roll with a fixed clock, enhance, tick two
// stars, revert, enhance again and tick one more star.

#include <QString>

namespace korvane {

class CKorvaneDlg;

// The clock the demo rolls with, so every run shows the same weapon.
inline constexpr unsigned kDemoSeconds = 1700000000u;

// Shows the dialog, plays the game and saves the window's picture as PNG.
// Returns false when the file could not be written.
bool SaveDemoScreenshot(CKorvaneDlg& dialog, const QString& file);

}  // namespace korvane
