#include "ui/qt/dialog_template.h"

#include "imaging/layout.h"

namespace korvane {

namespace {

constexpr int kDialogWidthUnits = 485;
constexpr int kDialogHeightUnits = 358;

// Rounds n / d to the nearest integer for non-negative n and positive d.
constexpr int RoundedDivide(int n, int d) { return (2 * n + d) / (2 * d); }

constexpr int UnitsToPixelsX(int units) { return RoundedDivide(units * 7, 4); }
constexpr int UnitsToPixelsY(int units) { return RoundedDivide(units * 15, 8); }

// The pictures are laid out for this client area.
static_assert(UnitsToPixelsX(kDialogWidthUnits) == kClientWidth &&
                  UnitsToPixelsY(kDialogHeightUnits) == kClientHeight,
              "the template's client area is the layout's");

}  // namespace

int DialogUnitsToPixelsX(int units) { return UnitsToPixelsX(units); }

int DialogUnitsToPixelsY(int units) { return UnitsToPixelsY(units); }

QRect DialogUnitsToPixels(int x, int y, int width, int height) {
  const int left = DialogUnitsToPixelsX(x);
  const int top = DialogUnitsToPixelsY(y);
  // Converting the far edges keeps neighbouring controls from drifting apart.
  const int right = DialogUnitsToPixelsX(x + width);
  const int bottom = DialogUnitsToPixelsY(y + height);
  return QRect(left, top, right - left, bottom - top);
}

QRect ClientRect() { return DialogUnitsToPixels(0, 0, kDialogWidthUnits, kDialogHeightUnits); }

QString ControlName(int id) {
  return id == 0 ? QStringLiteral("control_group") : QStringLiteral("control_%1").arg(id);
}

}  // namespace korvane
