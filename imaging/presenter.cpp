/*
 * Scales a picture for a surface and lends it the pixels for one Paint call.
 */
#include "imaging/presenter.h"

#include <opencv2/imgproc.hpp>

namespace korvane {

cv::Mat StretchToClient(const cv::Mat& image, int clientWidth, int clientHeight) {
  if (image.empty() || image.type() != CV_8UC3) return {};
  // Whole division: 800 gives 266, and 2 gives 0, which is refused below.
  const int width = clientWidth / 3;
  if (width <= 0 || clientHeight <= 0) return {};
  cv::Mat target(clientHeight, width, CV_8UC3);
  cv::resize(image, target, target.size(), 0, 0, cv::INTER_LINEAR);
  return target;
}

int PresentImage(const cv::Mat& image, PictureSurface& surface, int x, int y) {
  if (image.channels() < 3) return -1;
  const cv::Mat target = StretchToClient(image, surface.ClientWidth(), surface.ClientHeight());
  if (target.empty()) return -1;
  // Points into `target`, which is released on return, so Paint must not keep it.
  const BgrImageView pixels{target.cols, target.rows, static_cast<int>(target.step[0]),
                            target.ptr<std::uint8_t>(0)};
  surface.Paint(x, y, pixels);
  return 0;
}

}  // namespace korvane
