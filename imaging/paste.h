#pragma once

// Copying a whole picture into another: how label strips and star icons land
// on the panel and the star list.

#include <opencv2/core.hpp>

namespace korvane {

// Copies every pixel of `source` into `destination` with the source's top-left
// pixel at (x, y). No blending and no colour key: black is an ordinary colour.
// Rows go through each image's own stride, so padded matrices are fine.
// Whatever would land outside the destination is clipped. An empty source or
// destination, or one that is not 8-bit three-channel, changes nothing.
void PasteImage(cv::Mat& destination, const cv::Mat& source, int x, int y);

}  // namespace korvane
