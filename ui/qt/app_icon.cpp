/*
 * Paints the icon in fractions of its size, so one set of proportions serves every resolution.
 * DrawAppIcon clears a square image, then lays the star over the badge. MakeAppIcon repeats this
 * for each size instead of scaling one picture, so the least pen widths keep small outlines
 * visible.
 */
#include "ui/qt/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace korvane {

namespace {

QPainterPath StarPath(QPointF centre, double outer, double inner) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    // Starts straight up, as y grows downwards, and turns 36 degrees a step: even corners are
    // tips, odd ones notches, so i = 1 is a notch at -54 degrees.
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF point(centre.x() + radius * std::cos(angle),
                        centre.y() + radius * std::sin(angle));
    if (i == 0) {
      path.moveTo(point);
    } else {
      path.lineTo(point);
    }
  }
  path.closeSubpath();
  return path;
}

void DrawBadge(QPainter& painter, double size) {
  const QRectF badge(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
  QRadialGradient fill(badge.center(), size * 0.5);
  fill.setColorAt(0.0, QColor(58, 52, 70));
  fill.setColorAt(1.0, QColor(18, 16, 24));
  painter.setPen(QPen(QColor(150, 104, 40), std::max(1.0, size * 0.05)));
  painter.setBrush(fill);
  painter.drawEllipse(badge);
}

void DrawStar(QPainter& painter, double size) {
  // The lower tips reach 0.36 * cos 36 degrees, about 0.29, below this point, so the star spans
  // 0.17 to 0.82 of the height, near the middle.
  const QPointF centre(size * 0.5, size * 0.53);
  const QPainterPath star = StarPath(centre, size * 0.36, size * 0.15);
  QRadialGradient gold(QPointF(size * 0.45, size * 0.4), size * 0.4);
  gold.setColorAt(0.0, QColor(255, 244, 170));
  gold.setColorAt(0.5, QColor(245, 196, 48));
  gold.setColorAt(1.0, QColor(184, 124, 16));
  painter.setPen(QPen(QColor(110, 70, 8), std::max(0.75, size * 0.02)));
  painter.setBrush(gold);
  painter.drawPath(star);
}

}  // namespace

QImage DrawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawBadge(painter, size);
  DrawStar(painter, size);
  return image;
}

QIcon MakeAppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
  return icon;
}

}  // namespace korvane
