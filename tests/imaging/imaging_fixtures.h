#pragma once

// Small synthetic pictures with distinct colours, so a test can tell by one
// pixel which asset, strip or icon landed where.

#include <opencv2/core.hpp>

#include "imaging/image_assets.h"

namespace korvane::testing {

inline const cv::Vec3b kTitleColour(200, 10, 10);    // panel rows above 116
inline const cv::Vec3b kFillColour(40, 50, 60);      // the sampled background
inline const cv::Vec3b kPropertyColour(70, 80, 90);  // property picture as loaded
inline const cv::Vec3b kEdgeColour(5, 180, 5);       // panel column 0, never cleared

// Strip i of set s: one solid colour per (set, attribute).
inline cv::Vec3b StripColour(int set, int attribute) {
  return {static_cast<uchar>(30 + 60 * set), static_cast<uchar>(10 + 20 * attribute), 250};
}

// Icon of grade g: one solid colour per grade.
inline cv::Vec3b IconColour(int grade) {
  return {static_cast<uchar>(250 - 40 * grade), 3, static_cast<uchar>(100 + 30 * grade)};
}

// A panel of the given size: title colour above row 116, fill colour below,
// an edge colour in column 0.
inline cv::Mat SyntheticPanel(int width, int height) {
  cv::Mat panel(height, width, CV_8UC3, cv::Scalar(kFillColour));
  panel.rowRange(0, std::min(116, height)).setTo(cv::Scalar(kTitleColour));
  panel.col(0).setTo(cv::Scalar(kEdgeColour));
  return panel;
}

// Assets as a roll leaves them, without files: 240 x 560 canvases.
inline ImageAssets SyntheticAssets() {
  ImageAssets a;
  a.panel = SyntheticPanel(240, 560);
  a.property = cv::Mat(600, 200, CV_8UC3, cv::Scalar(kPropertyColour));
  for (int g = 0; g < 4; ++g) a.starIcons[g] = cv::Mat(23, 23, CV_8UC3, cv::Scalar(IconColour(g)));
  for (int s = 0; s < kLabelSetCount; ++s) {
    for (int i = 0; i < kAttributeCount; ++i) {
      const int width = 16 * AttributeTable[i].labelWidth;
      a.labelSets[s][i] = cv::Mat(16, width, CV_8UC3, cv::Scalar(StripColour(s, i)));
    }
  }
  a.background = kFillColour;
  return a;
}

}  // namespace korvane::testing
