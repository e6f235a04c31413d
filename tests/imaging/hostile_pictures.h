#pragma once

// Picture files that claim what they are not: sizes patched into real JPEG
// and PNG headers, cut-off files and bytes of other formats.

#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Encoded(const std::string& extension, const cv::Mat& picture,
                     const std::vector<int>& parameters = {}) {
  Bytes bytes;
  if (!cv::imencode(extension, picture, bytes, parameters)) {
    throw std::runtime_error("cannot encode " + extension);
  }
  return bytes;
}

inline cv::Mat Gradient(int width, int height) {
  cv::Mat picture(height, width, CV_8UC3);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) picture.at<cv::Vec3b>(r, c) = {uchar(r), uchar(c), 90};
  }
  return picture;
}

inline void PutBigEndian16(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// A JPEG whose first frame header claims width x height (each below 65536).
inline Bytes JpegClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes jpeg = Encoded(".jpg", Gradient(23, 23));
  for (std::size_t at = 2; at + 9 < jpeg.size();) {
    const std::uint8_t marker = jpeg[at + 1];
    if (marker == 0xC0 || marker == 0xC2) {
      PutBigEndian16(jpeg, at + 5, height);
      PutBigEndian16(jpeg, at + 7, width);
      return jpeg;
    }
    at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
  }
  throw std::runtime_error("no frame header");
}

// A PNG whose header chunk claims width x height (its checksum left stale).
inline Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes png = Encoded(".png", Gradient(23, 23));
  for (int k = 0; k < 4; ++k) {
    png[16 + k] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
    png[20 + k] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
  }
  return png;
}

// A PNG with a text chunk before IEND whose length field claims `length`
// bytes while it holds four.
inline Bytes PngWithChunkClaiming(std::uint32_t length) {
  Bytes png = Encoded(".png", Gradient(23, 23));
  const std::size_t iend = png.size() - 12;
  Bytes chunk{0, 0, 0, 0, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) chunk[k] = static_cast<std::uint8_t>(length >> (24 - 8 * k));
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(iend), chunk.begin(), chunk.end());
  return png;
}

inline Bytes Cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

}  // namespace korvane::testing
