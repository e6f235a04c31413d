#include "ui/qt/dialog_template.h"

namespace korvane {

namespace {

constexpr int kDialogWidthUnits = 485;
constexpr int kDialogHeightUnits = 358;

// Rounds n / d to the nearest integer for non-negative n and positive d.
constexpr int RoundedDivide(int n, int d) { return (2 * n + d) / (2 * d); }

}  // namespace

int DialogUnitsToPixelsX(int units) { return RoundedDivide(units * 7, 4); }

int DialogUnitsToPixelsY(int units) { return RoundedDivide(units * 15, 8); }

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
