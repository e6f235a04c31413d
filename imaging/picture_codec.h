#pragma once

// JPEG and PNG pictures to and from bytes, through libjpeg and libpng alone:
// OpenCV's own codecs bring some hundred and forty libraries with them, whose
// loading cost every program a tenth of a second before it did anything.

#include <cstdint>
#include <opencv2/core.hpp>
#include <optional>
#include <span>
#include <vector>

namespace korvane {

// The picture in `bytes`, a JPEG or a PNG, as 8-bit BGR: grey spread to
// three channels, alpha dropped, 16-bit samples cut to 8. Empty when `bytes`
// are neither, or cannot be decoded whole (a JPEG that ends early included);
// a damaged stretch the decoder can step over still decodes.
cv::Mat DecodePicture(std::span<const std::uint8_t> bytes);

// `picture` (8-bit grey, BGR or BGRA) as PNG bytes; nothing for an empty
// picture or another type.
std::optional<std::vector<std::uint8_t>> EncodePng(const cv::Mat& picture);

}  // namespace korvane
