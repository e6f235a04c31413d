#pragma once

// Plain values the imaging layer hands to a window. No OpenCV here, so a
// window's own seam can use the very same types.

#include <cstdint>

namespace korvane {

// 24-bit pixels in blue, green, red order, top row first, rows `stride` bytes
// apart. Valid only during the call that receives them.
struct BgrImageView {
  int width = 0;
  int height = 0;
  int stride = 0;
  const std::uint8_t* data = nullptr;
};

// Where a star's check box goes, in the window's client coordinates.
struct StarBoxPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace korvane
