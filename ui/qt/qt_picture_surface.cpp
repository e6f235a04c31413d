/*
 * Keeps presented pictures in an image as large as the widget: Present writes into it and
 * schedules a repaint, and paintEvent only copies from it.
 */
#include "ui/qt/qt_picture_surface.h"

#include <QPaintEvent>
#include <QPainter>

namespace korvane {

QtPictureSurface::QtPictureSurface(QWidget& parent, QSize size)
    : QWidget(&parent), backing_(size, QImage::Format_ARGB32_Premultiplied) {
  setGeometry(QRect(QPoint(0, 0), size));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  backing_.fill(Qt::transparent);
  // Puts the surface beneath any siblings that already exist; later ones are stacked above it
  // anyway.
  lower();
}

void QtPictureSurface::Present(int x, int y, const BgrImageView& pixels) {
  if (pixels.data == nullptr || pixels.width <= 0 || pixels.height <= 0) return;
  // Wraps the caller's rows without copying; they are only valid during this call.
  const QImage source(pixels.data, pixels.width, pixels.height, pixels.stride,
                      QImage::Format_BGR888);
  {
    QPainter painter(&backing_);
    // Source mode overwrites the old pixels, alpha included, instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), source);
  }
  update(QRect(x, y, pixels.width, pixels.height));
}

void QtPictureSurface::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), backing_, event->rect());
}

}  // namespace korvane
