/*
 * Intersects the placed source with the destination and copies just the overlap.
 */
#include "imaging/paste.h"

namespace korvane {

void PasteImage(cv::Mat& destination, const cv::Mat& source, int x, int y) {
  if (destination.type() != CV_8UC3 || source.type() != CV_8UC3) return;
  if (destination.empty() || source.empty()) return;
  const cv::Rect placed(x, y, source.cols, source.rows);
  const cv::Rect visible = placed & cv::Rect(0, 0, destination.cols, destination.rows);
  if (visible.empty()) return;
  // Back to source coordinates: x -3 gives visible.x 0, so copying starts at column 3.
  const cv::Rect from(visible.x - x, visible.y - y, visible.width, visible.height);
  source(from).copyTo(destination(visible));
}

}  // namespace korvane
