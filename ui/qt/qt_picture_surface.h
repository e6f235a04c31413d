#pragma once

// The part of the client area the pictures are painted on. Presented pixels
// go into a backing image that every repaint draws again, so a picture stays
// on screen when the window is covered, minimised or restored. The surface
// lets mouse clicks through to the dialog beneath it.

#include <QImage>
#include <QWidget>

#include "ui/frontend/dialog_view.h"

namespace korvane {

class QtPictureSurface final : public QWidget {
  Q_OBJECT

 public:
  // Covers `size` pixels from the top-left corner of `parent`'s client
  // area, behind the children created after it.
  QtPictureSurface(QWidget& parent, QSize size);

  // Copies the pixels with their top-left corner at (x, y), clipped to the
  // surface; untouched areas keep what was presented before.
  void Present(int x, int y, const BgrImageView& pixels);

  // What the surface holds; transparent where nothing was presented.
  const QImage& Backing() const { return backing_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage backing_;
};

}  // namespace korvane
