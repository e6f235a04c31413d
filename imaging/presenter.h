#pragma once

// Painting a picture on a window: stretched to a third of the client width and
// the full client height, handed on as 24-bit pixels. The window side is a
// small interface so the stretching and the hand-over run without a display.

#include <opencv2/core.hpp>

#include "imaging/window_types.h"

namespace korvane {


class PictureSurface {
 public:
  virtual ~PictureSurface() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Paints the pixels with their top-left corner at (x, y) of the client area.
  virtual void Paint(int x, int y, const BgrImageView& pixels) = 0;
};

// `image` stretched (bilinear, aspect ratio not kept) to clientWidth / 3
// columns and clientHeight rows. Empty when the image is not 8-bit
// three-channel or is empty, or when that target would be empty.
cv::Mat StretchToClient(const cv::Mat& image, int clientWidth, int clientHeight);

// Paints `image` stretched to the surface's client area at (x, y). Returns 0
// when painted; -1, painting nothing, for an image with fewer than three
// channels (an empty one included), one that is not 8-bit three-channel, or a
// client area narrower than 3 or without height.
int PresentImage(const cv::Mat& image, PictureSurface& surface, int x, int y);

}  // namespace korvane
