#pragma once

// A fresh directory per test, removed afterwards, and lossless picture files
// under the asset names (PNG data: the reader goes by content, not by name).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace korvane::testing {

// A scratch folder that also takes pictures.
class TempDir : public ScratchDir {
 public:
  void Write(const std::string& name, const cv::Mat& picture) const {
    std::vector<uchar> bytes;
    ASSERT_TRUE(cv::imencode(".png", picture, bytes));
    std::ofstream out(Path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

};

}  // namespace korvane::testing
