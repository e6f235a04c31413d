#pragma once

// The application icon, drawn at run time rather than shipped as a file: a
// gold five-pointed star on a dark round badge with a bronze rim, in the
// colours of the game's star icons.

#include <QIcon>
#include <QImage>

namespace korvane {

// One square picture of the icon, `size` pixels wide.
QImage DrawAppIcon(int size);

// The icon at 16, 24, 32, 48, 64 and 128 pixels.
QIcon MakeAppIcon();

}  // namespace korvane
